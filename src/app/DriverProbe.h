#pragma once
// What the driver asks of the running game: visible labels, buttons that
// would take a touch, the match state, screenshots, autoplay. It lives in the
// app layer because it looks into every layer; the game itself carries no
// test hooks.
#include "app/DriverAutoplay.h"
#include "app/GameHost.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bm {

class Component;

class DriverProbe {
public:
    /// The screen point (pixels, y up) at the middle of a widget's rectangle.
    static std::optional<Vec2> CentreOf(Component& widget);
    DriverProbe() = default;
    DriverProbe(const DriverProbe&) = delete;
    DriverProbe& operator=(const DriverProbe&) = delete;
    ~DriverProbe();
    void Attach(const GameOptions& options);
    /// Feeds autoplay's drag, when it is on, before the frame runs.
    void BeforeFrame();
    void AfterFrame();

    /// The one pointer the driver has: script drags and autoplay share it.
    DragHand& Hand() { return hand; }

    /// Labels a player could read now (no tags), top to bottom: none of a
    /// screen that is switched off, faded out, scaled to nothing or off the
    /// screen.
    std::vector<std::string> VisibleTexts() const;
    bool TextVisible(const std::string& part) const;
    /// Names of buttons that would receive a touch at their centre now, with
    /// that centre on the screen.
    std::vector<std::string> TouchableButtons() const;
    /// Screen point (pixels, y up) of such a button, by object name or shown text.
    std::optional<Vec2> ButtonByName(const std::string& name) const;
    std::optional<Vec2> ButtonByText(const std::string& text) const;
    /// Replaces the focused field's text as a keyboard types it (the field's
    /// character limit holds) and ends editing.
    void Type(const std::string& text);
    using RunUntilFn = std::function<bool(double, const std::function<bool()>&)>;
    /// The privacy window, if it comes up during start-up: agree and accept by
    /// taps; then wait until the splash is gone and the menu takes touches.
    std::string Consent(const RunUntilFn& runUntil, const std::function<void(Vec2)>& tap);
    /// The splash is gone and a button of the menu would take a touch.
    static bool MenuTakesTouches();
    void SetAutoplay(bool on);
    bool AutoplayOn() const { return autoplay; }
    /// A match is under way and the human's avatar is in play.
    static bool HumanInPlay();
    std::optional<Node> MatchState() const;
    /// The loaded map's props: {"walls":[{"name","x","z","toppled","cleared"}],
    /// "chairs":[{"name","x","z"}],"walkers":[{"x","z"}],"snowmen":N}, with
    /// the snowmen still standing; none without a map.
    static std::optional<Node> PropsState();
    /// The human's followers in slot order: [{"ring","slot","distance","speed"}],
    /// distance from the leader and speed both on the ground.
    static std::optional<Node> CrowdState();
    /// Live objects, tweens and routines: {"objects","tweens","routines"}.
    static Node LiveCounts();
    /// {"lowpass"}: the music's low-pass cutoff in hertz, which the game
    /// lowers to muffle the music behind a match's end.
    static Node Music();
    /// The clips the game has started since the last call (or since it
    /// started), by resource path, in order: ["Sounds/click", ...].
    Node TakeClips();
    /// {"name","scale"}: the scale of the object of an active button of that
    /// name, tappable or not (a button that has opened a screen over itself
    /// still springs back); none when there is none.
    static std::optional<Node> ButtonScale(const std::string& name);
    /// Draws this frame to a PNG; returns an error text, or empty.
    std::string Shot(const std::string& file);

private:
    void SteerByAutoplay();
    GameOptions options;
    std::vector<std::string> clipsStarted;
    EventToken clipsToken;
    bool autoplay = false;
    DragHand hand;
    Autoplay pilot;
};

} // namespace bm
