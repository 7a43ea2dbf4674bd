#pragma once
// What the driver asks of the running game: visible labels, buttons that
// would take a touch, the match state, screenshots, autoplay. It lives in the
// app layer because it looks into every layer; the game itself carries no
// test hooks.
#include "app/GameHost.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bm {

class DriverProbe {
public:
    void Attach(const GameOptions& options);
    void BeforeFrame();
    void AfterFrame();

    /// Labels as drawn (no tags), top to bottom.
    std::vector<std::string> VisibleTexts() const;
    bool TextVisible(const std::string& part) const;
    /// Names of buttons that would receive a touch at their centre now.
    std::vector<std::string> TouchableButtons() const;
    /// Screen point (pixels, y up) of such a button, by object name or shown text.
    std::optional<Vec2> ButtonByName(const std::string& name) const;
    std::optional<Vec2> ButtonByText(const std::string& text) const;
    /// Replaces the focused field's text and ends editing.
    void Type(const std::string& text);
    /// The privacy window, if it comes up during start-up: agree and accept.
    std::string Consent(const std::function<bool(double, const std::function<bool()>&)>& runUntil,
                        const std::function<void(Vec2)>& tap);
    void SetAutoplay(bool on);
    std::optional<Node> MatchState() const;
    /// Draws this frame to a PNG; returns an error text, or empty.
    std::string Shot(const std::string& file);

private:
    GameOptions options;
    bool autoplay = false;
};

} // namespace bm
