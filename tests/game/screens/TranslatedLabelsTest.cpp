// Every screen's labels in each of the game's languages, at the narrow and the
// common window shape: each text fits its box, and none is drawn over another
// that it leaves clear in English.
#include "../meta/CataloguesFixture.h"
#include "arena/catalogues/Map.h"
#include "arena/missions/Mission.h"
#include "engine/scene/Input.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "foundation/util/Localization.h"
#include "meta/catalogues/EventController.h"
#include "services/ads/StandInAds.h"
#include "services/core/LocalizationManager.h"

#include <fstream>
#include <sstream>

#include <set>

namespace bm::test {
namespace {

using vorn::Localization;

class TranslatedLabels : public CataloguesFixture {
protected:
    void SetUp() override {
        CataloguesFixture::SetUp();
        if (!Map::Initialized()) Map::Init("Level1");
        EventController::Init();
        LoadMissions();
        ASSERT_TRUE(Localization::EnableGameTable());
    }
    void TearDown() override {
        MissionSet::Reset();
        StandInAds::Reset(); // the menu's rewards client asks for ads that would load after the test
        CataloguesFixture::TearDown();
    }

    struct Label {
        Text* text;
        bm::Rect drawn; // the laid-out lines, on the screen
    };
    /// The labels shown under a root, with where their lines are drawn.
    static std::vector<Label> Shown(Object& root) {
        std::vector<Label> out;
        std::vector<Object*> open{&root};
        while (!open.empty()) {
            Object* o = open.back();
            open.pop_back();
            if (!o->ActiveSelf()) continue;
            for (size_t i = 0; i < o->ChildCount(); i++) open.push_back(&o->Child(i));
            Text* t = o->Get<Text>();
            auto* rect = o->Get<RectTransform>();
            if (!t || !t->Enabled() || !rect || t->VisibleText().empty()) continue;
            bm::Rect local = t->LocalRect(), screen = rect->ScreenRect();
            if (local.width <= 0 || local.height <= 0 || screen.width <= 0 || screen.height <= 0) continue;
            const TextLayout& l = t->Layout();
            float sx = screen.width / local.width, sy = screen.height / local.height;
            out.push_back(
                {t,
                 {screen.x + l.bounds.x * sx, screen.y + l.bounds.y * sy, l.bounds.width * sx, l.bounds.height * sy}});
        }
        return out;
    }
    /// The drawn lines stay inside the box: as wide at most, and no taller
    /// than it by more than half a line (a line's spacing may stand out of a
    /// short box; a line more than the box holds may not).
    static bool Fits(Text& t) {
        const TextLayout& l = t.Layout();
        bm::Rect box = t.LocalRect();
        return l.bounds.width <= box.width + 1 && l.bounds.height <= box.height + 0.5f * l.usedSize;
    }
    static bool Overlap(const bm::Rect& a, const bm::Rect& b) {
        const float slack = 1; // touching glyph boxes are no overlap
        return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
               b.y + slack < a.y + a.height;
    }
    /// Pairs of different labels drawn over each other, by their texts in English.
    std::set<std::pair<std::string, std::string>> Crossings(Object& root) {
        std::set<std::pair<std::string, std::string>> out;
        auto labels = Shown(root);
        for (size_t i = 0; i < labels.size(); i++)
            for (size_t j = i + 1; j < labels.size(); j++)
                if (labels[i].text->text != labels[j].text->text && Overlap(labels[i].drawn, labels[j].drawn))
                    out.insert({names.at(labels[i].text), names.at(labels[j].text)});
        return out;
    }
    void Check(Object& root, const std::string& where) {
        for (Vec2 size : {Vec2(432, 960), Vec2(540, 960)}) {
            Input::SetScreenSize(size);
            Localization::ChangeLanguage("English");
            Frames(1);
            names.clear();
            for (const Label& l : Shown(root)) names[l.text] = l.text->text;
            auto english = Crossings(root);
            for (const char* language : {"English", "German", "French", "Spanish"}) {
                Localization::ChangeLanguage(language);
                Frames(1);
                std::string trace = where + " " + language + " " + std::to_string(static_cast<int>(size.x));
                for (const Label& l : Shown(root)) {
                    EXPECT_TRUE(Fits(*l.text))
                        << trace << ": \"" << l.text->text << "\" overflows its box (" << l.text->Layout().bounds.width
                        << "x" << l.text->Layout().bounds.height << " in " << l.text->LocalRect().width << "x"
                        << l.text->LocalRect().height << ")";
                    names.try_emplace(l.text, l.text->text);
                }
                for (const auto& pair : Crossings(root))
                    EXPECT_TRUE(english.count(pair))
                        << trace << ": \"" << pair.first << "\" is drawn over \"" << pair.second << "\"";
            }
        }
        Localization::ChangeLanguage("English");
    }
    std::map<const Text*, std::string> names;
};

} // namespace

TEST_F(TranslatedLabels, FitTheirBoxesOnEveryScreenInEveryLanguage) {
    for (const char* scene :
         {"Menu", "Settings", "GameModeSelector", "MapSelector", "Loading", "Cosmetics", "Shop", "ResultClassic",
          "ResultSolo", "Chest", "Buff", "DailyChallenge", "EventReward", "Gacha"}) {
        Scene* loaded = SceneManager::LoadNow(scene, LoadMode::Additive);
        ASSERT_TRUE(loaded) << scene;
        Frames(150); // every screen has shown itself by now
        // The quests button waits for the rewards client, which no test starts.
        for (const auto& root : loaded->Roots())
            if (Object* quests = root->FindChild("RightBar/OpenProgressTracker")) quests->SetActive(true);
        for (const auto& root : loaded->Roots()) Check(*root, scene);
        SceneManager::Unload(scene);
        Frames(2);
    }
}

TEST_F(TranslatedLabels, FitTheirBoxesInEveryMatchHud) {
    for (const char* mode : {"GameModes/classic", "GameModes/solo", "GameModes/stay"}) {
        Object* flow = Resources::Instantiate(mode);
        ASSERT_TRUE(flow) << mode;
        // Each of the panels a match shows in its turn.
        for (const char* panel : {"HUD/WarmUp", "HUD/Tutorial", "HUD/SizeUp", "HUD/SizeDown", "HUD/Revive"}) {
            Object* o = flow->FindChild(panel);
            if (!o) continue;
            o->SetActive(true);
            Frames(1);
            Check(*flow, std::string(mode) + " " + panel);
            o->SetActive(false);
        }
        Object::DestroyImmediate(*flow);
    }
}

// The rows of the rewards windows, filled from the sheet the game ships: in
// every language a title and a description fit their boxes at about the size
// they have in English, and stay clear of the stars and the progress bar.
TEST_F(TranslatedLabels, TrackerRowsKeepTheirTextsReadableAndClear) {
    LocalizationManager sheet;
    std::ifstream in(Resources::Root() / "localization.csv", std::ios::binary);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    sheet.Parse(rows);
    struct Item {
        const char* row;
        const char *title, *description;
        int target;
    } items[] = {
        {"Windows/Rewards/AchievementRow", "achievement_complete_level_title", "achievement_complete_level_desc", 3},
        {"Windows/Rewards/QuestRow", "quest_watch_reward_title", "quest_watch_reward_desc", 3},
        {"Windows/Rewards/QuestRow", "quest_watch_bonus_title", "quest_watch_bonus_desc", 1}};
    Object& screen = Object::Create("Screen");
    screen.Add<Canvas>();
    screen.Add<RectTransform>();
    for (const Item& item : items) {
        Object* row = Resources::Instantiate(item.row, &screen);
        ASSERT_TRUE(row) << item.row;
        Text* title = row->FindChild("Title")->Get<Text>();
        Text* description = row->FindChild("Description")->Get<Text>();
        std::vector<RectTransform*> graphics{row->FindChild("Bar")->Get<RectTransform>()};
        if (Object* stars = row->FindChild("Stars")) graphics.push_back(stars->Get<RectTransform>());
        for (Vec2 size : {Vec2(432, 960), Vec2(540, 960)}) {
            Input::SetScreenSize(size);
            float englishTitle = 0, englishDescription = 0;
            for (const char* language : {"English", "German", "French", "Spanish"}) {
                sheet.SetLanguage(language);
                title->SetText(sheet.GetText(item.title, {Node(item.target)}));
                description->SetText(sheet.GetText(item.description));
                Frames(1);
                std::string trace = std::string(item.title) + " " + language + " " + std::to_string(int(size.x));
                if (englishTitle == 0) englishTitle = title->UsedSize(), englishDescription = description->UsedSize();
                for (Text* t : {title, description}) EXPECT_TRUE(Fits(*t)) << trace << ": \"" << t->text << "\"";
                // Far smaller than its English neighbours, a text reads as a mistake.
                EXPECT_GE(title->UsedSize(), 0.85f * englishTitle) << trace << ": \"" << title->text << "\"";
                EXPECT_GE(description->UsedSize(), 0.85f * englishDescription)
                    << trace << ": \"" << description->text << "\"";
                for (const Label& l : Shown(*row)) {
                    if (l.text != title && l.text != description) continue;
                    for (RectTransform* g : graphics) {
                        EXPECT_FALSE(Overlap(l.drawn, g->ScreenRect()))
                            << trace << ": \"" << l.text->text << "\" runs into " << g->GetObject().name;
                    }
                }
            }
        }
        Object::DestroyImmediate(*row);
    }
}

// The table's English objectives are the ones the game has always shown, and
// every objective has its text in each language.
TEST_F(TranslatedLabels, EveryMissionObjectiveReadsInEachLanguage) {
    for (int i = 0; i < Mission::ObjectiveCount; i++) {
        auto objective = static_cast<Mission::Objective>(i);
        SCOPED_TRACE(Mission::ObjectiveName(objective));
        EXPECT_EQ(Mission::ObjectiveText(objective, 1500), Mission::EnglishObjectiveText(objective, 1500));
        for (const char* language : {"German", "French", "Spanish"}) {
            Localization::ChangeLanguage(language);
            std::string text = Mission::ObjectiveText(objective, 1500);
            EXPECT_NE(text, Mission::EnglishObjectiveText(objective, 1500)) << language;
            EXPECT_EQ(text.find("{{"), std::string::npos) << language << ": " << text;
        }
        Localization::ChangeLanguage("English");
    }
}

} // namespace bm::test
