/*
 * Checks text lookup, placeholder filling and language changes of the localization table, and the
 * labels that follow it. A small two-language table is written as an asset and loaded, but becomes
 * the current one only when a test enables it or a label brings it along. The current table and
 * language are shared by static calls, so one language change reaches the labels too.
 */
#include "FoundationFixture.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "foundation/util/Localization.h"

namespace bm::test {
namespace {

using vorn::Localization;
using vorn::LocalizedText;

class LocalizationTableTest : public FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        // Both languages hold hello and play; German scales them by 0.8 so that size changes show.
        // The braces row exists in English only.
        WriteAsset("Configs/Texts.yaml", R"(asset: Vorn.Localization
languages:
- name: English
  items:
  - {id: hello, text: "Hello {{name}}!", scale: 1}
  - {id: play, text: Play, scale: 1}
  - {id: braces, text: "{{two words}} {{a-b}}", scale: 1}
- name: Deutsch
  items:
  - {id: hello, text: "Hallo {{name}}!", scale: 0.8}
  - {id: play, text: Spielen, scale: 0.8}
)");
        table = Resources::Load<Localization>("Configs/Texts");
        ASSERT_NE(table, nullptr);
    }
    LocalizedText& Label(const std::string& id, float fontSize) {
        Object& o = Object::Create("Label_" + id);
        o.Add<RectTransform>();
        o.Add<Text>()->fontSize = fontSize;
        auto* label = o.Add<LocalizedText>();
        // Id and table are set before the caller runs the first frame, in which the label fills
        // its text.
        label->ID = id;
        label->localization = Ref<Localization>(table);
        return *label;
    }
    Localization* table = nullptr;
};

TEST_F(LocalizationTableTest, PlaceholdersAreFilledOnlyWhenValuesAreGiven) {
    table->Enable();
    // An empty map and no map differ: with the empty one placeholders are replaced by nothing,
    // with none the text comes back raw.
    Localization::Data named{{"name", "Ada"}}, none;
    EXPECT_EQ(Localization::GetText("hello", &named), "Hello Ada!");
    EXPECT_EQ(Localization::GetText("hello", &none), "Hello !") << "a missing key gives empty text";
    EXPECT_EQ(Localization::GetText("hello"), "Hello {{name}}!");
    EXPECT_EQ(Localization::GetText("braces", &named), "{{two words}} {{a-b}}") << "no word inside: no placeholder";
    // The index picks the second language of the table for this call, whereas the calls without
    // one gave English.
    EXPECT_EQ(Localization::GetText("hello", 1, &named), "Hallo Ada!");
    EXPECT_TRUE(Localization::IsDataRequired("hello"));
    EXPECT_FALSE(Localization::IsDataRequired("play"));
    EXPECT_TRUE(Localization::HasID("play"));

    // An unknown id comes back as its own text, so a gap shows on screen, and the log names it.
    EXPECT_EQ(Localization::GetText("exit"), "exit");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("String with ID exit does not exist.") != std::string::npos;
    }));
}

TEST_F(LocalizationTableTest, ChangingTheLanguageRefreshesEveryShownTextAndItsSize) {
    LocalizedText& play = Label("play", 40);
    play.textCase = LocalizedText::TextCase::UpperCase;
    Frames(1);
    Text& text = *play.Get<Text>();
    EXPECT_EQ(text.text, "PLAY") << "the label's table is enabled when none is";
    EXPECT_EQ(Localization::GetCurrentLanguageName(), "English");

    Localization::NextLanguage();
    EXPECT_EQ(text.text, "SPIELEN");
    // 40 * 0.8 = 32. Going back must give 40, so the factor has to apply to the original size and
    // not to the last one shown.
    EXPECT_EQ(text.fontSize, 32);
    Localization::NextLanguage();
    EXPECT_EQ(Localization::GetCurrentLanguageName(), "English") << "past the last language comes the first";
    EXPECT_EQ(text.text, "PLAY");
    EXPECT_EQ(text.fontSize, 40) << "factors do not pile up";

    Localization::ChangeLanguage("Deutsch");
    EXPECT_EQ(text.text, "SPIELEN");
    // German is current here, so "PLAY" proves a fall back to the first language rather than a
    // call that changed nothing.
    Localization::ChangeLanguage("Klingon");
    EXPECT_EQ(text.text, "PLAY") << "an unknown name installs the first language";
    EXPECT_EQ(*Localization::Languages(), (std::vector<std::string>{"English", "Deutsch"}));
    EXPECT_FLOAT_EQ(Localization::GetScale("exit"), 1);
}

TEST_F(LocalizationTableTest, TheDemoButtonNamesTheLanguageAndMovesToTheNext) {
    table->Enable();
    Object& o = Object::Create("Example");
    o.Add<RectTransform>();
    Text* label = o.Add<Text>();
    Button* button = o.Add<Button>();
    o.Add<vorn::Example>();
    Frames(1);
    EXPECT_EQ(label->text, "ENGLISH");
    button->onClick.Raise();
    Frames(1);
    EXPECT_EQ(label->text, "DEUTSCH");
}

TEST_F(LocalizationTableTest, WithoutATableATextKeepsWhatItShows) {
    LocalizedText& label = Label("play", 40);
    label.localization = {};
    std::filesystem::remove(dir / "Configs/Localization.yaml"); // nor the game's own
    // The root is set again only after the file is removed, so the game's own table cannot step in
    // for the missing one.
    Resources::SetRoot(dir);
    label.Get<Text>()->text = "Play?";
    Frames(1);
    EXPECT_EQ(label.Get<Text>()->text, "Play?");
    EXPECT_FALSE(Localization::Languages().has_value());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Localization instance does not exist") != std::string::npos;
    }));
}

} // namespace
} // namespace bm::test
