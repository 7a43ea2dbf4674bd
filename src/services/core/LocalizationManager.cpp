/*
 * Holds the texts as one table per language, filled from a sheet whose first row names the
 * languages and whose first column holds the keys. Start-up reads the saved copy or the built-in
 * sheet, then picks the language, then starts a download that is saved for later starts. Because
 * Parse never replaces a text it already has, the order in which sheets are read decides which one
 * wins. Lookups go from the current language to the fallback language and end at the key itself.
 */
#include "services/core/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Resources.h"
#include "framework/app/App.h"
#include "services/core/CompositeFormat.h"
#include "services/core/JsonSerializator.h"
#include "services/playfab/PlayfabApi.h"

#include <fstream>
#include <sstream>

namespace bm {

namespace {
const LocalizationConfig kNoSettings{};

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
// Trims ASCII white space and no-break spaces (UTF-8 C2 A0) at both ends.
std::string Trim(const std::string& text) {
    // The kept text is [b, e). A no-break space takes two bytes, so both must lie inside that
    // range before it is skipped; text that is all blank ends with b equal to e and gives an empty
    // string.
    size_t b = 0, e = text.size();
    while (true) {
        if (b < e && IsSpace(text[b]))
            b++;
        else if (b + 1 < e && static_cast<unsigned char>(text[b]) == 0xC2 &&
                 static_cast<unsigned char>(text[b + 1]) == 0xA0)
            b += 2;
        else
            break;
    }
    while (true) {
        if (e > b && IsSpace(text[e - 1]))
            e--;
        else if (e >= b + 2 && static_cast<unsigned char>(text[e - 2]) == 0xC2 &&
                 static_cast<unsigned char>(text[e - 1]) == 0xA0)
            e -= 2;
        else
            break;
    }
    return text.substr(b, e - b);
}
std::string ReplaceNoBreakSpaces(std::string text) {
    // The two bytes have become one, so the search goes on at the byte right after the new space.
    for (size_t at = text.find("\xC2\xA0"); at != std::string::npos; at = text.find("\xC2\xA0", at + 1))
        text.replace(at, 2, " ");
    return text;
}
// Keeps empty cells, so columns stay aligned with the header: "a,,b" gives three cells and an
// empty row gives one. Quotes are ordinary characters here.
std::vector<std::string> Split(const std::string& row, char separator) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t at = row.find(separator, start);
        cells.push_back(row.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return cells;
}
// With anyBreak, "\r\n" and a lone '\r' each end a row; without it only '\n' does, and "a\r\nb"
// gives "a\r" and "b". Blank lines inside the text become empty rows, but a final break adds none.
std::vector<std::string> SplitLines(const std::string& text, bool anyBreak) {
    std::vector<std::string> rows;
    std::string current;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '\n' || (anyBreak && c == '\r')) {
            rows.push_back(std::move(current));
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
        } else {
            current += c;
        }
    }
    if (!current.empty()) rows.push_back(std::move(current));
    return rows;
}
} // namespace

// The match is exact, including case. The index becomes the enum value, so the names must stand in
// the order of values counted from zero.
std::optional<Language> ParseLanguage(const std::string& name) {
    const auto& names = EnumNames<Language>::names;
    for (size_t i = 0; i < names.size(); i++)
        if (name == names[i]) return static_cast<Language>(i);
    return std::nullopt;
}

// A value beyond the name table prints as its number, which ParseLanguage does not read back.
std::string ToString(Language language) {
    auto i = static_cast<size_t>(language);
    return i < EnumNames<Language>::names.size() ? EnumNames<Language>::names[i] : std::to_string(i);
}

const LocalizationConfig& LocalizationManager::Settings() const {
    auto* config = GetModuleConfig<LocalizationConfig>();
    return config ? *config : kNoSettings;
}

char LocalizationManager::Separator() const { return Settings().extention == Extention::CSV ? ',' : '\t'; }

// The file name is the same whichever separator the settings choose.
std::filesystem::path LocalizationManager::LocalCopyPath() { return DataFolder::Path() / "localization.csv"; }

IPromisePtr<> LocalizationManager::GetInitPromise() {
    // With no address start-up ends here, before any sheet is read or a language is restored.
    if (Settings().publishedGoogleSheetUrl.empty()) {
        LogWarning("Cannot download localization, invalid url");
        return Promise<>::Resolved();
    }
    // The sheet comes first because RestoreLanguage may raise onLanguageChanged, and listeners
    // that ask for texts then need the table filled.
    ReadLocalSheet();
    RestoreLanguage();
    if (auto* net = App() ? App()->Net() : nullptr) {
        // The download may finish after this manager is gone. The callback holds a bare this, so
        // the weak pointer has to be tested before any member is touched.
        auto life = std::weak_ptr<int>(alive);
        Download(*net)->Done([this, life](const std::string& text) {
            if (life.expired()) return;
            if (!LooksLikeSheet(text)) {
                // A page that is no sheet keeps the copy there is.
                LogWarning("The downloaded localization sheet has no language columns; it is not stored");
                return;
            }
            std::string error;
            if (!WriteFileAtomically(LocalCopyPath(), text, &error)) {
                LogWarning("Cannot store the downloaded localization sheet at " + LocalCopyPath().string() + ": " +
                           error);
                return;
            }
            if (localCopyDamaged) {
                Log("The damaged localization sheet at " + LocalCopyPath().string() + " was replaced by the download");
                localCopyDamaged = false;
            }
            // Adds only what is still missing: a key already read for a language keeps its old
            // text in this run. Changed texts show after the next start, when the saved copy is
            // read first; the editor does not read that copy.
            Parse(SplitLines(text, true));
        });
    }
    return Promise<>::Resolved();
}

// One known language name after the first column is enough. The header is split with the
// configured separator, so a web page or a sheet with another separator normally fails here.
bool LocalizationManager::LooksLikeSheet(const std::string& text) const {
    auto rows = SplitLines(text, true);
    if (rows.empty()) return false;
    auto header = Split(ReplaceNoBreakSpaces(rows[0]), Separator());
    for (size_t c = 1; c < header.size(); c++)
        if (ParseLanguage(Trim(header[c]))) return true;
    return false;
}

void LocalizationManager::ReadLocalSheet() {
    std::error_code ec;
    const auto path = LocalCopyPath();
    // The link itself is examined, not its target, and a dangling link counts as no copy at all.
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && !IsDanglingLink(path);
    if (!DeviceInfo::IsEditor() && present) {
        // Read as the save is: only a regular file of at most the cap, never
        // waiting on a pipe or reading a device without end. Anything else is
        // kept aside; a damaged copy stays for a good download to replace. The
        // sheet the game ships with stands in until then.
        std::string error;
        auto text = ReadWholeFile(path, &error);
        if (text && LooksLikeSheet(*text)) {
            Parse(SplitLines(*text, true));
            return;
        }
        // Makes the download callback log that the damaged copy was replaced.
        localCopyDamaged = true;
        if (text) {
            LogWarning("The localization sheet at " + path.string() +
                       " is damaged (no language columns); the built-in sheet is used");
        } else {
            const auto aside = KeepAside(path);
            // Said whatever the module's own log level: the player's file moved.
            Log::Warning("The localization sheet at " + path.string() + " cannot be read (" + error + "); kept as " +
                         (aside.empty() ? std::string("nothing") : aside.filename().string()) +
                         ", and the built-in sheet is used");
        }
    }
    if (auto text = Resources::ReadText("localization")) {
        Parse(SplitLines(*text, false));
        return;
    }
    LogError("Cannot parse file from resources! Should be inside Resources/localization.csv");
}

// Merges rows into dict, so it can run for several sheets in turn; the first non-empty text for a
// language and key stays. If "play" is "Go" already, a later "Start" is ignored.
void LocalizationManager::Parse(const std::vector<std::string>& rows) {
    if (rows.empty()) {
        LogError("Invalid google sheet!");
        return;
    }
    auto header = Split(rows[0], Separator());
    for (auto& cell : header) cell = ReplaceNoBreakSpaces(cell);
    for (size_t r = 1; r < rows.size(); r++) {
        auto cells = Split(rows[r], Separator());
        if (cells.size() < 2) continue;
        std::string key = Trim(cells[0]);
        // Cells beyond the header have no language and are dropped; a short row leaves its last
        // languages without this key.
        for (size_t c = 1; c < cells.size() && c < header.size(); c++) {
            auto language = ParseLanguage(Trim(header[c]));
            if (!language) {
                LogError("Cannot parse language " + header[c]);
                continue;
            }
            // Creates the language's table even when the cell is empty, so Lookup then reports a
            // missing key, not a missing language.
            auto& texts = dict[*language];
            // An empty cell counts as untranslated and leaves room for a later sheet or the
            // fallback. Keys are trimmed, texts are kept as they stand.
            if (!cells[c].empty() && !texts.count(key)) texts.emplace(key, cells[c]);
        }
    }
}

// Tries the English-only setting, then the saved choice, then the fallback language in the editor
// or the device's language elsewhere. The optional stored flag is false only for that last step,
// which tells the caller that the result still has to be saved.
Language LocalizationManager::StartLanguage(ISerializator* cache, const LocalizationConfig& settings, bool* stored) {
    if (stored) *stored = true;
    if (settings.allowEnglishOnly) return Language::English;
    if (cache) {
        SelectedLanguage selected;
        if (ReadCachedRecord(*cache, selected)) return selected.language;
    }
    if (stored) *stored = false;
    if (DeviceInfo::IsEditor()) return settings.fallbackLanguage;
    return ParseLanguage(DeviceInfo::SystemLanguage()).value_or(Language::Unknown);
}

void LocalizationManager::RestoreLanguage() {
    bool stored = false;
    // A stored result is assigned directly, with no event and no write. Otherwise SetLanguage
    // announces and saves it, so the next start finds a record.
    Language language = StartLanguage(App() ? App()->Serializator() : nullptr, Settings(), &stored);
    if (stored)
        currentLanguage = language;
    else
        SetLanguage(ToString(language));
}

std::vector<SystemLanguage> LocalizationManager::GetAvailableLanguages() {
    std::vector<SystemLanguage> out;
    for (auto& l : Settings().availableLanguages) out.push_back(ToString(l.language));
    return out;
}

void LocalizationManager::SetLanguage(const SystemLanguage& language) {
    // An unrecognised name becomes Unknown, unless the English-only setting overrides it.
    Language chosen = ParseLanguage(language).value_or(Language::Unknown);
    if (Settings().allowEnglishOnly) chosen = Language::English;
    // Assigned before the event, so listeners that fetch texts already get the new language.
    currentLanguage = chosen;
    onLanguageChanged.Raise();
    if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Serialize(SelectedLanguage{chosen}, true);
}

IPromisePtr<std::string> LocalizationManager::Download(INetworkManager& networkManager) {
    return networkManager.Get(ResolveSheetAddress(Settings().publishedGoogleSheetUrl), 2);
}

Ref<Sprite> LocalizationManager::GetLanguageIcon(const SystemLanguage& language) {
    for (auto& l : Settings().availableLanguages)
        if (ToString(l.language) == language) return l.icon;
    return {};
}

void LocalizationManager::WarnOnce(const std::string& text) {
    // The insert succeeds only for a text not seen before, so a lookup repeated many times warns
    // once.
    if (warnings.insert(text).second) LogWarning(text);
}

std::optional<std::string> LocalizationManager::Lookup(const std::string& key, Language language) {
    // Trimmed in the same way as the keys in Parse, or padded keys would never match.
    std::string trimmed = Trim(key);
    auto it = dict.find(language);
    if (it == dict.end()) {
        WarnOnce(ToString(currentLanguage) + " is not localized!");
        return std::nullopt;
    }
    if (auto t = it->second.find(trimmed); t != it->second.end()) return t->second;
    WarnOnce("Localization key <b>" + trimmed + "</b> for <b>" + ToString(language) + "</b> is not localized!");
    return std::nullopt;
}

std::string LocalizationManager::GetText(const std::string& key) {
    if (auto text = Lookup(key, currentLanguage)) return *text;
    WarnOnce("Using fallback language for key <b>" + key + "</b>!");
    // If the fallback has no text either, the trimmed key itself is shown, so the result is not an
    // error.
    return Lookup(key, Settings().fallbackLanguage).value_or(Trim(key));
}

// Picks a singular or plural key from the first argument, which must be an integer: "coins" with 1
// becomes "coins.one", with 3 or -1 "coins.other". In French 0 also takes ".one".
std::string LocalizationManager::CountedKey(const std::string& key, const std::vector<Node>& args) const {
    if (args.empty() || args[0].GetKind() != Node::Kind::Int) return key;
    int64_t n = args[0].AsInt();
    // French counts nought as one thing too; the other languages only one.
    bool one = n == 1 || (currentLanguage == Language::French && n == 0);
    std::string form = Trim(key) + (one ? ".one" : ".other");
    // The form is used if either language has it; GetText then finds its text by the usual
    // fallback. If neither does, the plain key is used, so texts without counted forms need no
    // extra rows.
    for (Language l : {currentLanguage, Settings().fallbackLanguage})
        if (auto it = dict.find(l); it != dict.end() && it->second.count(form)) return form;
    return key;
}

std::string LocalizationManager::GetText(const std::string& key, const std::vector<Node>& args) {
    std::string text = GetText(CountedKey(key, args));
    try {
        // Formatting runs even with no arguments, so "{{" becomes "{" here but stays doubled in
        // the overload without arguments.
        return FormatComposite(text, args);
    } catch (const FormatError&) {
        LogError("Invalid format for localization key " + key + "!");
        // A broken translation is shown with its placeholders unfilled, and the exception does not
        // reach the caller.
        return text;
    }
}

} // namespace bm
