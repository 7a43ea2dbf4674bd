/*
 * Carries the game through its start-up steps and turns later events into stored rewards and
 * banners. OnSecurePrefsInitialized adds the remote variables and connects MetaHooks; Start relies
 * on both when it grants the free looks, settles the map scene and login streak, and saves.
 * Level-ups, completed missions and watched ads become Banner values, which Enqueue wraps in
 * requests on one queue; Update drives that queue, and StartBanner plays a banner while it holds
 * the NoticeLane. Callable hooks may be unset, so each is tested before it is called.
 */
#include "foundation/app/AppController.h"
#include "foundation/util/Localization.h"

#include "engine/core/Clock.h"
#include "engine/device/DeviceInfo.h"
#include "engine/tween/Tween.h"
#include "foundation/analytics/Tracker.h"
#include "foundation/app/UserData.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/CloudPrefs.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "platform/DialogQueue.h"
#include "rewards/NoticeLane.h"

#include <algorithm>
#include <cctype>

namespace bm {

namespace {

constexpr int64_t TicksPerDay = 864'000'000'000;
constexpr int64_t TicksPerHour = 36'000'000'000;

void SaveAll() {
    if (auto* shell = MobileController::Shell()) shell->SaveProgress();
}

std::string Upper(std::string s) {
    // std::toupper is defined only for unsigned char values and EOF, hence the parameter type. It
    // works byte by byte, so a multi-byte UTF-8 letter is not treated as one letter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

LookKind KindOfLook(const std::string& id) {
    // A set hook has the last word; the prefixes serve only without it. rfind with position 0
    // matches at the start alone, so face_3 is a Face and my_face_3 is None.
    if (auto& f = MetaHooks::Get().lookKind) return f(id);
    if (id.rfind("cosmetic_", 0) == 0) return LookKind::Costume;
    if (id.rfind("circle_", 0) == 0) return LookKind::CircleColour;
    if (id.rfind("face_", 0) == 0) return LookKind::Face;
    return LookKind::None;
}

} // namespace

// ---- Boot step -------------------------------------------------------------

void AppController::OnSecurePrefsInitialized() {
    RemoteVars::Add("player_experience", "level_up_data", "200");
    RemoteVars::Add("player_speed", "base", 5.75f);
    RemoteVars::Add("player_speed", "level",
                    "1,0.95,0.9,0.85,0.8,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75,0.75");
    RemoteVars::Add("follower_speed", "base", 2.5f);
    RemoteVars::Add("game_time_classic", "time", 120.0f);
    RemoteVars::Add("game_time_solo", "time", 120.0f);
    RemoteVars::Add("total_player_classic", "total_player", 8);
    RemoteVars::Add("total_player_solo", "total_player", 1);
    RemoteVars::Add("ai_turn_rate", "scale", 1);
    RemoteVars::Add("player_camera", "zoom_distance", "10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27");
    RemoteVars::Add("player_spawn", "classic", 0);
    RemoteVars::Add("result_change_scene_type", "scene_type", 0);
    RemoteVars::Add("result_reward_type", "reward_type", 0);
    RemoteVars::Add("solo_reward", "exp_coin", "100,150,200");
    RemoteVars::Add("game_revive", "can_revive", 0);
    RemoteVars::Add("popup_buff", "is_enable", 0);
    // MigrateMapScene reads this entry back when it rewrites the stored scene, so both names here
    // have to match the ones used there.
    RemoteVars::Add("map_1", "scene_name", "Level1");
    RemoteVars::Add("result_classic", "type", 0);
    RemoteVars::Add("holiday2018", "is_active", 0);

    // Only a player with no experience yet gets the flag; one who has some and lacks it is left
    // without it.
    if (!SecurePrefs::ReadBool("is_using_new_level_up_data") && UserData::Experience() == 0)
        SecurePrefs::SetBool("is_using_new_level_up_data", true);

    // Screens open and close in sequences of tweens all the time: room for
    // them up front, and steps that hide a single slow frame.
    Tweens::Setup({.smoothDelta = true, .tweenCapacity = 1000, .sequenceCapacity = 35});

    // Every screen's texts come from the game's table, in the player's language.
    vorn::Localization::EnableGameTable();

    UserData::Initialize();
    MetaHooks::Connect();
    if (auto& init = MetaHooks::Get().initCatalogues) init();
    // The meta-game forwards every completion of the mission set here, once.
    MetaHooks::Get().missionCompleted.Subscribe(this, [this](const CompletedMission& m) { OnCompletedMission(m); });
}

void AppController::Update() { queue.Update(); }

void AppController::OpenShop() {
    // The coin counters open the shop; a build without one leaves the tap unanswered,
    // and a second tap before the first shop has come up, or while it goes, opens no second one.
    AdditiveSceneManager& stack = AdditiveSceneManager::Instance();
    if (!SceneManager::CanLoad("Shop") || stack.IsSceneLoaded("Shop")) return;
    stack.ShowScene("Shop");
}

std::optional<std::string> AppController::GetRankName(int level) const { return RankName(level); }

// ---- Start step ------------------------------------------------------------

void AppController::Start() {
    // Written on every start, so the free looks come back even if the store lacks them. The keys
    // join a family prefix and the full id, which itself begins with cosmetic_: id cosmetic_3 is
    // kept as user_cosmetic_cosmetic_3, the form OnCompletedMission writes too.
    for (int i = 1; i <= 5; i++) SecurePrefs::SetBool("user_cosmetic_cosmetic_" + std::to_string(i), true);
    for (int i : {17, 18, 22, 26, 28, 31, 41, 42, 43})
        SecurePrefs::SetBool("user_cosmetic_cosmetic_" + std::to_string(i), true);
    // A default is equipped only where nothing is stored, so the player's own choice survives
    // restarts.
    if (SecurePrefs::ReadString("user_equipped_cosmetic").empty())
        SecurePrefs::SetString("user_equipped_cosmetic", "cosmetic_1");
    for (int i = 1; i <= 9; i++) SecurePrefs::SetBool("user_circle_circle_" + std::to_string(i), true);
    if (SecurePrefs::ReadString("user_equipped_circle").empty())
        SecurePrefs::SetString("user_equipped_circle", "circle_1");
    SecurePrefs::SetBool("user_map_map_1", true);
    for (int i = 1; i <= 6; i++) SecurePrefs::SetBool("user_face_face_" + std::to_string(i), true);
    if (SecurePrefs::ReadString("user_equipped_face").empty()) SecurePrefs::SetString("user_equipped_face", "face_1");

    // This block runs once per store: the flag is set inside it, so later starts keep the streak
    // and bot counters.
    if (!SecurePrefs::ReadBool("is_old_user")) {
        SecurePrefs::SetBool("is_old_user", true);
        SecurePrefs::SetInt("hard_bot_count", 0);
        SecurePrefs::SetInt("win_streak", 0);
        SecurePrefs::SetInt("lose_streak", 0);
        SecurePrefs::SetBool("user_first_gacha", true);
    }

    // The default goes in before MigrateMapScene, so that a fresh store's Level1 is also swapped
    // for the remote scene name.
    if (SecurePrefs::ReadString("user_map_scene_name").empty()) SecurePrefs::SetString("user_map_scene_name", "Level1");
    MigrateMapScene();
    LoginStreak();
    SecurePrefs::AddInt("session_id", 1);

    if (auto& save = MetaHooks::Get().saveMissions) save();
    SaveAll();
    RegisterAnalyticsHooks();
}

void AppController::MigrateMapScene() {
    std::string scene = SecurePrefs::ReadString("user_map_scene_name");
    // Only the two Level1 names are replaced. Once another name is stored, later runs leave it
    // alone, including those that follow a remote update.
    if (scene == "Level1" || scene == "Level1_new")
        SecurePrefs::SetString("user_map_scene_name", RemoteVars::GetString("map_1", "scene_name"));
}

void AppController::OnRemoteVarsUpdated() { MigrateMapScene(); }

void AppController::LoginStreak() {
    auto& hooks = MetaHooks::Get();
    // user_last_login is moved on every start, user_last_valid_date only when a day is counted or
    // the streak restarts. With the valid date at Monday 12:00, a start on Tuesday at 11:00 has 23
    // hours elapsed and counts nothing; one at 13:00 has 25 hours, adds 1 to both streak missions
    // and moves the date to Tuesday 13:00.
    int64_t now = WallClock::UtcTicks();
    int64_t gap = now - SecurePrefs::ReadLong("user_last_login");
    int64_t elapsed = 0;
    bool restarted = false;
    // A gap of exactly two days still keeps the streak; anything longer starts it again from now.
    if (gap <= 2 * TicksPerDay) {
        // A clock set back would give a negative span; it is held at 0.
        elapsed = std::max<int64_t>(0, now - SecurePrefs::ReadLong("user_last_valid_date"));
    } else {
        SecurePrefs::SetLong("user_last_valid_date", now);
        restarted = true;
    }
    SecurePrefs::SetLong("user_total_login_in_ticks", elapsed);
    SecurePrefs::SetLong("user_last_login", now);
    int64_t days = SecurePrefs::ReadLong("user_total_login_in_ticks") / TicksPerDay;
    // One step is counted however many days have gone by: 50 hours elapsed make days 2 and still
    // add 1.
    if (days >= 1) {
        SecurePrefs::SetLong("user_last_valid_date", now);
        if (hooks.increment) {
            hooks.increment(Objective::Play2DaysConsecutively, 1);
            hooks.increment(Objective::Play7DaysConsecutively, 1);
        }
    } else if (restarted && hooks.setValue) {
        // Only missions still open fall back to 0; without an isCompleted hook both count as open.
        for (Objective objective : {Objective::Play2DaysConsecutively, Objective::Play7DaysConsecutively})
            if (!hooks.isCompleted || !hooks.isCompleted(objective)) hooks.setValue(objective, 0);
    }
    // A second start within the counted day changes neither streak mission.
}

void AppController::RegisterAnalyticsHooks() {
    int mode = SecurePrefs::ReadInt("user_game_mode");
    // Captured by value once, so gameMode keeps the mode stored at registration, while the other
    // fields are read anew for each payload.
    std::string gameMode = mode == 0 ? "classic" : mode == 1 ? "solo" : "-1";
    Tracker::OnPayloadBasicCreated().Subscribe(this, [gameMode](Payload& p) {
        p.Set("gameMode", gameMode);
        p.Set("cosmeticUsage", SecurePrefs::ReadString("user_equipped_cosmetic"));
        p.Set("coin", UserData::Coins());
        p.Set("level", UserData::Level());
        p.Set("gameOrder", SecurePrefs::ReadInt("session_id"));
    });
    Tracker::OnUserPropertiesUpdated().Subscribe(this, [](TextMap& props) {
        props.Set("user.level", std::to_string(UserData::Level()));
        props.Set("user.nameInGame", SecurePrefs::ReadString("player_name"));
        props.Set("user.coin", std::to_string(UserData::Coins()));
        props.Set("user.coinFromGame", std::to_string(SecurePrefs::ReadLong(TkCoinFromGame)));
        props.Set("user.coinFromSpin", std::to_string(SecurePrefs::ReadLong(TkCoinFromSpin)));
        props.Set("user.cosmeticUsage", SecurePrefs::ReadString("user_equipped_cosmetic"));
    });
}

// ---- Pause: reminders ------------------------------------------------------

std::vector<std::pair<int64_t, std::string>> AppController::Reminders(int64_t local, bool challengeRunning) {
    // Only the hour decides between today and tomorrow. At 09:30 both reminders fall today; at
    // 10:00 sharp the first moves to tomorrow and the second stays at 18:00 today; from 18:00 on
    // both are tomorrow's.
    CivilTime now = CivilTime::FromTicks(local);
    int64_t midnight = CivilTime{now.year, now.month, now.day, 0, 0, 0}.ToTicks();
    int64_t t10 = midnight + 10 * TicksPerHour + (now.hour < 10 ? 0 : TicksPerDay);
    int64_t t18 = midnight + 18 * TicksPerHour + (now.hour < 18 ? 0 : TicksPerDay);
    std::vector<std::pair<int64_t, std::string>> out;
    out.emplace_back(t10, "Today\u2019s challenge is up! Play now and win the holiday gift!");
    if (challengeRunning)
        out.emplace_back(t18, "You got few hours left to complete today\u2019s holiday challenge! Play now!");
    return out;
}

void AppController::OnApplicationPause(bool paused) {
    if (!paused) return;
    auto* shell = MobileController::Shell();
    if (!shell || !SecurePrefs::IsInitialized()) return;
    auto& status = MetaHooks::Get().holidayMissionStatus;
    ChallengeStatus s =
        status ? status() : static_cast<ChallengeStatus>(SecurePrefs::ReadInt("holiday_event_mission_status"));
    for (auto& [at, text] : Reminders(WallClock::LocalTicks(), s == ChallengeStatus::Running))
        shell->ScheduleNotification(at, DeviceInfo::ProductName(), text, 0, nullptr, "", -1);
}

// ---- Consent, rate-us, cloud ----------------------------------------------

void AppController::OnSDKInitialized() {
    if (auto& f = MetaHooks::Get().updateMenuConsent) f();
}

void AppController::ShowGDPR() {
    shouldShowGDPR = false;
    StartRoutine(WaitForConsentScreen());
}

Routine AppController::WaitForConsentScreen() {
    SceneManager::Load("GDPR", LoadMode::Additive);
    while (true) {
        // Looked up afresh each frame, because the hook may be set, or begin to answer true, only
        // once the scene is up. The routine has no time limit of its own.
        auto& show = MetaHooks::Get().showConsentIntro;
        if (show && show()) co_return;
        co_await Wait::NextFrame();
    }
}

void AppController::ShowRateUs(std::function<void(bool)> callback) {
    // A set rate_key ends the matter: no dialog, and the callback is not called. It is not called
    // without a shell either.
    if (SecurePrefs::ReadBool("rate_key")) return;
    auto* shell = MobileController::Shell();
    if (!shell) return;
    // The dialog's store link needs an application: ours, not an empty one.
    shell->ShowRateUs(
        DeviceInfo::ApplicationId(), vorn::Localization::Say("rate_title"), vorn::Localization::Say("rate_message"),
        vorn::Localization::Say("rate_now"), vorn::Localization::Say("rate_decline"),
        vorn::Localization::Say("rate_remind"),
        [callback] {
            // The first two outcomes store true and so stop later prompts; the third stores false
            // and the last leaves the key alone, so both let the question come again.
            SecurePrefs::SetBool("rate_key", true);
            if (callback) callback(true);
        },
        [callback] {
            SecurePrefs::SetBool("rate_key", true);
            if (callback) callback(true);
        },
        [callback] {
            SecurePrefs::SetBool("rate_key", false);
            if (callback) callback(false);
        },
        [callback] {
            if (callback) callback(false);
        });
}

void AppController::SaveToCloud() {
    if (!SecurePrefs::IsInitialized()) return;
    if (auto blob = SecurePrefs::Serialize()) CloudPrefs::SetBytes(CloudDataPrefsKey, *blob);
    if (CloudPrefs::Synchronize())
        DialogQueue::ShowAlert(vorn::Localization::Say("dialog_save"), vorn::Localization::Say("dialog_saved"),
                               {vorn::Localization::Say("dialog_ok")}, {});
    else
        DialogQueue::ShowAlert(vorn::Localization::Say("dialog_error"), vorn::Localization::Say("dialog_cloud_off"),
                               {vorn::Localization::Say("dialog_ok")}, {});
}

void AppController::LoadFromCloud() {
    if (!SecurePrefs::IsInitialized()) return;
    auto blob = CloudPrefs::GetBytes(CloudDataPrefsKey);
    if (!blob || blob->empty()) {
        DialogQueue::ShowAlert(vorn::Localization::Say("dialog_load"), vorn::Localization::Say("dialog_no_save"),
                               {vorn::Localization::Say("dialog_ok")}, {});
        return;
    }
    // Decode apart first: a blob that does not read leaves the store as it was.
    try {
        SecurePrefs::DeserializeToDictionary(*blob);
    } catch (const std::exception& e) {
        Log::Error(std::string("Error parsing save file: ") + e.what());
        return;
    }
    // Copied into the action, which may run after this method has returned and its blob is gone.
    Bytes data = *blob;
    Action apply = [data] {
        try {
            // The consent answers given here are read before Deserialize takes in the save and
            // written back after it, so a save cannot bring in other ones. Main is loaded last,
            // once the store is complete.
            bool analytics = SecurePrefs::ReadBool("gdpr_analytics");
            bool ads = SecurePrefs::ReadBool("gdpr_ads");
            SecurePrefs::Deserialize(data);
            SecurePrefs::SetBool("gdpr_analytics", analytics);
            SecurePrefs::SetBool("gdpr_ads", ads);
            SceneManager::Load("Main", LoadMode::Single);
        } catch (const std::exception& e) { Log::Error(std::string("Error parsing save file: ") + e.what()); }
    };
    DialogQueue::ShowAlert(vorn::Localization::Say("dialog_load"), vorn::Localization::Say("dialog_loaded"),
                           {vorn::Localization::Say("dialog_ok")}, {apply});
}

// ---- Banners ---------------------------------------------------------------

std::string AppController::GetVowelOrConsonant(const std::string& word) {
    // Spaces are dropped and letters lowered first, so a leading blank does not decide: Elite
    // gives an, Rookie gives a, and an empty word gives a. The first letter counts, not the sound.
    std::string w;
    for (char c : word)
        if (c != ' ') w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!w.empty() && std::string("aeiou").find(w[0]) != std::string::npos) return "an";
    return "a";
}

void AppController::Enqueue(Banner banner, bool marksNew) {
    auto request = std::make_shared<Request>();
    request->banner = std::move(banner);
    request->marksNew = marksNew;
    // The callbacks are stored in the request itself. Holding it by shared_ptr would make a cycle
    // that keeps it alive for good, so they hold it weakly.
    std::weak_ptr<Request> weak = request;
    // At its turn a banner waits, if need be, until no toast is showing and
    // no screen keeps the top of the screen for its heading.
    auto startWhenFree = [this, weak] {
        auto r = weak.lock();
        // start and update share this test, so a banner held back at its turn tries again on later
        // updates, and started stops it from beginning twice.
        if (!r || r->started || NoticeLane::Get().HeldByOther(this)) return;
        r->started = true;
        StartBanner(r);
    };
    request->start = startWhenFree;
    request->update = startWhenFree;
    request->completed = [weak] {
        // A request that no longer exists counts as complete, so it cannot hold up the queue.
        auto r = weak.lock();
        return !r || r->isComplete;
    };
    queue.Enqueue(request);
}

void AppController::StartBanner(const std::shared_ptr<Request>& request) {
    const Banner& b = request->banner;
    onBannerStarted.Raise(b);
    if (request->marksNew) {
        // The key has no separator: cosmetic_4 is kept as user_new_equippedcosmetic_4.
        SecurePrefs::SetBool("user_new_equipped" + b.id, true);
        SaveAll();
    }
    // The lane is the banner's until it has gone back up; the limit covers a
    // view that never reports the end of its motion.
    NoticeLane::Get().Take(*this, BannerSeconds + 2);
    Ref<AppController> self(this);
    // Owns the request until the view or the timer reports back, since isComplete is what marks
    // the banner as done for the queue. The controller is only reached if its Ref still holds.
    auto finished = [request, self] {
        request->isComplete = true;
        if (self) NoticeLane::Get().Release(*self);
    };
    if (bannerView) {
        bannerView(b, finished);
        return;
    }
    // No view: the banner still takes its time, so banners never overlap.
    StartRoutine([](double seconds, std::function<void()> done) -> Routine {
        // The lambda captures nothing because its temporary is gone once the statement ends, while
        // the coroutine still waits; the parameters are copied into the coroutine's frame and last
        // as long as it does.
        co_await Wait::For(seconds);
        done();
    }(BannerSeconds, finished));
}

void AppController::OnLevelUp(int level) {
    auto rank = RankName(level);
    if (level < 1 || !rank) return;
    Banner b;
    b.kind = Banner::Kind::LevelUp;
    // The article is chosen from RankName's text, while the rank shown comes from the table under
    // a key such as rank_3.
    b.text = Upper(
        vorn::Localization::Say("banner_rank", {{"article", GetVowelOrConsonant(*rank)},
                                                {"rank", vorn::Localization::Say("rank_" + std::to_string(level))}}));
    b.showIcon = true;
    // Levels count from 1, the index from 0: level 3 shows rank index 2.
    b.rankIndex = level - 1;
    Enqueue(b);
}

void AppController::QueueLook(const std::string& id, const std::string& title, bool mission, bool white) {
    Banner b;
    b.id = id;
    b.text = title;
    b.rawImageWhite = white;
    b.lookKind = KindOfLook(id);
    // Outside missions every kind of look gets Kind::Look; the look kind then decides between a
    // raw image, an icon path such as Faces/face_3, and text alone.
    switch (b.lookKind) {
    case LookKind::Costume:
        b.kind = mission ? Banner::Kind::MissionCostume : Banner::Kind::Look;
        b.showRawImage = true;
        break;
    case LookKind::CircleColour:
        b.kind = mission ? Banner::Kind::MissionCircle : Banner::Kind::Look;
        b.showRawImage = true;
        break;
    case LookKind::Face:
        b.kind = mission ? Banner::Kind::MissionExpression : Banner::Kind::Look;
        b.showIcon = true;
        b.iconPath = "Faces/" + id;
        break;
    case LookKind::None:
    default:
        // Nothing to preview: the banner shows its text alone.
        b.kind = mission ? Banner::Kind::MissionCostume : Banner::Kind::Look;
        break;
    }
    // mission doubles as marksNew, so looks won this way get the new mark when their banner
    // starts, not when it is queued.
    Enqueue(b, mission);
}

void AppController::QueueCustomPopup(const std::string& id, bool showRawImage, const std::string& title) {
    // The flag becomes rawImageWhite; whether a raw image is shown follows from the id's kind.
    QueueLook(id, title, false, showRawImage);
}

void AppController::QueueCustomPopup(const std::string& iconPath, const std::string& title) {
    Banner b;
    b.kind = Banner::Kind::Icon;
    b.text = Upper(title);
    b.iconPath = iconPath;
    b.showIcon = !iconPath.empty();
    Enqueue(b);
}

void AppController::OnCompletedMission(const CompletedMission& mission) {
    const std::string& id = mission.id;
    switch (mission.rewardType) {
    case MissionReward::Costume: {
        // A look already owned stops here, so a repeated completion brings no second save, log
        // entry or banner.
        if (SecurePrefs::ReadBool("user_cosmetic_" + id)) return;
        SecurePrefs::SetBool("user_cosmetic_" + id, true);
        // The catalogue reads faces and circles under their own families.
        LookKind kind = KindOfLook(id);
        if (kind == LookKind::CircleColour) SecurePrefs::SetBool("user_circle_" + id, true);
        if (kind == LookKind::Face) SecurePrefs::SetBool("user_face_" + id, true);
        // Saved before the log and the banner, so the reward does not depend on either.
        SaveAll();
        Tracker::Instance().Log("player.getCosmetic", {Tracker::PayloadBasic(), PayloadCosmetic(id, "mission")});
        std::string text = vorn::Localization::Say(kind == LookKind::CircleColour ? "banner_new_circle"
                                                   : kind == LookKind::Face       ? "banner_new_face"
                                                                                  : "banner_new_costume");
        QueueLook(id, text, true, true);
        return;
    }
    case MissionReward::Map: {
        SecurePrefs::SetBool("user_map_" + id, true);
        SaveAll();
        Banner b;
        b.kind = Banner::Kind::MissionMap;
        b.id = id;
        b.text = vorn::Localization::Say("banner_new_map");
        b.showIcon = true;
        b.iconPath = "MapsIcon/" + id;
        Enqueue(b, true);
        return;
    }
    case MissionReward::Giftbox: {
        Banner b;
        b.kind = Banner::Kind::ChallengeComplete;
        b.text = vorn::Localization::Say("banner_challenge");
        b.showIcon = true;
        b.iconPath = "DailyChallengeIcon/gift";
        Enqueue(b);
        return;
    }
    default:
        return;
    }
}

void AppController::IncrementWatchAdsMission() {
    auto& h = MetaHooks::Get();
    static constexpr Objective objectives[] = {Objective::WatchAds5,  Objective::WatchAds15,  Objective::WatchAds25,
                                               Objective::WatchAds50, Objective::WatchAds100, Objective::WatchAds150};
    std::optional<Objective> pick;
    MissionProgress best;
    for (Objective o : objectives) {
        // Skips finished missions, and all of them when there is no missionData hook; the counting
        // below still goes ahead.
        if (!h.missionData || (h.isCompleted && h.isCompleted(o))) continue;
        auto data = h.missionData(o);
        if (!data) continue;
        // The nearest goal is the smallest target among the open ones; on equal targets the first
        // stays.
        if (!pick || data->target < best.target) {
            pick = o;
            best = *data;
        }
    }
    // With every watch-ads mission done there is nothing left to count toward.
    if (pick) {
        std::string id = h.missionId ? h.missionId(*pick).value_or("") : "";
        // The banner is written before the increment below, hence the 1: with the 5-ad mission
        // done and 7 of 15 counted, it reads 8/15.
        std::string title = "MYSTERY SKIN <br> " + std::to_string(static_cast<int64_t>(best.value) + 1) + "/" +
                            std::to_string(static_cast<int64_t>(best.target)) + " AD WATCHED";
        QueueCustomPopup(id, false, title);
    }
    // Every listed mission advances together, the ones with larger targets as well, so they are
    // partly filled when their turn comes.
    if (h.increment)
        for (Objective o : objectives) h.increment(o, 1);
    if (h.saveMissions) h.saveMissions();
    SaveAll();
}

// ---- Payloads --------------------------------------------------------------

Payload AppController::PayloadCosmetic(const std::string& name, const std::string& source) {
    Payload p;
    p.Set("cosmeticName", name);
    p.Set("cosmeticSource", source);
    // Building a payload spends an order number, here and in the payloads below that call
    // AddOrder, so build one only for an event that is sent.
    p.Set("cosmeticOrder", Tracker::AddOrder("cosmeticOrder", 1));
    return p;
}

Payload AppController::PayloadEndGame(int32_t rewardCoin, int32_t rank, int32_t totalKill) {
    Payload p;
    p.Set("rewardCoin", rewardCoin);
    p.Set("rank", rank);
    p.Set("kill", totalKill);
    p.Set("endGameOrder", Tracker::AddOrder("endGameOrder", 1));
    return p;
}

Payload AppController::PayloadPlaytimeGame(float playtimeInAGame) {
    Payload p;
    p.Set("playtimeInAGame", playtimeInAGame);
    return p;
}

Payload AppController::PayloadBattle(bool win) {
    Payload p;
    // Both counters are reported but only the one for this outcome moves; the other is read as it
    // stands.
    p.Set("battleLoseOrder", win ? Tracker::GetOrder("battleLoseOrder") : Tracker::AddOrder("battleLoseOrder", 1));
    p.Set("battleWinOrder", win ? Tracker::AddOrder("battleWinOrder", 1) : Tracker::GetOrder("battleWinOrder"));
    return p;
}

Payload AppController::PayloadChangeCosmetic() {
    Payload p;
    p.Set("changeCosmeticOrder", Tracker::AddOrder("changeCosmeticOrder", 1));
    return p;
}

} // namespace bm
