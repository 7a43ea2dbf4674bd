// brindlemoor-bench: plays one seeded Classic match on autoplay in a temporary
// data folder and reports the frame, drawing, set-up and memory figures of
// that one run, beside a plain physics world of the same number of spheres.
// Ten seconds into the match every follower still free joins a crowd, so that
// the rest of the match is the heavy case: all followers in crowds. The
// leaders spawn in one ring, as the game's default has it; with 4,000
// followers a bot then takes the human's lone first follower within a second
// and the match ends before any heavy frame, so --spawn apart starts them
// apart (the game's other arrangement), and the two sizes compare in it.
//
// Under callgrind, run with --instr-atstart=no --collect-atstart=no
// --toggle-collect='bm::Engine::Frame*': instrumentation starts at the first
// heavy frame, so the counts are those of heavy frames alone; --heavy-frames
// keeps such a run short.
#include "app/DriverSession.h"
#include "arena/GameController.h"
#include "arena/avatar/Player.h"
#include "arena/crowd/Follower.h"
#include "engine/core/Node.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "foundation/store/RemoteVars.h"
#include "match/ModeFlow.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#endif

namespace fs = std::filesystem;
using namespace bm;

namespace {

/// The value below which the given share of the samples lie; 0 without samples.
double Percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(share * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

/// Milliseconds of each step of a plain dynamics world: n spheres of the
/// followers' size in 8 crowds on a ground plane, each sphere pulled towards
/// its crowd's centre every step as a leader pulls its followers.
std::vector<double> PlainPhysicsSteps(int n, int steps) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    world.addRigidBody(&ground);

    btSphereShape sphere(0.5f);
    btVector3 inertia;
    sphere.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btVector3> centres;
    for (int c = 0; c < 8; c++) {
        float a = static_cast<float>(c) * 0.785398f;
        centres.emplace_back(30 * std::cos(a), 0.5f, 30 * std::sin(a));
    }
    for (int i = 0; i < n; i++) {
        const btVector3& centre = centres[static_cast<size_t>(i % 8)];
        int k = i / 8; // a sunflower disc around the centre
        float r = 0.6f * std::sqrt(static_cast<float>(k));
        float t = static_cast<float>(k) * 2.39996f;
        btTransform at;
        at.setIdentity();
        at.setOrigin(centre + btVector3(r * std::cos(t), 0, r * std::sin(t)));
        states.push_back(std::make_unique<btDefaultMotionState>(at));
        btRigidBody::btRigidBodyConstructionInfo info(1, states.back().get(), &sphere, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    }
    std::vector<double> ms;
    for (int s = 0; s < steps; s++) {
        auto begin = std::chrono::steady_clock::now();
        for (size_t i = 0; i < bodies.size(); i++) {
            btRigidBody& b = *bodies[i];
            btVector3 pull = centres[i % 8] - b.getWorldTransform().getOrigin();
            pull.setY(0);
            if (pull.length2() > 1e-6f) pull = pull.normalized() * 2.5f;
            pull.setY(b.getLinearVelocity().y());
            b.setLinearVelocity(pull);
        }
        world.stepSimulation(1.0f / 60, 1, 1.0f / 60);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
    return ms;
}

struct Figures {
    std::vector<double> frames, heavy, draws;
    int drawCallsMax = 0, trianglesMax = 0;
    double setupMs = 0, startToMenuMs = 0;
};

enum class Phase { Start, Menu, Setup, Match, Done };

/// Hands every free follower to the avatars still in play, in turn, as a
/// capture would: the heavy part of the match has all of them in crowds.
void GatherEveryone(GameController& game) {
    std::vector<Player*> leaders;
    for (auto& p : game.AllPlayers())
        if (p && p->GetObject().ActiveInHierarchy()) leaders.push_back(p.Get());
    if (leaders.empty()) return;
    size_t next = 0;
    for (auto& ref : game.AllFollowers()) {
        FollowerComponent* f = ref.Get();
        if (!f || f->Leader()) continue;
        Player& leader = *leaders[next++ % leaders.size()];
        leader.AddFollower(*f, false);
        if (Rigidbody* rb = f->rb.Get()) rb->isKinematic = false;
        if (Collider* c = f->col.Get()) c->isTrigger = false;
        f->SetLeader(&leader);
    }
}

int FreeFollowers(const GameController& game) {
    int free = 0;
    for (auto& f : game.AllFollowers())
        if (f && !f->Leader()) free++;
    return free;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "Plays one seeded Classic match on autoplay and reports its frame, drawing, set-up and memory figures."};
    int followers = 1000;
    bool json = false;
    int heavyLimit = 0;
    std::string spawn = "ring";
    cli.add_option("--followers", followers, "followers in the match (default 1000)")->check(CLI::Range(1, 20000));
    cli.add_flag("--json", json, "print one JSON object instead of lines");
    cli.add_option("--spawn", spawn, "leaders start in one ring (the default) or apart")
        ->check(CLI::IsMember({"ring", "apart"}));
    cli.add_option("--heavy-frames", heavyLimit, "end the run after this many heavy frames (for profiling)")
        ->check(CLI::Range(1, 100000));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) { return cli.exit(e); } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brindlemoor-bench: %s\n", e.what());
        return 2;
    }

    std::string pattern = (fs::temp_directory_path() / "brindlemoor-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "brindlemoor-bench: cannot make a temporary data folder\n");
        return 1;
    }
    const fs::path dataDir = pattern;

    DriveOptions options;
    options.game.dataDir = dataDir;
    // A seed whose human keeps its first follower past the opening in the
    // one-ring start at 1,000 followers, so the default run has heavy frames.
    options.game.seed = 2;
    options.game.backend = "off";
    Figures fig;
    Phase phase = Phase::Start;
    int code = 0;
    {
        DriverSession session(options);
        session.onFrame = [&](double ms) {
            GameController* game = GameController::Instance();
            switch (phase) {
            case Phase::Start:
                fig.startToMenuMs += ms;
                break;
            case Phase::Menu:
                // The frame that loads the match's scene is the first of its set-up.
                if (SceneManager::IsLoaded("Game")) {
                    fig.setupMs += ms;
                    phase = Phase::Setup;
                }
                break;
            case Phase::Setup:
                fig.setupMs += ms;
                if (game && game->CurrentPlayer() && static_cast<int>(game->AllFollowers().size()) >= followers)
                    phase = Phase::Match;
                break;
            case Phase::Match:
                if (!game || !game->GameStarted()) break;
                if (game->GameEnded()) {
                    phase = Phase::Done;
                    break;
                }
                fig.frames.push_back(ms);
                if (FreeFollowers(*game) == 0) {
                    if (fig.heavy.empty()) CALLGRIND_START_INSTRUMENTATION;
                    fig.heavy.push_back(ms);
                    if (heavyLimit > 0 && static_cast<int>(fig.heavy.size()) >= heavyLimit) phase = Phase::Done;
                }
                // Ten seconds in, the crowds take in every follower left.
                if (fig.frames.size() == 600) GatherEveryone(*game);
                // Every 30th frame is drawn at the screen's size.
                if (fig.frames.size() % 30 == 0 && Graphics::Ready()) {
                    Graphics::DrawFrame();
                    const RenderStats& stats = Graphics::LastFrame();
                    fig.draws.push_back(stats.drawMs);
                    fig.drawCallsMax = std::max(fig.drawCallsMax, stats.drawCalls);
                    fig.trianglesMax = std::max(fig.trianglesMax, stats.triangles);
                }
                break;
            case Phase::Done:
                break;
            }
        };
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "brindlemoor-bench: %s\n", why.c_str());
            code = 1;
        };
        if (auto error = session.Start(argv[0])) {
            fail(*error);
        } else {
            // The match's follower count is the Classic template's; the bench sets its own.
            if (Object* classic = Resources::Template("GameModes/classic"))
                if (auto* flow = classic->Get<ModeFlow>()) flow->totalFollowersCount = followers;
            if (spawn == "apart") RemoteVars::GetCollection("player_spawn")["classic"] = "1";
            DriveStep consent;
            consent.kind = DriveStep::Kind::Consent;
            DriveStep play;
            play.kind = DriveStep::Kind::TapName;
            play.text = "LoadLoadingScene";
            play.seconds = 30;
            if (std::string why = session.Execute(consent); !why.empty()) {
                fail(why);
            } else {
                phase = Phase::Menu;
                session.Probe().SetAutoplay(true);
                if (std::string why2 = session.Execute(play); !why2.empty())
                    fail(why2);
                else if (!session.RunUntil(400, [&] { return phase == Phase::Done; }))
                    fail("the match did not end within 400 s of game time");
            }
        }
        session.Stop();
    }
    const double rss = PeakRssMb();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    if (code != 0) return code;

    std::vector<double> bullet = PlainPhysicsSteps(followers, 240);
    Node out = Node::MakeMap();
    auto round2 = [](double v) { return std::round(v * 100) / 100; };
    out.Set("followers", followers);
    out.Set("spawn", spawn);
    out.Set("frame_ms_p50", round2(Percentile(fig.frames, 0.5)));
    out.Set("frame_ms_p99", round2(Percentile(fig.frames, 0.99)));
    // Null when no frame of the match had every follower in a crowd.
    out.Set("heavy_frame_ms_p50", fig.heavy.empty() ? Node() : Node(round2(Percentile(fig.heavy, 0.5))));
    out.Set("bullet_ms_p50", round2(Percentile(bullet, 0.5)));
    out.Set("draw_calls_max", fig.drawCallsMax);
    out.Set("triangles_max", fig.trianglesMax);
    out.Set("draw_ms_p50", round2(Percentile(fig.draws, 0.5)));
    out.Set("match_setup_ms", round2(fig.setupMs));
    out.Set("start_to_menu_ms", round2(fig.startToMenuMs));
    out.Set("peak_rss_mb", round2(rss));
    out.Set("match_frames", static_cast<int64_t>(fig.frames.size()));
    out.Set("heavy_frames", static_cast<int64_t>(fig.heavy.size()));
    if (json) {
        std::printf("%s\n", out.ToJson().c_str());
    } else {
        for (const auto& [key, value] : out.Members()) std::printf("%-20s %s\n", key.c_str(), value.ToJson().c_str());
    }
    return 0;
}
