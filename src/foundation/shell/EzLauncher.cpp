/*
 * Keeps a single host object for the launchers and polls them each frame until their progress adds
 * up to their number. The host and the last sum live in one static state, so the static getters
 * also answer before the first launch.
 */
#include "foundation/shell/EzLauncher.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace bm {

namespace {
struct State {
    Ref<EzLauncher> instance;
    Event<float> onProgress;
    float currentProgress = 0;
};
State& St() {
    static State s;
    return s;
}
} // namespace

Event<float>& EzLauncher::OnProgress() { return St().onProgress; }
float EzLauncher::CurrentProgress() { return St().currentProgress; }
float EzLauncher::TotalProgress() {
    EzLauncher* e = Instance();
    return e ? static_cast<float>(e->launchers.size()) : 0.0f;
}
EzLauncher* EzLauncher::Instance() { return St().instance.Get(); }

// A later call reuses the host, replaces its list and starts the polling again.
void EzLauncher::Launch(std::vector<std::shared_ptr<ILauncher>> list) {
    EzLauncher* e = Instance();
    if (!e) {
        Object& o = Object::Create("EzLauncher", nullptr, &SceneManager::Kept());
        e = o.Add<EzLauncher>();
        St().instance = Ref<EzLauncher>(e);
    }
    e->isCompleted = false;
    e->launchers = std::move(list);
    for (auto& l : e->launchers) l->Launch(e->GetObject());
}

void EzLauncher::Update() {
    if (isCompleted || launchers.empty()) return;
    float sum = 0;
    for (auto& l : launchers) sum += l->GetProgress();
    // Listeners get the mean while `CurrentProgress` keeps the sum: two of four done gives 0.5 and
    // 2.
    St().onProgress.Raise(sum / static_cast<float>(launchers.size()));
    St().currentProgress = sum;
    // Exact comparison holds because the launchers in the header answer 0 or 1. It comes after the
    // event, so listeners still get the final 1.
    isCompleted = sum == static_cast<float>(launchers.size());
}

} // namespace bm
