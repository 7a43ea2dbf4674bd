/*
 * Drives the main menu from staging to departure. Awake registers callbacks with Navigation, Start
 * stages the parts out of sight and lifts the cover, and the cover's callback calls
 * ShowUserInterface and fills a queue of popups that Update then works through. Initialize must
 * record each part's resting place before Show or Hide animates, as both compute their targets
 * from those values. Leaving goes through Navigate or LoadLoadingScene, guarded by the flags
 * navigating and leaving, which ShowUserInterface clears. Player name, map, mode and scores are
 * read from SecurePrefs, and changes are followed by Save.
 */
#include "meta/menu/MenuController.h"

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/analytics/Tracker.h"
#include "foundation/app/AppController.h"
#include "foundation/app/Navigation.h"
#include "foundation/app/UserData.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/kit/ScreenRules.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "foundation/util/Localization.h"
#include "match/MatchRules.h"
#include "meta/event/EventRewardController.h"
#include "meta/menu/MenuRules.h"
#include "meta/preview/AvatarView.h"
#include "meta/settings/GDPRController.h"

namespace bm {

namespace {
void Save() {
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
}

// A missing part gives scale 1 or offset 0, so Initialize need not test for it.
Vec3 Stage(const Ref<RectTransform>& r) { return r ? screen::SetToZeroScale(r->GetObject()) : Vec3(1); }
Vec2 Off(const Ref<RectTransform>& r, Vec2 dir) { return r ? screen::SetOffAnchored(*r, dir) : Vec2(0); }
} // namespace

void MenuController::Describe(Fields<MenuController>& f) {
    using C = MenuController;
    f.Inherit<Component>();
    f("animationDuration", &C::animationDuration)("topBar", &C::topBar)("title", &C::title);
    f("welcomeText", &C::welcomeText)("playerTag", &C::playerTag)("tagValue", &C::tagValue);
    f("playButton", &C::playButton)("highScoreValue", &C::highScoreValue)("leftBar", &C::leftBar);
    f("rightBar", &C::rightBar)("bottomBar", &C::bottomBar)("panelGDPR", &C::panelGDPR);
    f("playerExperience", &C::playerExperience)("playerCoin", &C::playerCoin)("maps", &C::maps);
    f("preview", &C::preview)("shade", &C::shade)("shadeAlpha", &C::shadeAlpha);
    f.Op("LoadLoadingScene", &C::LoadLoadingScene).Op("LoadGameScene", &C::LoadGameScene);
    f.Op("Settings", &C::Settings).Op("GameModeSelector", &C::GameModeSelector);
    f.Op("CosmeticSelector", &C::CosmeticSelector).Op("MapsSelector", &C::MapsSelector).Op("Shop", &C::Shop);
    f.Op("ShowGDPR", &C::ShowGDPR);
}

void MenuController::Awake() {
    SceneSingleton<MenuController>::Awake();
    // Only the scene's one menu answers the road, from the moment it wakes.
    if (Instance() != this) return;
    Ref<MenuController> self(this);
    Navigation::Menu does;
    // These callbacks use the ref without testing it, so they are valid only while the menu lives;
    // OnDestroy therefore unregisters them before the base class cleanup.
    does.showInterface = [self] { self->ShowUserInterface(); };
    does.showChosenMap = [self] { self->SetMapMenu(); };
    does.toLoading = [self] { self->LoadLoadingScene(); };
    does.toGame = [self] { self->LoadGameScene(); };
    does.consentClosed = [self] { self->UpdateGDPRUIWait(); };
    Navigation::RegisterMenu(*this, std::move(does));
}

void MenuController::OnDestroy() {
    Navigation::UnregisterMenu(*this);
    SceneSingleton<MenuController>::OnDestroy();
}

void MenuController::OnEnable() {
    // The name is written straight back, so the store and playerName agree; LoadGameScene falls
    // back on the latter when the name field is empty.
    playerName = menu::DefaultPlayerName(SecurePrefs::ReadString("player_name"), Random::Shared().Range(0, 10000));
    SecurePrefs::SetString("player_name", playerName);
    Save();
}

void MenuController::Start() {
    if (isFirstLaunch) {
        isFirstLaunch = false;
        if (Tracker* tracker = Tracker::Existing()) {
            tracker->FlushLogQueue();
            tracker->Log("ui.gameplayReady", {Tracker::PayloadBasic()});
        }
    }
    if (tagValue)
        tagValue->onEndEdit.Subscribe(this, [](const std::string& text) {
            if (text.empty()) return;
            SecurePrefs::SetString("player_name", text);
            Save();
        });
    // Staged before the cover lifts, so that nothing shows that is about to
    // animate in.
    Initialize();
    Ref<MenuController> self(this);
    screen::CoverHide([self] {
        if (!self) return;
        self->ShowUserInterface();
        self->actions = std::make_unique<ActionQueue>();
        // The flag is spent even if a buff is running or the scene cannot load, so this check
        // passes at most once. A start time whose buff has run out is reset to 0 and counts as not
        // running.
        if (RemoteVars::GetInt("popup_buff", "is_enable") > 0 && isFirstBuff &&
            SecurePrefs::ReadInt("session_id") >= 2) {
            isFirstBuff = false;
            int64_t start = SecurePrefs::ReadLong("user_buff_start");
            Log::Info("User buff start: " + std::to_string(start));
            bool running = start > 0 && match::BuffRunning(start, WallClock::UtcTicks());
            if (start > 0 && !running) {
                SecurePrefs::SetLong("user_buff_start", 0);
                Save();
            }
            if (!running && SceneManager::CanLoad("Buff")) {
                auto a = std::make_shared<ActionQueue::Action>();
                a->start = [] { SceneManager::Load("Buff", LoadMode::Additive); };
                // Reports done at once, so the queue does not wait for the player to close the
                // buff popup.
                a->completed = [] { return true; };
                self->actions->Enqueue(a);
            }
        }
        if (Navigation::TakeGachaOnReturn()) {
            if (SceneManager::CanLoad("Gacha")) {
                auto a = std::make_shared<ActionQueue::Action>();
                // The pending check below covers the time between requesting the scene and its
                // being loaded, when IsLoaded alone would already read as finished.
                a->start = [] { SceneManager::Load("Gacha", LoadMode::Additive); };
                // an unloaded wheel counts as done
                a->completed = [] { return !SceneManager::IsLoaded("Gacha") && !SceneManager::HasPendingRequests(); };
                self->actions->Enqueue(a);
            }
        }
    });
}

void MenuController::Update() {
    if (actions) actions->Update();
    UpdateShade();
    AppController* app = AppController::Existing();
    if (app && app->shouldShowGDPR) app->ShowGDPR();
}

void MenuController::UpdateShade() {
    static const char* const over[] = {"Shop", "Gacha", "DailyChallenge", "Buff"};
    bool covered = false;
    for (const char* name : over) covered = covered || SceneManager::IsLoaded(name);
    // Acts only when the covered state flips; otherwise each frame would start the fades afresh.
    if (covered == shaded) return;
    shaded = covered;
    float d = animationDuration;
    if (Image* s = shade.Get()) {
        s->GetObject().SetActive(true);
        WidgetTweens::Fade(*s, covered ? shadeAlpha : 0.f, d);
    }
    Object* welcome = welcomeText ? &welcomeText->GetObject() : nullptr;
    // These parts fade the opposite way to the shade: out when a popup covers the menu, back to 1
    // when the last one goes. Those without a CanvasGroup are left as they are.
    for (Object* o : {topBar ? &topBar->GetObject() : nullptr, title ? &title->GetObject() : nullptr, welcome})
        if (CanvasGroup* g = o ? o->Get<CanvasGroup>() : nullptr) WidgetTweens::Fade(*g, covered ? 0.f : 1.f, d);
}

void MenuController::UpdateGDPRUI() {
    if (!panelGDPR) return;
    MobileController* shell = MobileController::Shell();
    // Either consent lacking is enough. The panel also needs GDPR to apply and the consent screen
    // to be closed; without a shell it is hidden.
    bool missing = shell && (!shell->AnalyticsConsent() || !shell->AdsConsent());
    panelGDPR->GetObject().SetActive(missing && !GDPRController::Instance() && shell->IsGDPRApplicable);
}

// Polls frame by frame until the consent screen's instance is gone, since UpdateGDPRUI would keep
// the panel hidden while it exists.
void MenuController::UpdateGDPRUIWait() { StartRoutine(WaitForConsentScreen()); }

Routine MenuController::WaitForConsentScreen() {
    while (GDPRController::Instance()) co_await Wait::NextFrame();
    UpdateGDPRUI();
}

void MenuController::ShowGDPR() {
    if (AppController* app = AppController::Existing()) app->ShowGDPR();
}

void MenuController::ShowUserInterface() {
    navigating = false;
    SetMapMenu();
    Show();
}

void MenuController::SetMapMenu() {
    // Numbers count from 1: with four maps, n = 3 switches on maps[2] and the others off. For 0 or
    // a number beyond the list, the first map is switched on and the rest stay as they were.
    int n = menu::BackdropNumber(SecurePrefs::ReadString("user_map_scene_name"));
    if (n == 0 || static_cast<int>(maps.size()) < n) {
        if (!maps.empty() && maps[0]) maps[0]->SetActive(true);
        return;
    }
    for (int i = 0; i < static_cast<int>(maps.size()); i++)
        if (maps[i]) maps[i]->SetActive(i == n - 1);
}

void MenuController::RefreshTexts() {
    if (tagValue) tagValue->text = SecurePrefs::ReadString("player_name");
    int mode = SecurePrefs::ReadInt("user_game_mode");
    if (highScoreValue) {
        // Solo's best is stored as a float and rounded to the nearest whole, so 1234.6 becomes
        // 1235 before grouping. A mode other than 0, 1 or 2 leaves the text unchanged.
        if (mode == 1)
            highScoreValue->text = vorn::Localization::Say(
                "menu_best_solo",
                {{"score",
                  Grouped(static_cast<int64_t>(std::lround(SecurePrefs::ReadFloat("user_best_solo_score"))))}});
        else if (mode == 0)
            highScoreValue->text = vorn::Localization::Say(
                "menu_best_classic", {{"score", Grouped(SecurePrefs::ReadLong("user_best_classic_score"))}});
        else if (mode == 2) // Stay keeps its best with Classic's
            highScoreValue->text = vorn::Localization::Say(
                "menu_best_stay", {{"score", Grouped(SecurePrefs::ReadLong("user_best_classic_score"))}});
    }
    if (PanelExperience* panel = playerExperience.Get()) panel->UpdateUI(SecurePrefs::ReadLong("user_exp"));
}

void MenuController::Initialize() {
    if (bottomBar) {
        bottomBar->GetObject().SetActive(false);
        bottomBar->GetObject().SetActive(true);
    }
    RefreshTexts();
    // The refresh above runs on each call, the staging below just once: Off and Stage return the
    // resting values while moving the parts away, so a second pass would record the hidden state
    // as the original.
    if (isInitialized) return;
    if (AvatarView* p = preview.Get()) p->Stage();
    originalPositionTopBar = Off(topBar, {0, 1});
    originalPositionLeftBar = Off(leftBar, {-1, 0});
    originalPositionRightBar = Off(rightBar, {1, 0});
    originalPositionBottomBar = Off(bottomBar, {0, -1});
    if (title) {
        originalScaleTitle = Stage(title);
        title->SetRotationZ(0);
    }
    if (Text* w = welcomeText.Get()) originalColorWelcomeText = screen::SetToTransparent(*w);
    originalScalePlayerTag = Stage(playerTag);
    originalScalePlayButton = Stage(playButton);
    // Lifted three more screen heights beyond the place Off gave it, after the resting position
    // was recorded.
    if (topBar) topBar->SetAnchoredPosition(topBar->anchoredPosition + Vec2(0, 3 * screen::ScreenPixels().y));
    isInitialized = true;
}

// Builds one sequence with staggered start times, and input stays blocked until the bottom bar has
// landed. With d = 0.2 the title ends at 0.3 s, the play button starts at 0.45, and the bottom bar
// runs from 0.55 to 0.75.
float MenuController::Show() {
    float d = animationDuration;
    screen::BlockInput();
    Initialize();
    leaving = false;
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    if (title) {
        Object& o = title->GetObject();
        o.SetActive(true);
        s.Insert(0, Tweens::Scale(o, originalScaleTitle * 1.15f, d));
        s.Insert(d, Tweens::Scale(o, originalScaleTitle, 0.1f));
    }
    if (topBar) {
        Ref<MenuController> self(this);
        screen::MoveAnchored(s, d, *topBar, originalPositionTopBar, d).OnComplete([self] {
            if (AvatarView* p = self ? self->preview.Get() : nullptr) p->ShowPlayers();
        });
    } else if (AvatarView* p = preview.Get()) {
        p->ShowPlayers();
    }
    if (Text* w = welcomeText.Get()) screen::FadeIn(s, d + 0.05f, *w, originalColorWelcomeText.a, 0.5f * d);
    if (leftBar) screen::MoveAnchored(s, d + 0.05f, *leftBar, originalPositionLeftBar, d);
    if (rightBar) screen::MoveAnchored(s, d + 0.05f, *rightBar, originalPositionRightBar, d);
    if (playerTag) {
        playerTag->GetObject().SetActive(true);
        s.Insert(d + 0.15f, Tweens::Scale(playerTag->GetObject(), originalScalePlayerTag, d));
    }
    if (playButton) {
        playButton->GetObject().SetActive(true);
        s.Insert(d + 0.15f + 0.5f * d, Tweens::Scale(playButton->GetObject(), originalScalePlayButton, d));
    }
    // Input must be released on both paths: with no bottom bar a callback fires at 3d + 0.15, the
    // moment the bar would have landed.
    if (bottomBar)
        screen::MoveAnchored(s, d + 0.15f + d, *bottomBar, originalPositionBottomBar, d).OnComplete([] {
            screen::UnblockInput();
        });
    else
        s.InsertCallback(d + 0.15f + 2 * d, [] { screen::UnblockInput(); });
    UpdateGDPRUI();
    if (AppController* app = AppController::Existing(); app && app->shouldShowGDPR) app->ShowGDPR();
    // The time at which the play button finishes, 2.5d + 0.15: 0.65 s for d = 0.2. The bottom bar
    // ends half a d later.
    return d + 0.15f + 1.5f * d;
}

float MenuController::Hide() {
    float d = animationDuration;
    Vec2 screenSize = screen::ScreenPixels();
    // Each part is switched off only when its own tween completes, through a ref that is tested in
    // case the object has been destroyed.
    auto hideAfter = [](Tween& t, Object& o) {
        Ref<Object> r(&o);
        t.OnComplete([r] {
            if (r) r->SetActive(false);
        });
    };
    if (topBar)
        hideAfter(WidgetTweens::AnchorPos(*topBar, originalPositionTopBar + Vec2(0, screenSize.y), 4 * d),
                  topBar->GetObject());
    for (RectTransform* r : {title.Get(), playerTag.Get(), playButton.Get()})
        if (r) hideAfter(Tweens::Scale(r->GetObject(), 0.f, d), r->GetObject());
    if (Text* w = welcomeText.Get()) hideAfter(WidgetTweens::Fade(*w, 0, d), w->GetObject());
    if (leftBar)
        hideAfter(WidgetTweens::AnchorPos(*leftBar, originalPositionLeftBar - Vec2(screenSize.x, 0), 2 * d),
                  leftBar->GetObject());
    if (rightBar)
        hideAfter(WidgetTweens::AnchorPos(*rightBar, originalPositionRightBar + Vec2(screenSize.x, 0), 2 * d),
                  rightBar->GetObject());
    if (bottomBar)
        hideAfter(WidgetTweens::AnchorPos(*bottomBar, originalPositionBottomBar - Vec2(0, screenSize.y), 2 * d),
                  bottomBar->GetObject());
    if (AvatarView* p = preview.Get()) p->HidePlayers();
    // The length of the scale-outs and the welcome fade; the side and bottom bars take 2d and the
    // top bar 4d, so they are still moving when HideThen goes on.
    return d;
}

Routine MenuController::HideThen(std::function<void()> then) {
    Hide();
    co_await Wait::For(animationDuration);
    if (then) then();
}

void MenuController::Navigate(const std::string& scene, std::function<void(bool, Scene*)> loaded) {
    // The first request wins: further ones are dropped until ShowUserInterface runs again.
    if (leaving || navigating) return;
    navigating = true;
    screen::BlockInput();
    StartRoutine(HideThen([scene, loaded] {
        screen::UnblockInput();
        if (!SceneManager::CanLoad(scene)) {
            // The menu has already been animated away, so it must be brought back; this also
            // resets navigating.
            if (MenuController* menu = MenuController::Instance()) menu->ShowUserInterface();
            return;
        }
        AdditiveSceneManager::Instance().ShowScene(scene, loaded);
    }));
}

void MenuController::ShowEventReward(const std::string& id) {
    Navigate("EventReward", [id](bool success, Scene*) {
        if (EventRewardController* screen = EventRewardController::Instance(); success && screen) screen->Show(id);
    });
}

void MenuController::Shop() {
    if (AppController* app = AppController::Existing()) app->OpenShop();
}

void MenuController::LoadLoadingScene() {
    if (leaving) return;
    // Makes Navigate refuse as well, so no other screen opens while the loading scene is on its
    // way.
    leaving = true;
    StartRoutine(HideThen({}));
    screen::DimMusic();
    screen::CoverShow([] { SceneManager::Load("Loading", LoadMode::Additive); });
}

std::string MenuController::PlayerTagValue() const { return tagValue ? tagValue->text : std::string(); }

void MenuController::LoadGameScene() {
    std::string name = PlayerTagValue();
    // An empty or absent name field falls back on the name settled in OnEnable.
    if (name.empty()) name = playerName;
    SecurePrefs::SetString("player_name", name);
    Save();
    // Captures nothing, as this menu is itself unloaded at the end. Game is requested before
    // Loading and Menu are dropped, and not a second time if already loaded.
    screen::CoverShow([] {
        if (!SceneManager::IsLoaded("Game")) SceneManager::Load("Game", LoadMode::Additive);
        SceneManager::Unload("Loading");
        SceneManager::Unload("Menu");
    });
}

} // namespace bm
