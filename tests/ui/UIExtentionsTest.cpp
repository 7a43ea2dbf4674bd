/*
 * Pins the exact text made for countdowns, durations, ages and multipliers, and the link from a
 * stateful value to a label. The text cases need no scene: a fake localization manager echoes the
 * key and its argument, so an expected string shows both which key was picked and which number
 * went with it. A second fake, derived from the first, returns whole phrases to check word order.
 * The label case runs on the scene fixture, since it creates and destroys an object and runs a
 * frame.
 */
#include "ui/text/UIExtentions.h"

#include "framework/async/StatefulEvent.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

using namespace bm;

namespace {
/// Answers "key:argument".
class Keys : public ILocalizationManager {
public:
    std::vector<SystemLanguage> GetAvailableLanguages() override { return {}; }
    SystemLanguage CurrentLanguage() const override { return "English"; }
    std::string GetText(const std::string& key) override { return key; }
    // Reads just the first argument. An empty list makes at() throw, so a lookup that forgets its
    // number fails the test.
    std::string GetText(const std::string& key, const std::vector<Node>& args) override {
        return key + ":" + std::to_string(args.at(0).AsInt());
    }
    Event<>& OnLanguageChanged() override { return changed; }
    void SetLanguage(const SystemLanguage&) override {}
    IPromisePtr<std::string> Download(INetworkManager&) override { return nullptr; }
    Ref<Sprite> GetLanguageIcon(const SystemLanguage&) override { return {}; }
    IPromisePtr<> Init() override { return nullptr; }
    void Unload() override {}
    std::vector<ModuleLink> GetDependencies() override { return {}; }
    void SetUp(IApp&) override {}
    Event<> changed;
};
// One second in the unit TimeSpan is constructed from: 90 * 60 * S is an hour and a half.
constexpr int64_t S = 10'000'000;
} // namespace

TEST(UIExtentions, CountdownForms) {
    // The rows sit on both sides of each change of form: 3599 is the last value without hours,
    // 3600 the first with them, and 86400 switches to days and hours. The row of 2 days, 5 hours
    // and 59 minutes shows 02d05h, so the minutes are dropped and not rounded up. A hundred days
    // simply takes a third digit.
    struct Row {
        int64_t seconds;
        const char* text;
    } rows[] = {{0, "00:00"},
                {59, "00:59"},
                {3599, "59:59"},
                {3600, "01:00:00"},
                {86399, "23:59:59"},
                {86400, "01d00h"},
                {2 * 86400 + 5 * 3600 + 59 * 60, "02d05h"},
                {100 * 86400, "100d00h"}};
    for (auto& r : rows) EXPECT_EQ(UIExtentions::ToTimerStringOfSeconds(r.seconds), r.text) << r.seconds;
    // A float just short of two seconds reads as 2 and is not cut down to 1.
    EXPECT_EQ(UIExtentions::ToTimerString(1.9996f), "00:02");
    // A countdown keeps its negative value, unlike the ages tested further down, which stop at
    // zero.
    EXPECT_EQ(UIExtentions::ToTimerString(TimeSpan(-5 * S)), "00:-05");
}

TEST(UIExtentions, DurationsShowTheLargestUnit) {
    Keys k;
    EXPECT_EQ(UIExtentions::ToDurationStringOfSeconds(59, k), "#seconds:59");
    EXPECT_EQ(UIExtentions::ToDurationString(60.f, k), "#minutes:1");
    EXPECT_EQ(UIExtentions::ToDurationString(TimeSpan(90 * 60 * S), k), "#hours:1");
    // One day and 23 hours is still one day: the remainder below the largest unit is dropped.
    EXPECT_EQ(UIExtentions::ToDurationString(TimeSpan((86400 + 23 * 3600) * S), k), "#days:1");
    // Two lookups joined by a space: the duration, then the "#ago" text, which has no placeholder
    // in this fake.
    EXPECT_EQ(UIExtentions::ToTimeAgoString(TimeSpan(180 * S), k), "#minutes:3 #ago");
    // Stamped ahead of the clock: no negative age.
    EXPECT_EQ(UIExtentions::ToTimeAgoString(TimeSpan(-180 * S), k), "#seconds:0 #ago");
}

TEST(UIExtentions, TimeAgoPutsTheDurationWhereTheLanguageSaysSo) {
    /// A sheet of one language, with composite formats filled as the module fills them.
    class Sheet : public Keys {
    public:
        explicit Sheet(std::string ago) : ago(std::move(ago)) {}
        // Every key but "#ago" yields the minutes phrase, so this sheet checks word order and not
        // the choice of unit.
        std::string GetText(const std::string& key) override { return key == "#ago" ? ago : "{0} min"; }
        std::string GetText(const std::string& key, const std::vector<Node>& args) override {
            std::string text = GetText(key);
            // The 3 is the length of "{0}". A text without the placeholder makes replace throw, so
            // a plain "ago" must be looked up without arguments.
            return text.replace(text.find("{0}"), 3, args.at(0).ToText());
        }
        std::string ago;
    };
    // 300 seconds give "5 min" in each row. The first text has no placeholder, so the duration
    // goes in front of it; the others take the duration where "{0}" stands.
    struct Row {
        const char* ago;
        const char* text;
    } rows[] = {
        {"ago", "5 min ago"}, {"il y a {0}", "il y a 5 min"}, {"vor {0}", "vor 5 min"}, {"hace {0}", "hace 5 min"}};
    for (const Row& r : rows) {
        Sheet sheet(r.ago);
        EXPECT_EQ(UIExtentions::ToTimeAgoString(TimeSpan(300 * S), sheet), r.text);
    }
}

TEST(UIExtentions, Multipliers) {
    EXPECT_EQ(UIExtentions::ToMultiplierString(0.f), "");
    EXPECT_EQ(UIExtentions::ToMultiplierString(int64_t(0)), "");
    EXPECT_EQ(UIExtentions::ToMultiplierString(3), "x 3");
    EXPECT_EQ(UIExtentions::ToMultiplierString(1.5f), "x 1.5");
    // One decimal is kept: 0.34 shows as 0.3.
    EXPECT_EQ(UIExtentions::ToMultiplierString(0.34f), "x 0.3");
}

namespace {
class Binding : public test::SceneFixture {};
} // namespace

TEST_F(Binding, LabelFollowsTheValueUntilItIsGone) {
    StatefulEvent<BigNumber> value{BigNumber(int64_t(5))};
    Object& o = Object::Create("Label");
    Text* label = o.Add<Text>();
    UIExtentions::SubscribeToEvent(*label, value);
    // Nothing has called SetValue yet, so subscribing alone must copy the current value into the
    // label.
    EXPECT_EQ(label->text, BigNumber(int64_t(5)).ToString());
    value.SetValue(BigNumber(int64_t(1234567)));
    EXPECT_EQ(label->text, BigNumber(int64_t(1234567)).ToString());
    // Overwrites the text by hand. Without this the old number would still be there, and the next
    // check would pass even if the repeated value were not delivered.
    label->SetText("x");
    value.SetValue(BigNumber(int64_t(1234567))); // the same value again still notifies
    EXPECT_EQ(label->text, BigNumber(int64_t(1234567)).ToString());
    // The value outlives the label, so the subscription has to end with the object. The final
    // SetValue has no expectation after it; it only has to run without reaching the dead label.
    Object::Destroy(o);
    Frames(1);
    value.SetValue(BigNumber(int64_t(7))); // no use after free
}
