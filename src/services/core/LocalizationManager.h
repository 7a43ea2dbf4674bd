#pragma once
// Texts by key in the player's language, from the localization sheet: a
// delimited table with one column per language. The copy that the last run
// downloaded is read first, else the built-in one; the published sheet is
// then fetched in the background and becomes the next run's copy. The first
// text of a key wins, so changed texts show from the next start.
#include "engine/render/Texture.h"
#include "framework/contracts/ServiceInterfaces.h"
#include "framework/modules/Module.h"

#include <array>
#include <filesystem>
#include <map>
#include <set>

namespace bm {

/// The engine's languages; stored records hold the number (English is 10).
enum class Language : int32_t {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
    Hungarian
};
template <>
struct EnumNames<Language> {
    static constexpr std::array<const char*, 43> names{"Afrikaans",
                                                       "Arabic",
                                                       "Basque",
                                                       "Belarusian",
                                                       "Bulgarian",
                                                       "Catalan",
                                                       "Chinese",
                                                       "Czech",
                                                       "Danish",
                                                       "Dutch",
                                                       "English",
                                                       "Estonian",
                                                       "Faroese",
                                                       "Finnish",
                                                       "French",
                                                       "German",
                                                       "Greek",
                                                       "Hebrew",
                                                       "Icelandic",
                                                       "Indonesian",
                                                       "Italian",
                                                       "Japanese",
                                                       "Korean",
                                                       "Latvian",
                                                       "Lithuanian",
                                                       "Norwegian",
                                                       "Polish",
                                                       "Portuguese",
                                                       "Romanian",
                                                       "Russian",
                                                       "SerboCroatian",
                                                       "Slovak",
                                                       "Slovenian",
                                                       "Spanish",
                                                       "Swedish",
                                                       "Thai",
                                                       "Turkish",
                                                       "Ukrainian",
                                                       "Vietnamese",
                                                       "ChineseSimplified",
                                                       "ChineseTraditional",
                                                       "Unknown",
                                                       "Hungarian"};
};
/// The exact (case-sensitive) name, or nothing.
std::optional<Language> ParseLanguage(const std::string& name);
std::string ToString(Language language);

enum class Extention : int32_t { TSV = 0, CSV = 1 };
template <>
struct EnumNames<Extention> {
    static constexpr std::array<const char*, 2> names{"TSV", "CSV"};
};

class LocalizationConfig : public ModuleConfig {
public:
    struct Language {
        bm::Language language = bm::Language::English;
        Ref<Sprite> icon;
        static void Describe(Fields<Language>& f) { f("language", &Language::language)("icon", &Language::icon); }
    };
    std::string publishedGoogleSheetUrl;
    bm::Language fallbackLanguage = bm::Language::English;
    Extention extention = Extention::TSV;
    std::vector<Language> availableLanguages;
    bool allowEnglishOnly = false;

    static void Describe(Fields<LocalizationConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("publishedGoogleSheetUrl", &LocalizationConfig::publishedGoogleSheetUrl)(
            "fallbackLanguage", &LocalizationConfig::fallbackLanguage)("extention", &LocalizationConfig::extention)(
            "availableLanguages", &LocalizationConfig::availableLanguages)("allowEnglishOnly",
                                                                           &LocalizationConfig::allowEnglishOnly);
    }
};

class LocalizationManager : public Module, public ILocalizationManager {
public:
    using Config = LocalizationConfig;
    using DependsOn = TypeList<INetworkManager, ISerializator>;

    /// The player's chosen language, in the record cache.
    struct SelectedLanguage {
        bm::Language language = bm::Language::English;
        static void Describe(Fields<SelectedLanguage>& f) { f("language", &SelectedLanguage::language); }
    };

    std::vector<SystemLanguage> GetAvailableLanguages() override;
    SystemLanguage CurrentLanguage() const override { return ToString(currentLanguage); }
    std::string GetText(const std::string& key) override;
    std::string GetText(const std::string& key, const std::vector<Node>& args) override;
    Event<>& OnLanguageChanged() override { return onLanguageChanged; }
    void SetLanguage(const SystemLanguage& language) override;
    IPromisePtr<std::string> Download(INetworkManager& networkManager) override;
    Ref<Sprite> GetLanguageIcon(const SystemLanguage& language) override;

    /// Adds the rows of a sheet; texts already loaded stay.
    void Parse(const std::vector<std::string>& rows);
    /// Where the downloaded copy lives (the persistent data folder).
    static std::filesystem::path LocalCopyPath();
    /// A download replaces the local copy only when its header names a language.
    bool LooksLikeSheet(const std::string& text) const;
    /// The language a start settles on: English when only English is allowed,
    /// else the one the cache holds, else the device's (the fallback language
    /// inside the editor). `stored` tells whether it came from the cache.
    static bm::Language StartLanguage(ISerializator* cache, const LocalizationConfig& settings, bool* stored = nullptr);

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    const LocalizationConfig& Settings() const;
    void ReadLocalSheet();
    void RestoreLanguage();
    std::optional<std::string> Lookup(const std::string& key, bm::Language language);
    /// A text that counts its first argument may have a row for one thing
    /// ("KEY.one") and one for the rest ("KEY.other"); the key itself else.
    std::string CountedKey(const std::string& key, const std::vector<Node>& args) const;
    void WarnOnce(const std::string& text);
    char Separator() const;

    std::set<std::string> warnings;
    bool localCopyDamaged = false; // the stored sheet was unreadable at start
    bm::Language currentLanguage = bm::Language::English;
    std::map<bm::Language, std::map<std::string, std::string>> dict;
    Event<> onLanguageChanged;
    std::shared_ptr<int> alive = std::make_shared<int>(0); // a late download tests it
};

} // namespace bm
