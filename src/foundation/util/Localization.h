#pragma once
// A small localization table of its own: one string table per language in a
// settings asset, a static lookup over the table enabled last, and a text
// component that shows one id and follows language changes. Texts may hold
// {{name}} placeholders, filled from a map the caller gives; each entry
// carries a font-size factor so that a wordier language can shrink its texts.
#include "engine/core/Types.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"

#include <array>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// In a namespace of its own: the window layer's text lookup is also called LocalizedText.
namespace bm::vorn {

class Localization : public Asset {
public:
    struct Item {
        std::string id, text;
        float scale = 1;
        static void Describe(Fields<Item>& f) { f("id", &Item::id)("text", &Item::text)("scale", &Item::scale); }
    };
    struct Language {
        std::string name;
        std::vector<Item> items;
        /// A fresh map from id to item on every call; a later item of an id wins.
        std::map<std::string, Item> Dictionary() const;
        static void Describe(Fields<Language>& f) { f("name", &Language::name)("items", &Language::items); }
    };
    using Data = std::map<std::string, std::string>;

    std::vector<Language> languages;
    int currentLanguage = 0;

    /// Makes this table the one the static operations use and installs its first language.
    void Enable();

    static bool IsReady() { return instance.Get() != nullptr; }
    /// The language names in order; nothing when no table is enabled.
    static std::optional<std::vector<std::string>> Languages();
    static void ChangeLanguage(int index);
    /// The first language of that name, else the first language.
    static void ChangeLanguage(const std::string& name);
    static void NextLanguage();
    static std::string GetCurrentLanguageName();
    static bool HasID(const std::string& id);
    /// Whether the first language's text of the id holds a placeholder.
    static bool IsDataRequired(const std::string& id);
    /// The id's text with its placeholders filled from data (a key data lacks
    /// gives empty text); without data the placeholders stay. A missing id
    /// logs a warning and answers the id itself.
    static std::string GetText(const std::string& id, const Data* data = nullptr);
    static std::string GetText(const std::string& id, int languageIndex, const Data* data = nullptr);
    /// The id's font-size factor; 1 when the id is missing.
    static float GetScale(const std::string& id);
    static float GetScale(const std::string& id, int languageIndex);

    static const std::regex& DataRegex();

    /// Where the game's own table lives.
    static constexpr const char* GameTablePath = "Configs/Localization";
    /// Loads and enables the game's table, in the language the player reads
    /// (the same choice as the client's windows), when no table is enabled
    /// yet. False when there is none to load.
    static bool EnableGameTable();
    /// The id's text for code that builds its labels itself: the game's table
    /// is enabled first if need be, and without one the id stands.
    static std::string Say(const std::string& id, const Data& data = {});
    /// The counted form of an id: "id.one" for a count of 1 and "id.other" for
    /// any other, with {{count}} filled; an id without the two forms is looked
    /// up as it stands.
    static std::string SayCount(const std::string& id, long long count, Data data = {});
    /// Forgets the enabled table, for tests.
    static void Reset() { instance = {}; }

    static void Describe(Fields<Localization>& f) {
        f("languages", &Localization::languages)("currentLanguage", &Localization::currentLanguage);
    }

private:
    static std::string Fill(const std::string& text, const Data* data);
    static std::string Lookup(const std::map<std::string, Item>& table, const std::string& id, const Data* data);
    /// A handle, so a table dropped from the resources' cache reads as none.
    static inline Ref<Localization> instance;
    std::map<std::string, Item> itemDict;
};

class LocalizedText : public Component {
public:
    enum class TextCase { NormalCase = 0, UpperCase = 1, LowerCase = 2 };
    struct Data {
        std::string key, value;
        static void Describe(Fields<Data>& f) { f("key", &Data::key)("value", &Data::value); }
    };

    /// The table to enable when none is yet; the first one a scene refers to wins.
    Ref<Localization> localization;
    Ref<Text> text;
    std::string ID;
    TextCase textCase = TextCase::NormalCase;
    std::vector<Data> data;
    /// The font-size factor applied last; 0 reads as 1.
    float lastScale = 0;

    void Start() override;
    void OnEnable() override;
    /// Shows the id in the given language; -1 is the active table.
    void Refresh(int language = -1);

    static void Describe(Fields<LocalizedText>& f) {
        f.Inherit<Component>();
        f("localization", &LocalizedText::localization)("text", &LocalizedText::text)("ID", &LocalizedText::ID);
        f("textCase", &LocalizedText::textCase)("data", &LocalizedText::data);
    }

private:
    bool started = false;
};

/// A demo of the table: a button that names the current language in capitals
/// and moves to the next one when clicked. The game itself does not use it.
class Example : public Component {
public:
    Ref<Button> button;
    Ref<Text> label;

    void Start() override;
    void Update() override;

    static void Describe(Fields<Example>& f) {
        f.Inherit<Component>();
        f("button", &Example::button)("label", &Example::label);
    }
};

} // namespace bm::vorn

template <>
struct bm::EnumNames<bm::vorn::LocalizedText::TextCase> {
    static constexpr std::array names{"NormalCase", "UpperCase", "LowerCase"};
};
