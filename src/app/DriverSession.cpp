#include "app/DriverSession.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/device/Http.h"
#include "engine/device/UrlOpener.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "services/ads/StandInAds.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

namespace bm {
namespace {
int64_t startTicks = 0;
// The game's wall clock in Unix seconds, as of the last frame: the in-process
// back end reads it on its own threads.
std::atomic<int64_t> backendNow{0};

double GameClock() { return Time::UnscaledTimeSinceStart(); }

Node StringList(const std::vector<std::string>& items) {
    Node list = Node::MakeList();
    for (auto& s : items) list.Push(Node(s));
    return list;
}
} // namespace

std::optional<int64_t> ParseLocalDateTime(const std::string& text) {
    int y, mo, d, h, mi, se;
    char extra;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &extra) != 6)
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59 || y < 1970 || y > 9999)
        return std::nullopt;
    return CivilTime{y, mo, d, h, mi, se}.ToTicks();
}

DriverSession::DriverSession(const DriveOptions& o) : options(o), monkey(o.game.seed.value_or(1)) {}
DriverSession::~DriverSession() { Stop(); }

std::optional<std::string> DriverSession::Start(const char* argv0) {
    // Same options and script, same output: real time is game time, the wall
    // clock starts where --clock says and moves with game time.
    Time::SetRealClock(&GameClock);
    startTicks = options.clockTicks ? *options.clockTicks : CivilTime{2027, 1, 5, 9, 0, 0}.ToTicks();
    WallClock::Inject(
        [] { return startTicks + static_cast<int64_t>(Time::UnscaledTimeSinceStart() * WallClock::TicksPerSecond); },
        0);
    GameOptions& game = options.game;
    game.headless = true;
    // The back end stamps its cooldowns by the game's clock, not the machine's.
    backendNow = WallClock::UnixSeconds();
    game.backendClock = [] { return backendNow.load(); };
    UrlOpener::SetRecording(true); // a script never opens a browser
    // Every ad ends by itself, as --ads says.
    StandInAdMode mode = game.ads == "early"    ? StandInAdMode::Early
                         : game.ads == "nofill" ? StandInAdMode::NoFill
                         : game.ads == "fail"   ? StandInAdMode::Fail
                                                : StandInAdMode::Reward;
    StandInAds::Configure({mode, true});
    if (!game.seed) game.seed = 1;
    probe.Attach(game);
    started = true;
    return host.Start(game, argv0);
}

void DriverSession::Stop() {
    if (!started) return;
    started = false;
    host.Stop();
    WallClock::Reset();
}

void DriverSession::Frame() {
    if (options.realTimeWeb) {
        // A pending request only slows the frames down to real speed: game
        // time goes on as the wall clock does, and the game's time-outs fire.
        if (Http::InFlight() > 0)
            std::this_thread::sleep_until(lastFrame + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(Step)));
    } else {
        // Game time does not run ahead of a web request in flight: the local
        // back end answers in real time, the script in game time.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Http::InFlight() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    probe.BeforeFrame();
    auto begin = std::chrono::steady_clock::now();
    lastFrame = begin;
    Engine::Frame(Step);
    backendNow = WallClock::UnixSeconds();
    auto end = std::chrono::steady_clock::now();
    probe.AfterFrame();
    if (onFrame) onFrame(std::chrono::duration<double, std::milli>(end - begin).count());
}

Vec2 DriverSession::Centre() const { return {options.game.width * 0.5f, options.game.height * 0.5f}; }

int DriverSession::FramesFor(double seconds) {
    // The small allowance keeps 0.1 x 60 from landing a hair under 6.
    double frames = std::floor(std::min(seconds, 1e7) / Step + 0.5 + 1e-9);
    return frames <= 0 ? 0 : static_cast<int>(frames);
}

bool DriverSession::RunUntil(double seconds, const std::function<bool()>& done) {
    int frames = FramesFor(seconds);
    for (int i = 0; i < frames; i++) {
        if (done()) return true;
        if (Engine::QuitRequested()) return false;
        Frame();
    }
    return done();
}

void DriverSession::Print(const Node& n) const {
    std::fputs((n.ToJson() + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void DriverSession::Tap(Vec2 at) {
    // A finger held for a drag or by autoplay lifts before the tap.
    if (probe.Hand().Down()) {
        probe.Hand().Release();
        Frame();
    }
    Input::PressPointer(at);
    Frame();
    Input::ReleasePointer(at);
    Frame();
}

std::string DriverSession::Execute(const DriveStep& s) {
    using K = DriveStep::Kind;
    switch (s.kind) {
    case K::Wait:
        RunUntil(s.seconds, [] { return false; });
        return {};
    case K::Until:
        if (RunUntil(s.seconds, [&] { return probe.TextVisible(s.text); })) return {};
        return "no visible label contains \"" + s.text + "\"";
    case K::UntilScene:
        if (RunUntil(s.seconds, [&] { return SceneManager::IsLoaded(s.text); })) return {};
        return "the scene " + s.text + " was not loaded";
    case K::TapName:
    case K::TapText: {
        std::optional<Vec2> at, before;
        bool byName = s.kind == K::TapName;
        // As a finger would: on a button that has come to rest, since one
        // still sliding in slips away between the press and the release.
        RunUntil(s.seconds, [&] {
            before = at;
            at = byName ? probe.ButtonByName(s.text) : probe.ButtonByText(s.text);
            return at && before && glm::distance(*at, *before) <= 2.f;
        });
        if (!at)
            return std::string("no button ") + (byName ? "@" + s.text : "\"" + s.text + "\"") +
                   " would receive a touch";
        Tap(*at);
        return {};
    }
    case K::TapAt:
        Tap({static_cast<float>(s.x), static_cast<float>(options.game.height - s.y)});
        return {};
    case K::Drag: {
        // The drag is measured from the centre, where the stick is anchored.
        Vec2 offset(static_cast<float>(s.x), static_cast<float>(s.y));
        do {
            probe.Hand().Feed(Centre(), offset);
            Frame();
        } while (probe.Hand().Current() != DragHand::State::Holding);
        return {};
    }
    case K::Release:
        if (probe.Hand().Down()) {
            probe.Hand().Release();
            Frame();
        }
        return {};
    case K::Type:
        probe.Type(s.text);
        Frame();
        return {};
    case K::Back:
        Input::PressKey(Key::Back);
        Frame();
        return {};
    case K::Pause:
        Engine::NotifyPause(true);
        Frame();
        return {};
    case K::Resume:
        Engine::NotifyPause(false);
        Frame();
        return {};
    case K::Consent:
        return probe.Consent([&](double seconds, const std::function<bool()>& done) { return RunUntil(seconds, done); },
                             [&](Vec2 at) { Tap(at); });
    case K::Autoplay:
        probe.SetAutoplay(s.on);
        if (!s.on && probe.Hand().Down()) {
            probe.Hand().Release();
            Frame();
        }
        return {};
    case K::Texts:
        Print(StringList(probe.VisibleTexts()));
        return {};
    case K::Buttons:
        Print(StringList(probe.TouchableButtons()));
        return {};
    case K::Scenes: {
        std::vector<std::string> names;
        for (Scene* sc : SceneManager::Loaded()) names.push_back(sc->Name());
        Print(StringList(names));
        return {};
    }
    case K::Match: {
        auto m = probe.MatchState();
        if (!m) return "no match is running";
        Print(*m);
        return {};
    }
    case K::Counts:
        Print(DriverProbe::LiveCounts());
        return {};
    case K::Music:
        Print(DriverProbe::Music());
        return {};
    case K::Props: {
        auto props = DriverProbe::PropsState();
        if (!props) return "no map is loaded";
        Print(*props);
        return {};
    }
    case K::Crowd: {
        auto crowd = DriverProbe::CrowdState();
        if (!crowd) return "no match is running";
        Print(*crowd);
        return {};
    }
    case K::Clips:
        Print(probe.TakeClips());
        return {};
    case K::Scale: {
        auto scale = DriverProbe::ButtonScale(s.text);
        if (!scale) return "no active button @" + s.text;
        Print(*scale);
        return {};
    }
    case K::Shot:
        return probe.Shot(s.text);
    case K::Monkey:
        return RunMonkey(static_cast<int>(s.x));
    case K::Home:
        return GoHome(s.seconds);
    case K::Opened:
        // The game opened a web page (the driver only records it) whose address holds the text.
        for (const std::string& url : UrlOpener::Recorded())
            if (url.find(s.text) != std::string::npos) return {};
        return "no web page with \"" + s.text + "\" in its address was opened";
    }
    return "unknown step";
}

std::string DriverSession::RunMonkey(int count) {
    if (probe.Hand().Down()) {
        probe.Hand().Release();
        Frame();
    }
    MonkeyHands hands;
    hands.buttons = [&] { return probe.TouchableButtons(); };
    hands.buttonAt = [&](const std::string& name) { return probe.ButtonByName(name); };
    hands.tap = [&](Vec2 at) { Tap(at); };
    hands.press = [&](Vec2 at) {
        Input::PressPointer(at);
        Frame();
    };
    hands.move = [](Vec2 at) { Input::MovePointer(at); };
    hands.release = [&](Vec2 at) {
        Input::ReleasePointer(at);
        Frame();
    };
    hands.back = [&] {
        Input::PressKey(Key::Back);
        Frame();
    };
    hands.pause = [&](bool on) {
        Engine::NotifyPause(on);
        Frame();
    };
    hands.frames = [&](int n) {
        for (int i = 0; i < n && !Engine::QuitRequested(); i++) Frame();
    };
    hands.stopped = [] { return Engine::QuitRequested(); };
    hands.note = [](const std::string& line) { Log::Info(line); };
    hands.screen = {static_cast<float>(options.game.width), static_cast<float>(options.game.height)};
    MonkeyTally t = monkey.Run(count, hands);
    Node out = Node::MakeMap();
    out.Set("actions", t.actions);
    out.Set("buttons", t.buttonTaps);
    out.Set("taps", t.taps);
    out.Set("drags", t.drags);
    out.Set("backs", t.backs);
    out.Set("pauses", t.pauses);
    Print(out);
    return {};
}

std::string DriverSession::GoHome(double limit) {
    // As a player would: a way off the screen when one shows, else the back
    // key now and then, else waiting for the match to end.
    auto atMenu = [&] { return SceneManager::IsLoaded("Menu") && probe.ButtonByName("LoadLoadingScene"); };
    // `stuck`: how long the same buttons have shown with no way back among them.
    double waited = 0, sinceBack = 0, stuck = 0;
    std::vector<std::string> shown;
    std::map<std::string, int> tried;
    while (!atMenu()) {
        if (Engine::QuitRequested()) return "the game quit on the way to the menu";
        if (waited > limit) return "the menu could not be reached again";
        std::string best;
        int bestRank = -1;
        std::vector<std::string> buttons = probe.TouchableButtons();
        if (buttons != shown) {
            shown = buttons;
            stuck = 0;
        }
        for (auto& name : buttons) {
            int rank = WayBackRank(name);
            if (rank >= 0 && (bestRank < 0 || rank < bestRank)) {
                best = name;
                bestRank = rank;
            }
        }
        // A screen whose only ways on are ad-paid ones (a free spin that ends in
        // the menu, Play Again, after whose failed ad Continue shows): once no
        // way off has shown for a while, try those as a player would, the one
        // tried least first.
        if (bestRank < 0 && stuck >= 10) {
            int fewest = 0;
            for (auto& name : buttons) {
                int rank = WayOnRank(name);
                if (rank < 0) continue;
                int n = tried[name];
                if (bestRank < 0 || n < fewest || (n == fewest && rank < bestRank)) {
                    best = name;
                    bestRank = rank;
                    fewest = n;
                }
            }
            if (bestRank >= 0) tried[best]++;
        }
        if (auto at = bestRank >= 0 ? probe.ButtonByName(best) : std::nullopt) {
            Tap(*at);
            stuck = 0;
        } else if (sinceBack >= 3) {
            Input::PressKey(Key::Back);
            Frame();
            sinceBack = 0;
        }
        RunUntil(0.5, atMenu);
        waited += 0.5;
        sinceBack += 0.5;
        stuck += 0.5;
    }
    return {};
}

void DriverSession::ReportFailure(const DriveStep& s, const std::string& why) const {
    std::fprintf(stderr, "brindlemoor-drive: line %d failed: %s\n  %s\n", s.line, why.c_str(), s.source.c_str());
    std::string scenes, texts;
    for (Scene* sc : SceneManager::Loaded()) scenes += (scenes.empty() ? "" : ", ") + sc->Name();
    for (auto& t : probe.VisibleTexts()) texts += (texts.empty() ? "\"" : ", \"") + t + "\"";
    std::fprintf(stderr, "  loaded scenes: %s\n  visible texts: %s\n", scenes.c_str(), texts.c_str());
}

int RunDrive(const DriveOptions& options, const std::vector<DriveStep>& steps, const char* argv0) {
    DriverSession session(options);
    if (auto error = session.Start(argv0)) {
        std::fprintf(stderr, "brindlemoor-drive: %s\n", error->c_str());
        return 1;
    }
    int code = 0;
    for (const DriveStep& s : steps) {
        std::string failure = session.Execute(s);
        if (failure.empty() && !Engine::QuitRequested()) continue;
        if (failure.empty()) break; // the game asked to quit
        session.ReportFailure(s, failure);
        code = 1;
        break;
    }
    session.Stop();
    return code;
}

} // namespace bm
