// The Classic result screen's final ranking rows and its first-result
// tutorial answered by a rewarded ad.
#include "../AdScreenFixture.h"
#include "app/GameHost.h"
#include "arena/Global.h"
#include "arena/avatar/Player.h"
#include "arena/catalogues/Cosmetics.h"
#include "engine/render/Texture.h"
#include "engine/scene/Input.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/WidgetTypes.h"
#include "foundation/kit/ScreenRules.h"
#include "game/GameAssets.h"
#include "match/ResultClassicController.h"
#include "match/screens/ScreenTypes.h"

namespace bm::test {
namespace {

// Runs on the ad fixture so that a test can find a requested rewarded ad in Ads().rewarded and
// settle it by hand. The avatars are bare Player objects that carry only what the ranking rows
// show: a name, a ring colour, whether they are a bot and whether they are alive.
class ResultClassic : public AdScreenFixture {
protected:
    // The widget types are registered so that a row template written as text can name
    // RectTransform and Text as components.
    void SetUp() override {
        AdScreenFixture::SetUp();
        RegisterWidgetTypes();
        RegisterScreenTypes();
        Tweens::Install();
    }
    // An inactive object stands for a dead player. Every avatar gets the same orange ring, so a
    // test that cares about ring colours sets its own afterwards.
    Ref<Player> Avatar(const std::string& name, bool bot, bool alive = true) {
        Object& o = Object::Create(name);
        Player* p = o.Add<Player>();
        p->SetBot(bot);
        p->SetPlayerName(name);
        p->SetSpriteRadius(Color(1, 0.5f, 0, 1), Color::White(), 0);
        o.SetActive(alive);
        return Ref<Player>(p);
    }
    Ref<RectTransform> Rect(const char* name, Object& parent) {
        return Ref<RectTransform>(Object::Create(name, &parent).Add<RectTransform>());
    }
};

} // namespace

TEST_F(ResultClassic, RankingRowsShowPlaceColourAndMarks) {
    // Win and Dead start inactive, so a mark that shows later was turned on while the row was
    // being filled.
    WriteAsset("Templates/Row.yaml", "template:\n  name: Row\n  components:\n    - {type: RectTransform}\n"
                                     "  children:\n"
                                     "    - {name: Number, components: [{type: RectTransform}, {type: Text}]}\n"
                                     "    - {name: Name, components: [{type: RectTransform}, {type: Text}]}\n"
                                     "    - {name: Score, components: [{type: RectTransform}, {type: Text}]}\n"
                                     "    - {name: Win, active: false, components: [{type: RectTransform}]}\n"
                                     "    - {name: Dead, active: false, components: [{type: RectTransform}]}\n");
    RankResultUIController& rows = *Object::Create("Rows").Add<RankResultUIController>();
    rows.rankResultUIPrefab = "Templates/Row";
    // The order is the ranking itself, index 0 being first place. It mixes a living bot, two dead
    // bots and the living human, so each text colour and each mark has a case.
    std::vector<Ref<Player>> ranking{Avatar("Ash", true), Avatar("Bo", true, false), Avatar("Me", false),
                                     Avatar("Cy", true, false)};
    rows.Initialize(ranking);
    ASSERT_EQ(rows.rankResultUIs.size(), 4u);
    struct Want {
        const char* number;
        bool win, dead;
        Color text;
    };
    // A living bot's name takes its ring colour, here (1, 0.5, 0). The human wears the same ring
    // but gets the player colour, which shows that being the player decides before the ring does.
    // Only first place carries the win mark: the human in third is alive and has neither mark.
    const Want want[] = {{"1", true, false, Color(1, 0.5f, 0, 1)},
                         {"2", false, true, rows.colorTextOtherDead},
                         {"3", false, false, rows.colorTextPlayer},
                         {"4", false, true, rows.colorTextOtherDead}};
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        RankResultUI* row = rows.rankResultUIs[i].Get();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->numberValue->text, want[i].number);
        EXPECT_EQ(row->scoreValue->text, "0");
        EXPECT_EQ(row->nameValue->text, ranking[i]->PlayerName());
        EXPECT_EQ(row->statusWin->ActiveSelf(), want[i].win);
        EXPECT_EQ(row->statusDead->ActiveSelf(), want[i].dead);
        EXPECT_EQ(row->nameValue->color, want[i].text);
        EXPECT_EQ(row->GetObject().Parent(), &rows.GetObject());
    }
    // filled again, the old rows go
    Ref<RankResultUI> first = rows.rankResultUIs[0];
    rows.Initialize({ranking[2]});
    Frames(1);
    // A Ref tests false once its target is destroyed, so this proves that the row object itself is
    // gone and not merely dropped from the list. The frame before it gives the removal time to
    // finish.
    EXPECT_FALSE(first);
    EXPECT_EQ(rows.rankResultUIs.size(), 1u);
}

TEST_F(ResultClassic, TheTutorialOfferHidesAtOnceAndARefusedAdBringsTheButtonBack) {
    // This flag is what makes the result a tutorial one. Taking the offer must clear it, so that
    // the tutorial is not offered again.
    SecurePrefs::SetBool("user_first_gacha", true);
    Object& screen = Object::Create("Result");
    ResultClassicController& result = *screen.Add<ResultClassicController>();
    result.buttonDoubleReward = Rect("Double", screen);
    // A scale other than 1 lets the last check tell the button's own size from a default: it goes
    // from 1.2 to 0 while the tutorial stands in, and back to 1.2 after the refusal.
    result.buttonDoubleReward->GetObject().GetTransform().SetLocalScale(Vec3(1.2f));
    result.buttonDoubleRewardTutorial = Rect("TutorialDouble", screen);
    result.iconHand = Rect("Hand", screen);
    result.buttonContinue = Rect("Continue", screen); // its grow-in ends before the hand is due
    // The references and the 1.2 scale have to be set by now. The plain call comes first, then the
    // one that carries the rewards and the ranking, and only then is the screen shown.
    result.InitializeUserInterface();
    result.InitializeUserInterface(5, 7, {Avatar("Me", false)}, {}, false);
    result.ShowUserInterface();
    Frames(600);
    ASSERT_TRUE(result.buttonDoubleRewardTutorial->GetObject().ActiveSelf());
    ASSERT_TRUE(result.iconHand->GetObject().ActiveSelf()) << "the pointing hand comes last";
    EXPECT_EQ(result.buttonDoubleReward->GetObject().GetTransform().LocalScale(), Vec3(0))
        << "the tutorial's own button stands in for it";

    result.TutorialDoubleReward();
    EXPECT_FALSE(SecurePrefs::GetBool("user_first_gacha"));
    EXPECT_FALSE(result.iconHand->GetObject().ActiveSelf());
    EXPECT_FALSE(result.buttonDoubleRewardTutorial->GetObject().ActiveSelf());
    // The request stays open until the test resolves it, so the hand and the tutorial button were
    // seen hidden before any answer came.
    ASSERT_EQ(Ads().rewarded.size(), 1u);
    Ads().rewarded.back()->Resolve(false);
    Frames(2);
    EXPECT_EQ(result.buttonDoubleReward->GetObject().GetTransform().LocalScale(), Vec3(1.2f));
}

namespace {
// The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0 to
// 10 and one starting at 10 give 10 < 10, which is false.
bool Overlap(const bm::Rect& a, const bm::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
} // namespace

// The authored screen with the whole ranking of a full match: on every window shape the eight rows stand
// between the place title and the eliminations box, overlapping neither.
TEST_F(ResultClassic, TheWholeRankingFitsBetweenTheTitleAndTheEliminationsOnEveryShape) {
    // The game's assets and the registered types must be in place before the scene loads, since
    // the scene is built from both.
    ASSERT_TRUE(UseGameAssets());
    GameHost::RegisterTypes();
    Scene* scene = SceneManager::LoadNow("ResultClassic", LoadMode::Additive);
    ASSERT_TRUE(scene);
    Object& ui = *scene->Roots()[0];
    ui.SetActive(true);
    auto* rows = ui.FindChild("TypeTwo/Rows")->Get<RankResultUIController>();
    ASSERT_TRUE(rows);
    std::vector<Ref<Player>> ranking;
    // Only index 1 is not a bot, so the human stands second among seven bots.
    for (int i = 0; i < 8; i++) ranking.push_back(Avatar("Player" + std::to_string(i), i != 1));
    rows->Initialize(ranking);
    ASSERT_EQ(rows->rankResultUIs.size(), 8u);
    // A row still growing in has a smaller rectangle and could pass the overlap checks that it
    // would fail at full size.
    for (auto& row : rows->rankResultUIs) row->GetObject().GetTransform().SetLocalScale(Vec3(1)); // grown in
    RectTransform* title = ui.FindChild("TypeTwo/Title")->Get<RectTransform>();
    RectTransform* kills = ui.FindChild("TypeTwo/Kills")->Get<RectTransform>();
    for (Vec2 size : {Vec2(432, 960), Vec2(540, 960), Vec2(720, 960)}) {
        SCOPED_TRACE(size.x);
        Input::SetScreenSize(size);
        Frames(2);
        // The rows run down from the title, so the first is the one that could touch the title and
        // the last the one that could touch the eliminations box.
        bm::Rect last = rows->rankResultUIs.back()->Get<RectTransform>()->ScreenRect();
        bm::Rect first = rows->rankResultUIs.front()->Get<RectTransform>()->ScreenRect();
        EXPECT_FALSE(Overlap(last, kills->ScreenRect()));
        EXPECT_FALSE(Overlap(first, title->ScreenRect()));
        // Checking neighbours is enough for rows stacked in order, and a row too tall for its
        // spacing shows up here.
        for (size_t i = 1; i < 8; i++)
            EXPECT_FALSE(Overlap(rows->rankResultUIs[i - 1]->Get<RectTransform>()->ScreenRect(),
                                 rows->rankResultUIs[i]->Get<RectTransform>()->ScreenRect()));
    }
}

// The first place's confetti of both layouts stands clear of the free spin's button and its caption in the top
// bar, on every window shape.
TEST_F(ResultClassic, TheWinnersConfettiStandsClearOfTheFreeSpin) {
    ASSERT_TRUE(UseGameAssets());
    GameHost::RegisterTypes();
    // The screen size is set through static calls and belongs to no object of this test, so the
    // old value is kept and put back at the end.
    const Vec2 screenWas = Input::ScreenSize();
    Scene* scene = SceneManager::LoadNow("ResultClassic", LoadMode::Additive);
    ASSERT_TRUE(scene);
    Object& ui = *scene->Roots()[0];
    ui.SetActive(true);
    Object* spin = ui.FindChild("TopBar/FreeSpin");
    ASSERT_TRUE(spin);
    for (Vec2 size : {Vec2(432, 960), Vec2(540, 960), Vec2(720, 960)}) {
        Input::SetScreenSize(size);
        Frames(2);
        for (const char* layout : {"TypeOne/Confetti", "TypeTwo/Confetti"}) {
            Object* confetti = ui.FindChild(layout);
            ASSERT_TRUE(confetti);
            for (size_t i = 0; i < confetti->ChildCount(); i++) {
                SCOPED_TRACE(std::string(layout) + "/" + confetti->Child(i).name + " at " +
                             std::to_string(static_cast<int>(size.x)));
                bm::Rect piece = confetti->Child(i).Get<RectTransform>()->ScreenRect();
                EXPECT_FALSE(Overlap(piece, spin->Get<RectTransform>()->ScreenRect()));
                // A child such as the caption may reach outside the button's own rectangle, so
                // each is compared with the confetti piece separately.
                for (size_t k = 0; k < spin->ChildCount(); k++)
                    EXPECT_FALSE(Overlap(piece, spin->Child(k).Get<RectTransform>()->ScreenRect()))
                        << spin->Child(k).name;
            }
        }
    }
    Input::SetScreenSize(screenWas);
}

// Every circle colour a bot can wear, on the authored bot row: the name reads, and a colour that already read is
// left exactly as the ring shows it.
TEST_F(ResultClassic, EveryRingColourReadsOnItsRankingRow) {
    ASSERT_TRUE(UseGameAssets());
    GameHost::RegisterTypes();
    const Texture* palette = Resources::Load<Texture>(Global::PathCirclePalette);
    ASSERT_TRUE(palette);
    Scene* scene = SceneManager::LoadNow("ResultClassic", LoadMode::Additive);
    ASSERT_TRUE(scene);
    auto* rows = scene->Roots()[0]->FindChild("TypeTwo/Rows")->Get<RankResultUIController>();
    ASSERT_TRUE(rows);
    // The human takes the first row, so the nine bots land at indexes 1 to 9 and the loop below
    // can start from 1.
    std::vector<Ref<Player>> ranking{Avatar("Me", false)};
    for (int circle = 1; circle <= 9; circle++) { // the catalogue's nine circles, by their palette cells
        ranking.push_back(Avatar("circle_" + std::to_string(circle), true));
        // Replaces the orange ring that Avatar gives everyone with the circle's own palette
        // colour.
        ranking.back()->SetSpriteRadius(Cosmetics::PaletteCell(palette, circle), Color::White(), 0);
    }
    rows->Initialize(ranking);
    ASSERT_EQ(rows->rankResultUIs.size(), ranking.size());
    int lifted = 0;
    for (size_t i = 1; i < ranking.size(); i++) {
        SCOPED_TRACE(ranking[i]->PlayerName());
        RankResultUI& row = *rows->rankResultUIs[i];
        Color ring = ranking[i]->RadiusColor(), name = row.nameValue->color;
        EXPECT_GE(screen::Contrast(name, row.background->color), RankResultUIController::MinimumContrast);
        // A ring that already meets the minimum must come through unchanged, so lifting every name
        // a little would fail here. The others only have to reach the minimum, which the line
        // above has checked.
        if (screen::Contrast(ring, row.background->color) >= RankResultUIController::MinimumContrast)
            EXPECT_EQ(name, ring);
        else
            lifted++;
    }
    // Without this the test would still pass if no ring needed lifting, and that branch would go
    // untested.
    EXPECT_GE(lifted, 2) << "the navy and the brown rings are darker than the row";
}

} // namespace bm::test
