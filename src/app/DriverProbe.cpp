/*
 * Reads the running game for the driver and acts on it the way a player would. Before a frame,
 * autoplay copies the match into a plain AutoplayView, asks the pilot for a heading and feeds the
 * hand one step of a drag. The other methods answer questions: where a button can be tapped, which
 * texts can be read, and how the match, props, crowd and sound stand, mostly as Node values.
 * Attach comes first, since it stores the screen size that steering uses, starts the recording of
 * clips and opens the hidden window that Shot draws with.
 */
#include "app/DriverProbe.h"

#include "arena/GameController.h"
#include "arena/avatar/Player.h"
#include "arena/crowd/Follower.h"
#include "arena/crowd/Formation.h"
#include "arena/input/TouchController.h"
#include "arena/map/LevelController.h"
#include "arena/props/PropSystems.h"
#include "arena/props/Snowman.h"
#include "arena/props/WallRules.h"
#include "arena/props/Wanderers.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceWindow.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Input.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "foundation/media/MainController.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace bm {
namespace {

/// The next corner of a walkable path, or none when the ground knows no path.
std::optional<Vec3> NextCorner(Vec3 from, Vec3 to) {
    if (!NavMesh::IsBuilt()) return std::nullopt;
    // Starts as the target itself and is then moved to walkable ground found near it, so that a
    // target a little off the mesh can still be reached.
    Vec3 goal = to;
    NavMesh::SamplePosition(to, 4, goal);
    NavPath path;
    // Any status but Invalid will do. Two corners are needed because the first is where the path
    // starts; steering wants the one after it.
    if (NavMesh::CalculatePath(from, goal, path) == PathStatus::Invalid || path.corners.size() < 2) return std::nullopt;
    return path.corners[1];
}

/// The labels a player could read now. The engine lists every label that its
/// walk reaches, and screens are staged and put away at zero scale or far
/// off the screen, so only a label with an area on the screen, under shown
/// canvases and an active, visible line of parents, counts.
std::vector<VisibleLabel> LabelsOnScreen() {
    std::vector<VisibleLabel> out;
    Vec2 screen = Input::ScreenSize();
    for (auto& label : EventSystem::VisibleLabels()) {
        if (label.text.empty() || !label.object || !label.object->ActiveInHierarchy()) continue;
        UiInherited state = InheritedState(*label.object);
        if (!state.shown || state.alpha <= 0) continue;
        const Rect& r = label.screenRect;
        if (r.width <= 0 || r.height <= 0) continue;
        // A label counts as soon as part of it overlaps the screen. One 50 wide at x = -50 ends
        // exactly on the edge and is dropped; at x = -49 it stays.
        if (r.x >= screen.x || r.y >= screen.y || r.x + r.width <= 0 || r.y + r.height <= 0) continue;
        out.push_back(std::move(label));
    }
    return out;
}

/// A button a finger could tap: it would take a touch at its centre, and
/// that centre is on the screen (a screen waiting off it takes none).
bool Tappable(Button& b) {
    if (!EventSystem::WouldReceiveTouch(b)) return false;
    auto centre = DriverProbe::CentreOf(b);
    Vec2 screen = Input::ScreenSize();
    return centre && centre->x >= 0 && centre->y >= 0 && centre->x < screen.x && centre->y < screen.y;
}
} // namespace

std::optional<Vec2> DriverProbe::CentreOf(Component& c) {
    // A component whose object has no RectTransform has no place on the screen, so callers must be
    // ready for none.
    auto* rect = c.GetObject().Get<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect().Center();
}

// The listener holds a pointer to this probe. Left subscribed, it would write into a destroyed
// object when the next clip starts.
DriverProbe::~DriverProbe() { Audio::ClipStarted().Unsubscribe(clipsToken); }

void DriverProbe::Attach(const GameOptions& o) {
    options = o;
    // Subscribes once, however often Attach is called; a second listener would record each clip
    // twice.
    if (!clipsToken)
        clipsToken =
            Audio::ClipStarted().Subscribe([this](const AudioClip& clip) { clipsStarted.push_back(clip.path); });
    // Drawing happens only for a shot; without a context every other step still works.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A failure here is only logged and the run goes on; Shot checks for itself whether drawing is
    // ready.
    try {
        WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.hidden = true;
        DeviceWindow::Open(w);
        // Frames are not drawn as they pass. Shot draws the one frame it needs.
        Graphics::SetDrawing(false);
    } catch (const std::exception& e) { Log::Warning(std::string("No drawing in this run: ") + e.what()); }
}

void DriverProbe::BeforeFrame() {
    if (autoplay) SteerByAutoplay();
}
void DriverProbe::AfterFrame() {}

// SteerByAutoplay uses the game, the human and the touch controller without checking them again,
// so each of them has to be tested here.
bool DriverProbe::HumanInPlay() {
    GameController* game = GameController::Instance();
    if (!game || !game->GameStarted() || game->GameEnded()) return false;
    Player* human = game->CurrentPlayer().Get();
    return human && human->GetObject().ActiveInHierarchy() && TouchController::Instance();
}

void DriverProbe::SteerByAutoplay() {
    if (!HumanInPlay()) {
        // Out of play: let go, so that taps reach the screens that follow.
        hand.Release();
        // Drops the old goal, waypoint and heading along with the timers, so the next match does
        // not begin by steering for a point on the last map. With the timers back at their start,
        // the pilot thinks on its first frame.
        pilot.Reset();
        return;
    }
    GameController& game = *GameController::Instance();
    Player& human = *game.CurrentPlayer().Get();
    auto crowdOf = [](Player& p) {
        AutoplayCrowd c;
        c.at = p.GetTransform().Position();
        c.level = p.CurrentLevel();
        c.followers = p.FollowersCount();
        c.radius = p.CurrentRadius();
        c.alive = p.GetObject().ActiveInHierarchy();
        return c;
    };
    AutoplayView view;
    view.me = crowdOf(human);
    view.anyoneSteals = GameController::CurrentGameMode() == GameMode::Stay;
    // Maps a player to its place in view.rivals, which is what a follower's leader number means.
    // It differs from the place in AllPlayers because the human and empty references are skipped:
    // human, A, empty, B gives A 0 and B 1.
    std::unordered_map<const Player*, int> index;
    for (auto& ref : game.AllPlayers()) {
        Player* p = ref.Get();
        if (!p || p == &human) continue;
        index[p] = static_cast<int>(view.rivals.size());
        view.rivals.push_back(crowdOf(*p));
    }
    view.followers.reserve(game.AllFollowers().size());
    for (auto& ref : game.AllFollowers()) {
        FollowerComponent* f = ref.Get();
        if (!f) continue;
        AutoplayFollower one;
        one.at = f->GetTransform().Position();
        const Player* leader = f->Leader();
        if (leader == &human) {
            one.leader = AutoplayFollower::Mine;
        } else if (leader) {
            auto it = index.find(leader);
            // A leader that is not among the rivals has no number to give. The follower is left
            // out, since its default value would pass it off as free to take.
            if (it == index.end()) continue;
            one.leader = it->second;
        }
        view.followers.push_back(one);
    }
    // The pilot's timers are compared with this clock from one frame to the next, so it has to be
    // the same clock each time.
    Vec3 heading = pilot.Steer(view, Time::TimeSinceStart(), &NextCorner);
    TouchController& touch = *TouchController::Instance();
    Vec2 centre(options.width * 0.5f, options.height * 0.5f);
    // A zero heading still feeds the hand, with no offset: the finger stays down on the anchor and
    // the avatar is asked to stand. The hand needs three frames to reach an offset: it presses
    // short of the centre, moves onto it, then moves out. On a 1080 by 1920 screen the anchor is
    // (540, 960).
    hand.Feed(centre, heading == Vec3(0) ? Vec2(0) : DragForHeading(heading, touch.pov, touch.dpi));
}

Node DriverProbe::LiveCounts() {
    Node n = Node::MakeMap();
    n.Set("objects", static_cast<int64_t>(World::ObjectCount()));
    n.Set("tweens", static_cast<int64_t>(Tweens::Count()));
    n.Set("routines", static_cast<int64_t>(Routines::Count()));
    return n;
}

Node DriverProbe::Music() {
    Node n = Node::MakeMap();
    float cutoff = 0;
    const MainController* main = MainController::Instance();
    const AudioMixer* mixer = main ? main->mixer.Get() : nullptr;
    // The lowpass key is set either way: the cutoff rounded to a whole number, or an empty Node
    // when there is no controller, no mixer or no such value. A reader can so tell "unknown" from
    // a cutoff of 0.
    if (mixer && mixer->GetFloat(main->lowPassEffect, cutoff))
        n.Set("lowpass", static_cast<int64_t>(std::lround(cutoff)));
    else
        n.Set("lowpass", Node());
    return n;
}

// Reading empties the record, so each call gives the clips started since the last one, in order
// and with repeats.
Node DriverProbe::TakeClips() {
    Node list = Node::MakeList();
    for (auto& path : clipsStarted) list.Push(Node(path));
    clipsStarted.clear();
    return list;
}

std::optional<Node> DriverProbe::ButtonScale(const std::string& name) {
    for (Button* b : World::FindAll<Button>()) {
        // Being active is enough here; the button need not take touches, so one that is covered or
        // off the screen is reported too. The first match wins.
        if (b->Name() != name || !b->GetObject().ActiveInHierarchy()) continue;
        Node n = Node::MakeMap();
        n.Set("name", name);
        // Only the x scale is read, to three decimals: 0.98765 gives 0.988.
        n.Set("scale", std::round(static_cast<double>(b->GetTransform().LocalScale().x) * 1000) / 1000.0);
        return n;
    }
    return std::nullopt;
}

std::vector<std::string> DriverProbe::VisibleTexts() const {
    std::vector<std::string> out;
    for (auto& label : LabelsOnScreen()) out.push_back(label.text);
    return out;
}

bool DriverProbe::TextVisible(const std::string& part) const {
    // Part of a label is enough and case matters: "Play" is found in "Play again" but not in
    // "PLAY". ButtonByText, by contrast, wants the whole label.
    for (auto& t : VisibleTexts())
        if (t.find(part) != std::string::npos) return true;
    return false;
}

std::vector<std::string> DriverProbe::TouchableButtons() const {
    std::vector<std::string> out;
    for (Button* b : World::FindAll<Button>())
        if (Tappable(*b)) out.push_back(b->Name());
    return out;
}

// Passes over buttons of that name that cannot be tapped now, so a namesake on a hidden screen
// does not hide the one in view.
std::optional<Vec2> DriverProbe::ButtonByName(const std::string& name) const {
    for (Button* b : World::FindAll<Button>())
        if (b->Name() == name && Tappable(*b)) return CentreOf(*b);
    return std::nullopt;
}

std::optional<Vec2> DriverProbe::ButtonByText(const std::string& text) const {
    for (auto& label : LabelsOnScreen()) {
        if (label.text != text) continue;
        Object* owner = EventSystem::HandlerOf<Button>(label.object);
        // The same words may also stand as a plain heading, so a label without a button does not
        // end the search.
        if (!owner) continue;
        Button* b = owner->Get<Button>();
        if (b && Tappable(*b)) return CentreOf(*b);
    }
    return std::nullopt;
}

void DriverProbe::Type(const std::string& text) {
    // Without a focused field nothing is typed and nothing is reported, so the field has to be
    // focused beforehand. The edit is ended after the text is in place.
    if (InputField* field = InputField::Focused()) {
        field->ReplaceTyped(text);
        field->EndEdit();
    }
}

void DriverProbe::SetAutoplay(bool on) { autoplay = on; }
std::optional<Node> DriverProbe::MatchState() const {
    GameController* game = GameController::Instance();
    if (!game) return std::nullopt;
    Node state = Node::MakeMap();
    state.Set("started", game->GameStarted());
    state.Set("ended", game->GameEnded());
    // Counts the followers that no player leads; empty references are skipped.
    int free = 0;
    for (auto& f : game->AllFollowers())
        if (f && !f->Leader()) free++;
    state.Set("free", free);
    Node players = Node::MakeList();
    for (auto& ref : game->AllPlayers()) { // the human comes first
        Player* p = ref.Get();
        if (!p) continue;
        Node one = Node::MakeMap();
        one.Set("name", p->PlayerName());
        one.Set("bot", p->IsBot());
        one.Set("alive", p->GetObject().ActiveSelf());
        one.Set("followers", p->FollowersCount());
        one.Set("level", p->CurrentLevel());
        one.Set("kills", p->KillCount());
        Vec3 at = p->GetTransform().Position();
        // Two decimals are kept: 3.14159 gives 3.14.
        one.Set("x", std::round(static_cast<double>(at.x) * 100) / 100.0);
        one.Set("z", std::round(static_cast<double>(at.z) * 100) / 100.0);
        players.Push(std::move(one));
    }
    state.Set("players", std::move(players));
    return state;
}

namespace {
// The scale sets the decimals: 100 keeps two and 1000 keeps three, so 1.23456 gives 1.23 or 1.235.
double Rounded(float v, double scale = 100) { return std::round(static_cast<double>(v) * scale) / scale; }
} // namespace

std::optional<Node> DriverProbe::PropsState() {
    LevelController* level = LevelController::Instance();
    if (!level) return std::nullopt;
    Scene* map = level->GetObject().GetScene();
    // The searches below cover the whole world, so walls and chairs from scenes other than the
    // level's own are filtered out here.
    auto onMap = [map](Component& c) { return c.GetObject().GetScene() == map; };
    Node walls = Node::MakeList();
    for (Wall* w : World::FindAll<Wall>(true)) {
        if (!onMap(*w)) continue;
        Node one = Node::MakeMap();
        Vec3 at = w->GetTransform().Position();
        // A wall that is no longer active stays in the list, marked as cleared, and counts as
        // toppled whatever its tilt.
        const bool cleared = !w->GetObject().ActiveInHierarchy();
        const int axis = static_cast<int>(w->direction);
        // The wall's direction doubles as the index of the axis it falls about. Outside 0 to 2
        // there is no angle to read, so the tilt is 0 and such a wall is toppled only once
        // cleared.
        const float tilt =
            axis >= 0 && axis < 3 ? WallTilt(w->GetTransform().LocalEulerAngles()[axis], w->startRotation[axis]) : 0;
        one.Set("name", w->GetObject().name);
        one.Set("x", Rounded(at.x));
        one.Set("z", Rounded(at.z));
        one.Set("toppled", cleared || std::abs(tilt) > PropSystems::AngleThreshold);
        one.Set("cleared", cleared);
        walls.Push(std::move(one));
    }
    Node chairs = Node::MakeList();
    for (Chair* c : World::FindAll<Chair>(true)) {
        // Unlike walls, inactive chairs are left out altogether.
        if (!onMap(*c) || !c->GetObject().ActiveInHierarchy()) continue;
        Node one = Node::MakeMap();
        Vec3 at = c->GetTransform().Position();
        one.Set("name", c->GetObject().name);
        one.Set("x", Rounded(at.x));
        one.Set("z", Rounded(at.z));
        chairs.Push(std::move(one));
    }
    Node walkers = Node::MakeList();
    for (Wanderer* w : World::All<Wanderer>()) {
        Node one = Node::MakeMap();
        Vec3 at = w->GetTransform().Position();
        one.Set("x", Rounded(at.x));
        one.Set("z", Rounded(at.z));
        walkers.Push(std::move(one));
    }
    Node state = Node::MakeMap();
    state.Set("walls", std::move(walls));
    state.Set("chairs", std::move(chairs));
    state.Set("walkers", std::move(walkers));
    state.Set("snowmen", static_cast<int>(World::All<SnowmanComponent>().size()));
    return state;
}

std::optional<Node> DriverProbe::CrowdState() {
    GameController* game = GameController::Instance();
    if (!game) return std::nullopt;
    Player* human = game->CurrentPlayer().Get();
    if (!human) return std::nullopt;
    const Vec3 at = human->GetTransform().Position();
    Node crowd = Node::MakeList();
    const auto& list = human->FollowersList();
    for (size_t i = 0; i < list.size(); i++) {
        FollowerComponent* f = list[i].Get();
        if (!f) continue;
        // The place follows from the index in the full list, so an empty entry leaves a gap rather
        // than moving those behind it: with entry 1 empty, entry 2 still gets the place of index
        // 2.
        RingPlace place = RingOfSlot(i);
        Vec3 d = f->GetTransform().Position() - at;
        // A follower without a body is reported with speed 0.
        Vec3 v = f->rb ? f->rb->Velocity() : Vec3(0);
        Node one = Node::MakeMap();
        one.Set("ring", place.ring);
        one.Set("slot", place.slot);
        // Measured along the ground, leaving height out: an offset of (3, 5, 4) gives 5.
        one.Set("distance", Rounded(glm::length(Vec2(d.x, d.z)), 1000));
        one.Set("speed", Rounded(glm::length(Vec2(v.x, v.z)), 1000));
        crowd.Push(std::move(one));
    }
    return crowd;
}

std::string DriverProbe::Shot(const std::string& file) {
    if (!Graphics::Ready()) return "drawing is not available on this machine";
    // Must come before saving: Attach switched regular drawing off, so the picture has to be made
    // now.
    Graphics::DrawFrame();
    return Graphics::SaveScreenshot(file);
}

} // namespace bm
