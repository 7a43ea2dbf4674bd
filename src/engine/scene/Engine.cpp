/*
 * Runs the game frame by frame on one shared state record: hooks, queued notices, time not yet
 * spent on fixed steps, and the pause and quit flags. Notices and hooks are stored as they arrive;
 * Frame later delivers the notices and calls the hooks in between the steps of the world and the
 * routines. Shutdown and Reset both unload the world, but only Reset readies the state for another
 * run.
 */
#include "engine/scene/Engine.h"

#include "engine/core/Log.h"
#include "engine/scene/Input.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <vector>

namespace bm {
namespace {
struct HookEntry {
    int id;
    Phase phase;
    std::string name;
    Engine::Hook hook;
    int order;
};
struct EngineState {
    std::vector<HookEntry> hooks;
    std::vector<std::pair<std::string, Engine::Hook>> resetHooks;
    int nextId = 1;
    double accumulator = 0;
    std::vector<std::pair<int, bool>> notices; // 0 pause, 1 focus
    bool paused = false;
    bool quit = false;
    int targetFps = 60;
    float fraction = 0;
};
EngineState& E() {
    static EngineState s;
    return s;
}

void RunHooks(Phase phase) {
    // Copy: a hook may add or remove hooks.
    std::vector<HookEntry> list;
    for (auto& h : E().hooks)
        if (h.phase == phase) list.push_back(h);
    // A hook removed during this pass still gets its call, and one added now waits until the phase
    // next runs.
    for (auto& h : list) Guard(h.name, h.hook);
}
} // namespace

int Engine::AddHook(Phase phase, std::string name, Hook hook, int order) {
    auto& e = E();
    int id = e.nextId++;
    e.hooks.push_back({id, phase, std::move(name), std::move(hook), order});
    // Order decides within a phase, and the stable sort keeps ties as registered: A, B, C with
    // orders 0, 5, 0 run as A, C, B.
    std::stable_sort(e.hooks.begin(), e.hooks.end(), [](const HookEntry& a, const HookEntry& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(E().hooks, [id](const HookEntry& h) { return h.id == id; });
}

void Engine::Frame(double seconds) {
    auto& e = E();
    Time::BeginFrame(std::clamp(seconds, 0.0, 0.25));
    SceneManager::ProcessRequests();

    // Taken out of the queue first, so a notice raised by a handler waits for the next frame
    // instead of upsetting this loop.
    auto notices = std::move(e.notices);
    e.notices.clear();
    for (auto [kind, on] : notices) {
        if (kind == 0)
            World::BroadcastPause(on);
        else
            World::BroadcastFocus(on);
    }

    RunHooks(Phase::Input);

    // Fixed steps follow scaled time; at most a few per frame so that a slow
    // frame cannot snowball.
    float fixed = Time::FixedDelta();
    e.accumulator += Time::Delta();
    int steps = 0;
    while (e.accumulator >= fixed && steps < 8) {
        Time::SetInFixedStep(true);
        World::RunFixedUpdate();
        RunHooks(Phase::FixedStep);
        Routines::RunFixedUpdate();
        Time::SetInFixedStep(false);
        e.accumulator -= fixed;
        steps++;
    }
    // Time that eight steps could not use up is cut to one step at most. With a step of 0.02 and
    // 0.25 waiting, eight steps leave 0.09, which becomes 0.02.
    if (steps == 8) e.accumulator = std::min(e.accumulator, static_cast<double>(fixed));
    e.fraction = static_cast<float>(e.accumulator / fixed);

    World::RunStarts();
    World::RunUpdate();
    RunHooks(Phase::Update);
    Routines::RunUpdate();
    // Once more, so that components switched on during the updates can start before their first
    // late update.
    World::RunStarts();
    World::RunLateUpdate();
    RunHooks(Phase::LateUpdate);
    RunHooks(Phase::Layout);
    RunHooks(Phase::Visibility);
    RunHooks(Phase::Draw);
    Routines::RunEndOfFrame();
    RunHooks(Phase::EndOfFrame);
    World::RunDestroys();
    Routines::Sweep();
    // Cleared last: input for the next frame is fed before that frame begins, and clearing at its
    // start would lose it.
    Input::BeginFrame();
}

void Engine::NotifyPause(bool paused) {
    auto& e = E();
    if (e.paused == paused) return;
    e.paused = paused;
    e.notices.push_back({0, paused});
}

void Engine::NotifyFocus(bool focused) { E().notices.push_back({1, focused}); }
bool Engine::IsPaused() { return E().paused; }
void Engine::RequestQuit() { E().quit = true; }
bool Engine::QuitRequested() { return E().quit; }

void Engine::Shutdown() {
    auto& e = E();
    if (!e.paused) World::BroadcastPause(true);
    e.paused = true;
    World::BroadcastQuit();
    World::Reset();
}

void Engine::SetTargetFrameRate(int fps) { E().targetFps = fps; }
int Engine::TargetFrameRate() { return E().targetFps; }
float Engine::FixedStepFraction() { return E().fraction; }

void Engine::Reset() {
    World::Reset();
    auto& e = E();
    e.accumulator = 0;
    e.notices.clear();
    e.paused = false;
    e.quit = false;
    Time::Reset();
    Input::Reset();
    // A copy, since a reset hook may itself call AddResetHook and move the list.
    auto hooks = e.resetHooks;
    for (auto& [name, hook] : hooks) Guard(name, hook);
}

void Engine::AddResetHook(std::string name, Hook hook) {
    auto& hooks = E().resetHooks;
    if (std::any_of(hooks.begin(), hooks.end(), [&](const auto& h) { return h.first == name; })) return;
    hooks.emplace_back(std::move(name), std::move(hook));
}

void ParallelFor(size_t count, size_t batch, const std::function<void(size_t, size_t)>& fn) {
    if (count == 0) return;
    batch = std::max<size_t>(1, batch);
    // Whole batches only: 1000 items in batches of 16 count as 62, so they run here, the last call
    // covering 992 to 1000.
    if (count / batch < ParallelMinBatches) {
        for (size_t from = 0; from < count; from += batch) fn(from, std::min(count, from + batch));
        return;
    }
    // A job big enough to share still goes to two threads, not the whole
    // machine: a pool that size woken several times a frame keeps spinning
    // between jobs, taking processor time and memory bandwidth from the main
    // thread's passes over the scene.
    static tbb::task_arena arena(std::min(2, tbb::info::default_concurrency()));
    arena.execute([&] {
        // The pieces need not be exactly one batch long nor come in order, and two may run at
        // once, so fn must cope with both.
        tbb::parallel_for(tbb::blocked_range<size_t>(0, count, batch),
                          [&](const tbb::blocked_range<size_t>& r) { fn(r.begin(), r.end()); });
    });
}

} // namespace bm
