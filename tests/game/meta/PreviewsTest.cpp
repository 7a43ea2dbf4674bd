// The avatar preview and the screens that show looks on it: the menu's crowd
// standing in its scene, the sets drawn into a picture, the won costume of the
// daily gift, the event's reward and the reward banner.
#include "CataloguesFixture.h"
#include "app/GameHost.h"
#include "arena/avatar/Looks.h"
#include "arena/avatar/Player.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/crowd/Follower.h"
#include "arena/missions/MissionSet.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Input.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "foundation/app/AppController.h"
#include "foundation/kit/RewardBannerView.h"
#include "foundation/store/RemoteVars.h"
#include "game/GameAssets.h"
#include "meta/catalogues/EventController.h"
#include "meta/daily/DailyChallengeController.h"
#include "meta/daily/HolidayEventController.h"
#include "meta/event/EventRewardController.h"
#include "meta/looks/CosmeticsController.h"
#include "meta/preview/AvatarView.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

using H = HolidayEventController;

class Previews : public CataloguesFixture {
protected:
    void SetUp() override {
        CataloguesFixture::SetUp();
        EventController::Init();
        LoadMissions();
        SecurePrefs::SetString("user_equipped_cosmetic", "cosmetic_3");
        SecurePrefs::SetString("user_equipped_face", "face_2");
        SecurePrefs::SetString("user_equipped_circle", "circle_4");
    }
    void TearDown() override {
        MissionSet::Reset();
        FoundationFixture::TearDown();
    }
    template <typename T>
    T* Load(const std::string& scene) {
        SceneManager::Load(scene, LoadMode::Additive);
        Frames(2);
        T* found = nullptr;
        World::Each<T>([&](T& t) { found = &t; });
        return found;
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60) + 1); }
    /// Every avatar at its authored size and on, or every one off.
    static bool AllShown(const AvatarView& v, bool shown) {
        for (int i = 0; i < v.AvatarCount(); i++)
            if (v.AvatarShown(i) != shown) return false;
        return v.AvatarCount() > 0;
    }
    /// A crowd standing in the scene, as the menu has it: two avatars under
    /// hop holders and a ring.
    AvatarView& CrowdInPlace() {
        Object& crowd = Object::Create("Crowd");
        for (float x : {-0.5f, 0.5f}) {
            Object& hop = Object::Create("Hop", &crowd);
            hop.GetTransform().SetLocalPosition({x, 0, 0});
            hop.Add<FollowerIdleAnimationComponent>()->jumpPower = 0.4f;
            Object* body = Resources::Instantiate("PlayersMesh/player_1", &hop);
            body->GetTransform().SetLocalScale(Vec3(0.7f));
            body->Add<PlayerMeshUpdater>();
        }
        Object& ring = Object::Create("Ring", &crowd);
        ring.Add<LineRenderer>();
        ring.Add<PlayerRadiusDrawer>()->radius = 1.5f;
        AvatarView& view = *crowd.Add<AvatarView>();
        view.setTemplate = "";
        view.showOnStart = false;
        return view;
    }
    AvatarView& BuiltSet(const std::string& set = "Templates/Preview/AvatarSet") {
        Object& o = Object::Create("Preview");
        o.Add<RectTransform>();
        o.Add<RawImage>();
        AvatarView& view = *o.Add<AvatarView>();
        view.setTemplate = set;
        view.showOnStart = false;
        return view;
    }
};

/// Where a pictured preview's avatars and ring are drawn on the screen, with
/// each avatar also at the top of its hop; and whether all of it falls inside
/// the picture.
struct Drawn {
    Rect onScreen;
    bool insidePicture = true;
};

Drawn DrawnOnScreen(AvatarView& view) {
    Camera* camera = view.SetObject() ? view.SetObject()->GetInChildren<Camera>(true) : nullptr;
    Rect picture = view.Get<RectTransform>()->ScreenRect();
    Drawn d;
    Vec2 lo{1e9f}, hi{-1e9f};
    auto take = [&](Vec3 world) {
        Vec3 v = camera->WorldToViewportPoint(world);
        if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) d.insidePicture = false;
        Vec2 p{picture.x + v.x * picture.width, picture.y + v.y * picture.height};
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    if (!camera) return d;
    for (int i = 0; i < view.AvatarCount(); i++) {
        Object* avatar = view.Avatar(i);
        auto* idle = avatar->GetInParent<FollowerIdleAnimationComponent>();
        float hop = idle ? idle->jumpPower : 0;
        for (MeshRenderer* r : avatar->GetAllInChildren<MeshRenderer>(true)) {
            const Mesh* mesh = r->GetMesh();
            if (!mesh) continue;
            for (const MeshVertex& vertex : mesh->vertices) {
                Vec3 world = r->GetObject().GetTransform().TransformPoint(vertex.position);
                take(world);
                take(world + Vec3(0, hop, 0));
            }
        }
    }
    if (PlayerRadiusDrawer* ring = view.PlayerRadius()) // the ring's line, as it is drawn
        for (Vec3 at : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
            take(ring->GetTransform().Position() + ring->offset + at * ring->radius + Vec3(0, 0.09f, 0));
    d.onScreen = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return d;
}

} // namespace

// Every costume, the tall hats and the halo among them, is seen whole on each
// screen's preview at each window shape, at the top of a hop too: inside the
// picture its camera draws, below what stands above it, within the window.
TEST_F(Previews, EveryCostumeIsSeenWholeOnEachScreensPreview) {
    const Vec2 screenWas = Input::ScreenSize();
    struct Screen {
        const char* scene;
        const char* above; // what the preview must stay below
    } screens[] = {
        {"Cosmetics", "OnClickCosmeticFree"}, {"EventReward", "Overlay/Title"}, {"DailyChallenge", "Overlay/Title"}};
    for (const Screen& s : screens)
        for (Vec2 size : {Vec2(432, 960), Vec2(540, 960), Vec2(720, 960)}) {
            SCOPED_TRACE(std::string(s.scene) + " at " + std::to_string(static_cast<int>(size.x)));
            Input::SetScreenSize(size);
            SceneManager::Load(s.scene, LoadMode::Additive);
            Frames(2);
            Scene* scene = SceneManager::Get(s.scene);
            ASSERT_TRUE(scene);
            AvatarView* found = scene->Roots()[0]->GetInChildren<AvatarView>(true);
            ASSERT_TRUE(found);
            AvatarView& view = *found;
            view.GetObject().SetActive(true); // the daily gift's shows once its box has opened
            Object* above = view.GetObject().Parent()->FindChild(s.above);
            ASSERT_TRUE(above);
            view.ShowAvatars(true);
            view.StopHop(); // at rest, so that the top of the hop is where it is counted
            view.SetRingRadius(view.AuthoredRingRadius());
            for (auto& costume : Cosmetics::GetAllCosmetics()) {
                SCOPED_TRACE(costume->id);
                view.UpdateMesh(costume->id);
                Frames(1);
                Drawn d = DrawnOnScreen(view);
                Rect ceiling = above->Get<RectTransform>()->ScreenRect();
                EXPECT_TRUE(d.insidePicture);
                EXPECT_LT(d.onScreen.y + d.onScreen.height, ceiling.y);
                EXPECT_GE(d.onScreen.x, 0);
                EXPECT_LE(d.onScreen.x + d.onScreen.width, size.x);
            }
            SceneManager::Unload(s.scene);
            Frames(2);
        }
    Input::SetScreenSize(screenWas);
}

// The menu's crowd and the pictured sets are one piece: staged out of sight,
// dropped in wearing the equipped looks, shrunk away, and back again even
// while the shrink is still running.
TEST_F(Previews, BothKindsOfSetStageShowAndHideAlike) {
    struct Case {
        const char* name;
        bool inPlace;
    } cases[] = {{"menu crowd", true}, {"pictured set", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AvatarView& view = c.inPlace ? CrowdInPlace() : BuiltSet();
        Frames(1);
        view.Stage();
        ASSERT_TRUE(view.SetObject());
        EXPECT_EQ(view.SetObject() == &view.GetObject(), c.inPlace);
        EXPECT_EQ(view.Picture() == nullptr, c.inPlace);
        EXPECT_TRUE(AllShown(view, false));
        EXPECT_FLOAT_EQ(view.RingRadius(), 0);
        ASSERT_TRUE(view.PlayerRadius());
        EXPECT_FLOAT_EQ(view.PlayerRadius()->radius, 0);

        view.ShowPlayers();
        EXPECT_EQ(view.Costume(), "cosmetic_3");
        EXPECT_EQ(view.Face(), "face_2");
        EXPECT_EQ(view.Circle(), "circle_4");
        EXPECT_EQ(view.PlayerRadius()->Get<LineRenderer>()->startColor, Cosmetics::GetCircleColor("circle_4"));
        Seconds(0.4);
        EXPECT_TRUE(AllShown(view, true));
        EXPECT_FLOAT_EQ(view.RingRadius(), view.AuthoredRingRadius());
        auto* hop = view.Avatar(0)->GetInParent<FollowerIdleAnimationComponent>();
        ASSERT_TRUE(hop);
        EXPECT_TRUE(hop->systemEnabled) << "the hop comes back once the avatar has landed";

        view.HidePlayers();
        Seconds(0.1);
        view.ShowPlayers(); // the menu shown again before its crowd has gone
        Seconds(0.4);
        EXPECT_TRUE(AllShown(view, true));
        view.HidePlayers();
        Seconds(0.4);
        EXPECT_TRUE(AllShown(view, false));
        EXPECT_FALSE(hop->systemEnabled);
        EXPECT_LE(view.PlayerRadius()->radius, 0.01f);
        Object::Destroy(view.GetObject());
        Frames(1);
    }
}

TEST_F(Previews, APicturedSetIsOffWhileItsViewIsAndDressesOnlyByKind) {
    AvatarView& view = BuiltSet();
    view.GetObject().SetActive(false);
    view.UpdateMesh("cosmetic_7"); // dressed while hidden, as a screen does
    Ref<Object> set(view.SetObject());
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->ActiveSelf()) << "a hidden preview draws nothing";
    view.GetObject().SetActive(true);
    EXPECT_TRUE(set->ActiveSelf());
    EXPECT_TRUE(set->GetInChildren<Camera>()->targetTexture);

    view.Dress("face_3", "circle_2", "cosmetic_8"); // every id in the wrong place
    EXPECT_EQ(view.Costume(), "cosmetic_7");
    EXPECT_EQ(view.Face(), "");
    EXPECT_EQ(view.Circle(), "");
    view.Dress("cosmetic_8", "face_3", "circle_2");
    EXPECT_EQ(view.Costume(), "cosmetic_8");
    EXPECT_EQ(view.Face(), "face_3");
    EXPECT_EQ(view.Circle(), "circle_2");

    Object::Destroy(view.GetObject());
    Frames(1);
    EXPECT_FALSE(set) << "the set goes with its view";
}

TEST_F(Previews, TheDailyGiftsCostumeDropsInOnThePreviewInTheEquippedFaceAndCircle) {
    SecurePrefs::SetString("rv_holiday2018:is_active", "1");
    RemoteVars::Add("holiday2018", "is_active", 0);
    SecurePrefs::SetInt(H::KeyDayCount, 0);
    SecurePrefs::SetLong(H::KeyNextReset, now + Hour);
    H::Instance();
    Frames(1);
    H::Instance().CompleteCurrentMission();
    auto* screen = Load<DailyChallengeController>("DailyChallenge");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->preview);
    AvatarView& view = *screen->preview;
    Seconds(0.7);
    EXPECT_FALSE(view.GetObject().ActiveSelf());

    screen->chanceToGetSkins = 1;
    screen->OpenNow();
    Seconds(1.5);
    EXPECT_FALSE(view.GetObject().ActiveSelf()) << "not before the gift box has opened";
    Seconds(0.5);
    ASSERT_TRUE(view.GetObject().ActiveSelf());
    std::string won = view.Costume();
    ASSERT_EQ(Cosmetics::GetType(won), Cosmetics::CosmeticType::Cosmetics);
    EXPECT_TRUE(SecurePrefs::GetBool("user_cosmetic_" + won));
    EXPECT_EQ(view.Face(), "face_2");
    EXPECT_EQ(view.Circle(), "circle_4");
    EXPECT_TRUE(AllShown(view, true));
    EXPECT_FLOAT_EQ(view.RingRadius(), view.AuthoredRingRadius());

    screen->Okay();
    EXPECT_FALSE(view.GetObject().ActiveSelf());
}

TEST_F(Previews, TheEventsRewardIsWornOverTheDefaultLooksAndLitOnceOwned) {
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "owned" : "to win");
        SecurePrefs::SetBool("user_cosmetic_cosmetic_40", owned);
        auto* screen = Load<EventRewardController>("EventReward");
        ASSERT_TRUE(screen);
        screen->Show(EventController::WinterEvent);
        Seconds(1.2);
        ASSERT_TRUE(screen->preview);
        AvatarView& view = *screen->preview;
        EXPECT_EQ(view.Costume(), "cosmetic_40");
        EXPECT_EQ(view.Face(), "face_1");
        EXPECT_EQ(view.Circle(), "circle_1");
        EXPECT_TRUE(AllShown(view, true));
        EXPECT_FLOAT_EQ(view.RingRadius(), view.AuthoredRingRadius());
        ASSERT_TRUE(screen->icon);
        EXPECT_EQ(screen->icon->color, owned ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1));

        screen->Back();
        Seconds(1);
        EXPECT_TRUE(AllShown(view, false));
        SceneManager::Unload("EventReward");
        Frames(2);
    }
}

// A look banner shows the look live: the costume on the avatars (lit when won,
// a silhouette while still to earn), a circle colour on the ring alone; every
// banner's motion is kept and lasts its three seconds.
TEST_F(Previews, LookBannersShowTheLookOnTheLivePreview) {
    AppController* app = Object::Create("AppController").Add<AppController>();
    app->OnSecurePrefsInitialized();
    Object& root = Object::Create("Banner");
    root.Add<RectTransform>();
    RewardBannerView& banner = *root.Add<RewardBannerView>();
    banner.panelQueue = Ref<RectTransform>(Object::Create("Panel", &root).Add<RectTransform>());
    banner.text = Ref<Text>(Object::Create("Text", &banner.panelQueue->GetObject()).Add<Text>());
    banner.image = Ref<Image>(Object::Create("Icon", &banner.panelQueue->GetObject()).Add<Image>());
    AvatarView& view = BuiltSet("Templates/Preview/BannerSet");
    view.GetObject().SetParent(&banner.panelQueue->GetObject());
    view.GetObject().SetActive(false);
    banner.rawImage = Ref<RawImage>(view.Get<RawImage>());
    banner.preview = Ref<LookPreview>(&view);
    Frames(1);

    struct Case {
        std::string id;
        bool mission, white;
        bool avatars;
    } cases[] = {
        {"cosmetic_44", false, false, true}, {"cosmetic_44", true, true, true}, {"circle_6", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + (c.mission ? " won" : " to earn"));
        if (c.mission) {
            SecurePrefs::SetBool("user_cosmetic_" + c.id, false);
            app->OnCompletedMission({c.id, MissionReward::Costume});
        } else {
            app->QueueCustomPopup(c.id, c.white, "MYSTERY SKIN");
        }
        Frames(3);
        ASSERT_TRUE(banner.queueSequence);
        EXPECT_NEAR(banner.queueSequence->Duration(), AppController::BannerSeconds, 1e-4);
        EXPECT_TRUE(view.GetObject().ActiveSelf());
        EXPECT_EQ(banner.rawImage->color, c.white ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1));
        EXPECT_TRUE(AllShown(view, c.avatars));
        if (c.avatars) {
            EXPECT_EQ(view.Costume(), c.id);
            EXPECT_EQ(view.Face(), "face_2");
            EXPECT_EQ(view.Circle(), "circle_4");
        } else {
            EXPECT_EQ(view.Circle(), c.id);
        }
        EXPECT_FLOAT_EQ(view.RingRadius(), view.AuthoredRingRadius());
        Seconds(3.1);
    }
    app->OnLevelUp(2);
    Frames(3);
    EXPECT_FALSE(view.GetObject().ActiveSelf()) << "a rank banner shows its emblem, no preview";
}

} // namespace bm::test
