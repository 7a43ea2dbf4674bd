#pragma once
// Opens a web page in the user's browser. Only http and https addresses are
// opened, handed as one argument to the desktop's opener and never through a
// shell, so a downloaded text cannot run a command or open a local file.
// Tests and the driver switch to recording, which opens nothing.
#include <string>
#include <string_view>
#include <vector>

namespace bm {

/// True for an absolute http or https address with a host and no blanks or
/// control characters.
bool IsWebAddress(std::string_view url);

class UrlOpener {
public:
    /// False (and a warning) for anything but a web address, or when the
    /// opener cannot be started.
    static bool Open(std::string_view url);
    /// While recording, Open only remembers the address.
    static void SetRecording(bool on);
    static bool Recording();
    static std::vector<std::string> Recorded();
    static void ClearRecorded();
};

} // namespace bm
