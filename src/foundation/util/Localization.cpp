/*
 * Serves texts from one enabled table held in a static handle. Enabling a table or changing its
 * language builds that language's id map, then refreshes the text components found in the world,
 * which read the map back through the static lookups. Lookups that name a language index, and the
 * checks on the first language, build a temporary map instead and leave the active one alone. A
 * text component that finds no table enabled enables its own, or else the game's, before it looks
 * anything up.
 */
#include "foundation/util/Localization.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "rewards/Quillory.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace bm::vorn {

namespace {
// The shared bounds check: a negative index, one past the end or any index into an empty list
// throws std::out_of_range.
const Localization::Language& LanguageAt(const std::vector<Localization::Language>& languages, int index) {
    if (index < 0 || index >= static_cast<int>(languages.size()))
        throw std::out_of_range("no language at index " + std::to_string(index));
    return languages[static_cast<size_t>(index)];
}

std::string ToCase(std::string text, LocalizedText::TextCase textCase) {
    if (textCase == LocalizedText::TextCase::NormalCase) return text;
    auto change = textCase == LocalizedText::TextCase::UpperCase ? ::toupper : ::tolower;
    // The cast to unsigned char is needed because toupper and tolower are undefined for negative
    // char values. The change goes byte by byte, so the length stays the same.
    for (char& c : text) c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

std::map<std::string, Localization::Item> Localization::Language::Dictionary() const {
    std::map<std::string, Item> table;
    for (const Item& item : items) table[item.id] = item;
    return table;
}

void Localization::Enable() {
    // Set before the language change, which works through this handle. A text refreshed during
    // that change already finds a table ready and does not try to enable one again.
    instance = Ref<Localization>(this);
    if (!languages.empty()) ChangeLanguage(0);
}

const std::regex& Localization::DataRegex() {
    // Compiled once and shared. Group 1 captures the bare name, so "{{count}}" yields "count"; a
    // name with a space or hyphen does not match and stays as plain text.
    static const std::regex pattern(R"(\{\{(\w+)\}\})");
    return pattern;
}

std::optional<std::vector<std::string>> Localization::Languages() {
    if (!IsReady()) return std::nullopt;
    std::vector<std::string> names;
    for (const Language& l : instance->languages) names.push_back(l.name);
    return names;
}

void Localization::ChangeLanguage(int index) {
    // The map is replaced before the refresh because Refresh(-1) reads from it. A bad index throws
    // first, leaving the old map in place. A table must be enabled.
    instance->itemDict = LanguageAt(instance->languages, index).Dictionary();
    for (LocalizedText* text : World::FindAll<LocalizedText>()) text->Refresh(-1);
}

void Localization::ChangeLanguage(const std::string& name) {
    const auto& languages = instance->languages;
    auto it = std::find_if(languages.begin(), languages.end(), [&](const Language& l) { return l.name == name; });
    ChangeLanguage(it == languages.end() ? 0 : static_cast<int>(it - languages.begin()));
}

void Localization::NextLanguage() {
    int count = static_cast<int>(instance->languages.size());
    // Wraps to the start: with three languages the index goes 0, 1, 2, 0. An index already past
    // the end also returns to 0.
    instance->currentLanguage = instance->currentLanguage + 1 >= count ? 0 : instance->currentLanguage + 1;
    ChangeLanguage(instance->currentLanguage);
}

std::string Localization::GetCurrentLanguageName() {
    return LanguageAt(instance->languages, instance->currentLanguage).name;
}

bool Localization::HasID(const std::string& id) {
    if (!IsReady() || instance->languages.empty()) return false;
    // Tests the first language, not the active one, so the answer does not depend on the language
    // shown.
    return instance->languages.front().Dictionary().count(id) > 0;
}

bool Localization::IsDataRequired(const std::string& id) {
    auto table = LanguageAt(instance->languages, 0).Dictionary();
    auto it = table.find(id);
    return it != table.end() && std::regex_search(it->second.text, DataRegex());
}

std::string Localization::Fill(const std::string& text, const Data* data) {
    if (!data) return text;
    std::string out;
    // Marks the end of the last match. Each round copies the plain text since then and appends the
    // value, so "Hi {{name}}!" with name "Ann" gives "Hi Ann!". Inserted values are not scanned
    // for placeholders themselves.
    auto last = text.cbegin();
    for (std::sregex_iterator m(text.begin(), text.end(), DataRegex()), end; m != end; ++m) {
        out.append(last, (*m)[0].first);
        if (auto v = data->find((*m)[1].str()); v != data->end()) out += v->second;
        last = (*m)[0].second;
    }
    out.append(last, text.cend());
    return out;
}

std::string Localization::Lookup(const std::map<std::string, Item>& table, const std::string& id, const Data* data) {
    auto it = table.find(id);
    if (it == table.end()) {
        Log::Warning("String with ID " + id + " does not exist.");
        return id;
    }
    return Fill(it->second.text, data);
}

std::string Localization::GetText(const std::string& id, const Data* data) {
    return Lookup(instance->itemDict, id, data);
}

std::string Localization::GetText(const std::string& id, int languageIndex, const Data* data) {
    return Lookup(LanguageAt(instance->languages, languageIndex).Dictionary(), id, data);
}

float Localization::GetScale(const std::string& id) {
    auto it = instance->itemDict.find(id);
    return it == instance->itemDict.end() ? 1.0f : it->second.scale;
}

float Localization::GetScale(const std::string& id, int languageIndex) {
    auto table = LanguageAt(instance->languages, languageIndex).Dictionary();
    auto it = table.find(id);
    return it == table.end() ? 1.0f : it->second.scale;
}

bool Localization::EnableGameTable() {
    // A table enabled earlier, such as one a scene's text refers to, is kept along with its
    // language.
    if (IsReady()) return true;
    auto* table = Resources::Load<Localization>(GameTablePath);
    if (!table) return false;
    table->Enable();
    // Enable has just installed the first language; this replaces it with the player's. A table
    // without languages is skipped, as choosing one would throw.
    if (!table->languages.empty()) ChangeLanguage(Quillory::PlayerLanguage());
    return true;
}

std::string Localization::Say(const std::string& id, const Data& data) {
    if (!EnableGameTable()) return id;
    return GetText(id, &data);
}

std::string Localization::SayCount(const std::string& id, long long count, Data data) {
    // Overrides any "count" the caller passed; data is a copy, so the caller's map is unchanged.
    data["count"] = std::to_string(count);
    if (!EnableGameTable()) return id;
    // Each of the game's languages has one form for a single thing and one for the rest.
    std::string form = id + (count == 1 ? ".one" : ".other");
    // For "coins" and a count of 1 this tries "coins.one" in the active language, then falls back
    // to "coins".
    return GetText(instance->itemDict.count(form) ? form : id, &data);
}

void LocalizedText::Start() {
    if (!text) text = Ref<Text>(Get<Text>());
    started = true;
    Refresh(-1);
}

void LocalizedText::OnEnable() {
    // The first showing waits for Start, which finds the text component.
    if (started) Refresh(-1);
}

void LocalizedText::Refresh(int language) {
    // Guards the division by lastScale further down.
    if (lastScale == 0) lastScale = 1;
    if (ID.empty()) return;
    // Stays empty when no data is authored, so the lookup gets null and leaves placeholders
    // visible instead of blanking them.
    std::optional<Localization::Data> values;
    if (!data.empty()) {
        values.emplace();
        for (const Data& d : data)
            if (!values->emplace(d.key, d.value).second)
                throw std::invalid_argument("the placeholder '" + d.key + "' is given twice");
    }
    if (!Localization::IsReady()) {
        if (Localization* table = localization.Get())
            table->Enable();
        else
            Localization::EnableGameTable();
    }
    if (!Localization::IsReady()) {
        Log::Warning("Localization instance does not exist, please put assign one to an object in the scene.");
        return;
    }
    const Localization::Data* map = values ? &*values : nullptr;
    std::string shown = language == -1 ? Localization::GetText(ID, map) : Localization::GetText(ID, language, map);
    float factor = language == -1 ? Localization::GetScale(ID) : Localization::GetScale(ID, language);
    // Applied after filling, so inserted values change case too.
    shown = ToCase(shown, textCase);
    Text* label = text.Get();
    if (!label) return;
    label->SetText(shown);
    // A best-fitting label starts from its largest size, which the factor scales the same way.
    for (float* size : {&label->fontSize, &label->maxSize}) {
        if (*size == 0) continue;
        // Undoes the previous factor before applying the new one, so repeated refreshes do not
        // compound. Size 20 at factor 0.8 becomes 16; back at factor 1, 16 / 0.8 rounds to 20
        // again.
        double base = RoundHalfEven(*size / lastScale);
        *size = static_cast<float>(RoundHalfEven(base * factor));
    }
    // Recorded only once the label is resized; the return for a missing label leaves the old
    // factor, which still matches the sizes.
    lastScale = factor;
}

void Example::Start() {
    if (!button) button = Ref<Button>(Get<Button>());
    if (!label) label = Ref<Text>(GetObject().GetInChildren<Text>());
    if (Button* b = button.Get())
        b->onClick.Subscribe(this, [] {
            if (Localization::IsReady()) Localization::NextLanguage();
        });
}

void Example::Update() {
    Text* t = label.Get();
    if (!t || !Localization::IsReady()) return;
    // Set again on each update, so a click's language change shows without any notification.
    t->SetText(ToCase(Localization::GetCurrentLanguageName(), LocalizedText::TextCase::UpperCase));
}

} // namespace bm::vorn
