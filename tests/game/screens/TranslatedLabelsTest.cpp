// Every screen's labels in each of the game's languages, at the narrow and the
// common window shape: each text fits its box, and none is drawn over another
// that it leaves clear in English.
#include "../meta/CataloguesFixture.h"
#include "arena/catalogues/Map.h"
#include "engine/scene/Input.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "foundation/util/Localization.h"
#include "meta/catalogues/EventController.h"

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

} // namespace bm::test
