#pragma once
// Facts about the device and the application, as the game and its services
// ask for them. Two random ids are made once and kept in the data folder, as
// a phone has two: the device id, which analytics may see, and the
// advertising id, which logs into the player's account and so must appear in
// no log or record. Neither reveals the machine id.
// The program reports itself as an Android build where the game branches on
// the platform, and never as the editor.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bm {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

struct AdvertisingIdAnswer {
    std::string id;
    bool trackingEnabled = false;
    std::string error;
};

class DeviceInfo {
public:
    /// 32 lower-case hex digits, the same at every start with the same data folder.
    static std::string DeviceId();
    /// The same form, never equal to the device id; the account's login key.
    static std::string AdvertisingId();
    /// "<vendor> <product>" of the machine, or "PC".
    static std::string Model();
    /// "Linux <kernel release> (<machine>)".
    static std::string OperatingSystem();
    /// The system language by its English name ("English", "German"...), from
    /// the locale settings of the environment; "Unknown" for an unlisted one.
    static std::string SystemLanguage();
    static std::string ApplicationId();
    static std::string ProductName();
    static std::string Version();
    static void SetApplication(std::string id, std::string productName, std::string version);

    static RuntimePlatform Platform() { return RuntimePlatform::Android; }
    static const char* PlatformName() { return "Android"; }
    static constexpr bool IsEditor() { return false; }

    /// The window layer reports the screen; without one the portrait default stands.
    static void SetScreen(int width, int height, float dpi);
    static int ScreenWidth();
    static int ScreenHeight();
    static float ScreenDpi();

    /// Answers AdvertisingId inside the call, since a caller left waiting
    /// would stall for seconds.
    static void RequestAdvertisingId(const std::function<void(const AdvertisingIdAnswer&)>& answer);

    /// Forgets cached facts (device id, application, screen), for tests.
    static void Reset();
};

/// The language name for a POSIX locale text such as "de_DE.UTF-8".
std::string LanguageOfLocale(std::string_view locale);

/// Haptics, in the forms a phone's vibrator takes: a short pulse, a pulse of
/// some milliseconds, or a pattern of alternating pauses and pulses (pause
/// first) played once (repeat -1) or looped from the entry at `repeat`.
/// There is nothing to shake on a desktop, so they do nothing here; like the
/// phone's, they never fail towards the caller.
class Vibration {
public:
    static void Vibrate() {}
    static void Vibrate(int64_t milliseconds) { (void)milliseconds; }
    static void Vibrate(const std::vector<int64_t>& pattern, int repeat) { (void)pattern, (void)repeat; }
};

} // namespace bm
