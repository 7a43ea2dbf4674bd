#pragma once
// The driver's script language: one step a line, `#` starts a comment, texts in
// double quotes. Parsing is separate from running so that a bad script fails
// before the game starts, naming its line.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bm {

struct DriveStep {
    enum class Kind {
        Wait,
        Until,
        UntilScene,
        TapName,
        TapText,
        TapAt,
        Drag,
        Release,
        Type,
        Back,
        Pause,
        Resume,
        Consent,
        Autoplay,
        Texts,
        Scenes,
        Buttons,
        Match,
        Counts,
        Music,
        Props,
        Crowd,
        Shot,
        Monkey,
        Home,
        Opened,
        Clips,
        Scale
    };
    Kind kind = Kind::Wait;
    std::string text;    // name, label text, scene, file
    double seconds = 0;  // wait time or limit
    double x = 0, y = 0; // pixels or drag offset
    bool on = false;     // autoplay
    int line = 0;
    std::string source; // the line as written
};

struct DriveScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Parses a whole script; throws DriveScriptError "line N: ..." on the first bad line.
std::vector<DriveStep> ParseDriveScript(const std::string& text);

} // namespace bm
