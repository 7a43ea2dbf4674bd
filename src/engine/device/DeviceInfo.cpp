/*
 * Answers questions about the machine, the screen, the application and the player's two ids. Ids,
 * application and screen values live in one shared record, reached through F() and guarded by its
 * mutex. The ids are loaded or made together when either is first asked for, then served from
 * memory until Reset. Application and screen values start as defaults that the setters replace.
 * Model, operating system and language are read from the system at each call and touch no shared
 * state.
 */
#include "engine/device/DeviceInfo.h"

#include "engine/core/Crypto.h"
#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sys/utsname.h>
#include <utility>

namespace bm {

namespace {

// The defaults here are repeated in Reset and must be changed in both places. An empty optional
// means that the id has not been loaded yet.
struct Facts {
    std::mutex mutex;
    std::optional<std::string> deviceId;
    std::optional<std::string> advertisingId;
    std::string applicationId = "com.brindlemoor.game";
    std::string productName = "Brindlemoor";
    std::string version = "1.4";
    int width = 540, height = 960;
    float dpi = 160;
};

// A local static is built on first use, and only once even with several threads, so it is ready
// even for callers that run during static initialisation.
Facts& F() {
    static Facts f;
    return f;
}

std::string Trim(std::string s) {
    auto blank = [](unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && blank(static_cast<unsigned char>(s[start]))) start++;
    return s.substr(start);
}

// Upper-case digits are refused as well, so a file must hold the id in the form NewId writes.
bool IsHexId(const std::string& s) {
    return s.size() == 32 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

namespace {

enum class IdRead { Missing, Valid, Damaged };

// Tells a missing file from an unusable one, because LoadIds treats the two differently.
// Surrounding blanks are trimmed first, since StoreId ends the file with a newline.
IdRead ReadId(const std::filesystem::path& file, std::string& id) {
    std::error_code ec;
    // symlink_status does not follow links, so a broken link counts as present and is kept aside
    // instead of passing for a first start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return IdRead::Missing;
    std::string error;
    // An id takes 33 bytes with its newline; the limit of 1024 leaves room for stray blanks and
    // turns away anything that is clearly not an id file.
    auto text = ReadWholeFile(file, &error, 1024);
    if (text) id = Trim(*text);
    if (text && IsHexId(id)) return IdRead::Valid;
    // Kept for the player: the advertising id is the account's key.
    const auto aside = KeepAside(file);
    // The warning gives the path and the reason but never the text found, which could be most of a
    // login key.
    Log::Warningf("The id file {} is damaged ({}); kept as {}; making a new id", file.string(),
                  text ? "not an id" : error, aside.empty() ? "nothing" : aside.string());
    return IdRead::Damaged;
}

// 16 random bytes written as two hex digits each give the 32 characters that IsHexId expects.
std::string NewId() { return ToHex(SecureRandomBytes(16)); }

bool StoreId(const std::filesystem::path& file, const std::string& id) {
    std::string error;
    if (DataFolder::Ensure(&error) && WriteFileAtomically(file, id + "\n", &error)) return true;
    // Names the file and not the id, to keep the login key out of the log.
    Log::Errorf("Cannot store the id {}: {}", file.filename().string(), error);
    return false;
}

// Both ids, read or made together. A folder from before the advertising id
// logged in with its device id: that value becomes the advertising id, so
// the account is still found, and the device gets a new id of its own.
void LoadIds(Facts& f) {
    // The caller must hold the mutex; DeviceId and AdvertisingId both do. That way two threads
    // asking at once cannot make different ids.
    if (f.deviceId && f.advertisingId) return;
    const auto folder = DataFolder::Path();
    std::string device, advertising;
    const IdRead deviceRead = ReadId(folder / "device-id", device);
    const IdRead advertisingRead = ReadId(folder / "advertising-id", advertising);
    if (advertisingRead != IdRead::Valid) {
        // Only a missing file means an older folder. If the advertising id was there but damaged,
        // the device id is not the account's key, so a fresh one is made instead.
        if (advertisingRead == IdRead::Missing && deviceRead == IdRead::Valid) {
            advertising = device;
            // Emptied so that the block below makes the device an id of its own.
            device.clear();
        } else {
            advertising = NewId();
        }
        // The login's id is stored first: a stop in between leaves the two
        // equal, which the next start mends the same way.
        StoreId(folder / "advertising-id", advertising);
    }
    // Equality is what an interrupted move leaves behind: "advertising-id" already holds the old
    // value and "device-id" still does. The device side gives way, because the advertising id
    // finds the account.
    if (device.empty() || device == advertising) {
        device = NewId();
        StoreId(folder / "device-id", device);
    }
    f.deviceId = device;
    f.advertisingId = advertising;
}

} // namespace

std::string DeviceInfo::DeviceId() {
    auto& f = F();
    std::lock_guard lock(f.mutex);
    LoadIds(f);
    return *f.deviceId;
}

std::string DeviceInfo::AdvertisingId() {
    auto& f = F();
    std::lock_guard lock(f.mutex);
    LoadIds(f);
    return *f.advertisingId;
}

std::string DeviceInfo::Model() {
    auto read = [](const char* path) {
        // The files under /sys report a size that need not match their text, which works because
        // ReadWholeFile reads to the end. A machine without them yields empty strings.
        auto text = ReadWholeFile(path);
        return text ? Trim(*text) : std::string();
    };
    const std::string vendor = read("/sys/devices/virtual/dmi/id/sys_vendor");
    const std::string product = read("/sys/devices/virtual/dmi/id/product_name");
    // Trimming the joined text covers a missing half: with only a product, " X" becomes "X", and
    // with neither, the lone space becomes empty and "PC" is answered.
    std::string model = Trim(vendor + " " + product);
    return model.empty() ? "PC" : model;
}

std::string DeviceInfo::OperatingSystem() {
    utsname u{};
    if (::uname(&u) != 0) return "Linux";
    return std::string("Linux ") + u.release + " (" + u.machine + ")";
}

std::string LanguageOfLocale(std::string_view locale) {
    static const std::pair<const char*, const char*> names[] = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
        {"bg", "Bulgarian"},  {"ca", "Catalan"},       {"zh", "Chinese"},       {"cs", "Czech"},
        {"da", "Danish"},     {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
        {"fo", "Faroese"},    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
        {"el", "Greek"},      {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},
        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},
        {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
        {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"},  {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
        {"tr", "Turkish"},    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
    };
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "English";
    // "de_DE.UTF-8" is cut at the underscore to "de" and gives "German". Without any separator
    // find_first_of answers npos and substr keeps the whole text. The comparison is
    // case-sensitive, so "DE" is "Unknown".
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    for (auto [c, name] : names)
        if (code == c) return name;
    return "Unknown";
}

std::string DeviceInfo::SystemLanguage() {
    // The order POSIX gives these variables for messages.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // The first variable that is set and not empty decides, even when its language turns out
        // to be "Unknown"; an empty one counts as unset.
        if (value && *value) return LanguageOfLocale(value);
    }
    return LanguageOfLocale("");
}

std::string DeviceInfo::ApplicationId() {
    // The mutex is not recursive, so a method holding it must not call another method here that
    // locks it.
    std::lock_guard lock(F().mutex);
    return F().applicationId;
}

std::string DeviceInfo::ProductName() {
    std::lock_guard lock(F().mutex);
    return F().productName;
}

std::string DeviceInfo::Version() {
    std::lock_guard lock(F().mutex);
    return F().version;
}

void DeviceInfo::SetApplication(std::string id, std::string productName, std::string version) {
    std::lock_guard lock(F().mutex);
    F().applicationId = std::move(id);
    F().productName = std::move(productName);
    F().version = std::move(version);
}

void DeviceInfo::SetScreen(int width, int height, float dpi) {
    std::lock_guard lock(F().mutex);
    F().width = width;
    F().height = height;
    F().dpi = dpi;
}

int DeviceInfo::ScreenWidth() {
    std::lock_guard lock(F().mutex);
    return F().width;
}

int DeviceInfo::ScreenHeight() {
    std::lock_guard lock(F().mutex);
    return F().height;
}

float DeviceInfo::ScreenDpi() {
    std::lock_guard lock(F().mutex);
    return F().dpi;
}

void DeviceInfo::RequestAdvertisingId(const std::function<void(const AdvertisingIdAnswer&)>& answer) {
    // AdvertisingId has released the mutex by the time `answer` runs, so the callback may itself
    // ask DeviceInfo for something without a deadlock.
    if (answer) Guard("advertising id answer", [&] { answer(AdvertisingIdAnswer{AdvertisingId(), true, {}}); });
}

// Only the memory is cleared. The id files stay, so the next request reads them again from
// whatever folder DataFolder then names.
void DeviceInfo::Reset() {
    auto& f = F();
    std::lock_guard lock(f.mutex);
    f.deviceId.reset();
    f.advertisingId.reset();
    f.applicationId = "com.brindlemoor.game";
    f.productName = "Brindlemoor";
    f.version = "1.4";
    f.width = 540;
    f.height = 960;
    f.dpi = 160;
}

} // namespace bm
