// The match set-up of the game controller: the map, the mode flow, the
// avatars, the bots, the followers and the gift boxes, then the match's end.
#include "arena/GameController.h"
#include "arena/Global.h"
#include "arena/avatar/Looks.h"
#include "arena/avatar/Player.h"
#include "arena/bots/NPC.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/catalogues/Map.h"
#include "arena/crowd/LevelTable.h"
#include "arena/input/CameraController.h"
#include "arena/input/Steering.h"
#include "arena/map/LevelController.h"
#include "arena/missions/MissionSet.h"
#include "arena/props/ChestComponent.h"
#include "engine/core/Clock.h"
#include "engine/scene/Resources.h"
#include "foundation/analytics/Tracker.h"
#include "foundation/app/AppController.h"
#include "foundation/media/FadeController.h"
#include "foundation/media/MainController.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"

namespace bm {

void RegisterTouchControllerTarget(Object& avatar, Quat pov); // beside the touch controller

namespace {

// Exchanges the first occurrence only and returns the id unchanged when the text is absent, so an
// id without the costume prefix passes through as it stands.
std::string Replace(std::string id, const std::string& from, const std::string& to) {
    auto at = id.find(from);
    if (at != std::string::npos) id.replace(at, from.size(), to);
    return id;
}

// Without an initialized store these two give an empty text and 0. The set-up can still run on
// that: 0 is the Classic mode, and the empty texts go through the same default lookups as unknown
// ids.
std::string StoreString(const char* key) { return SecurePrefs::IsInitialized() ? SecurePrefs::ReadString(key) : ""; }
int StoreInt(const char* key) { return SecurePrefs::IsInitialized() ? SecurePrefs::ReadInt(key) : 0; }

void Save() {
    if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
}

Vec3 Ground(Vec3 p, float y) { return {p.x, y, p.z}; }

} // namespace

// The set-up is a routine because it waits over frames for the map, so Start returns before any
// avatar exists. Code that needs the finished match should wait for OnInitialized.
void GameController::Start() { StartRoutine(SetUp()); }

// Builds the match in an order that later steps rely on: the map gives the spawn places, the flow
// gives the counts and rules, the view is turned before anything is faced by it, and the avatars
// exist before followers are dealt to them. OnInitialized is raised at the very end, so a set-up
// that stops early for want of a mode flow never raises it.
Routine GameController::SetUp() {
    if (Tracker* tracker = Tracker::Existing()) tracker->Log("player.newGame", {Tracker::PayloadBasic()});
    // The match starts the music afresh and clear of the menu's muffle.
    if (MainController* main = MainController::Instance()) {
        main->StopBackgroundMusic();
        main->OriginalBackgroundMusic(false);
        main->PlayBackgroundMusic();
    }
    // The list and its set of handles are cleared together; a handle left in the set would make
    // AddToInstantiatedList refuse an object that the list no longer holds.
    allInstantiatedObjects.clear();
    allInstantiatedObjectSet.clear();

    // The stored map is accepted only when it names a map of the catalogue.
    std::string stored = StoreString(Global::UserMapSceneName);
    gameMap = Map::Initialized() ? Map::SceneOrDefault(stored) : (stored.empty() ? std::string("Level1") : stored);
    // A catalogue name is no proof that the scene can be loaded, hence this second fallback. The
    // next line stores the corrected name, so that the store agrees with the map being played.
    if (!SceneManager::CanLoad(gameMap)) gameMap = "Level1";
    if (gameMap != stored && SecurePrefs::IsInitialized()) SecurePrefs::SetString(Global::UserMapSceneName, gameMap);
    // Loaded additively, since a plain load would replace the scene this controller lives in. The
    // level's controller appears with the map, so the routine looks for it again each frame until
    // it is there.
    if (SceneManager::CanLoad(gameMap)) SceneManager::Load(gameMap, LoadMode::Additive);
    while (!LevelController::Instance()) co_await Wait::NextFrame();
    LevelController& level = *LevelController::Instance();

    // The raw number is kept in gameMode, and only the choice of template uses the cleaned one: a
    // stored 3 stays 3 but plays as Classic. Code that compares gameMode must expect such numbers.
    gameMode = static_cast<GameMode>(StoreInt(Global::UserGameMode));
    const GameMode played = PlayedMode(gameMode);
    const char* templatePath = played == GameMode::Solo   ? Global::PathGameModeSolo
                               : played == GameMode::Stay ? Global::PathGameModeStay
                                                          : Global::PathGameModeClassic;
    Object* flowObject = Resources::Instantiate(templatePath, &GetObject());
    flow = Ref<GameFlowController>(flowObject ? flowObject->Get<GameFlowController>() : nullptr);
    if (!flow) {
        Log::Error(std::string("The mode template ") + templatePath + " has no mode flow.");
        co_return;
    }
    GameFlowController& f = *flow;
    f.InitializeGame();
    // From here the flow drives the match: what it creates joins the clean-up list, and its start
    // and end events run StartGame and EndGame. The subscriptions follow InitializeGame, so
    // anything raised inside that call isn't heard here.
    f.OnInstantiatedGameObjectEvent.Subscribe(this, [this](Ref<Object> o) { AddToInstantiatedList(o.Get()); });
    f.OnGameStartedEvent.Subscribe(this, [this] { StartGame(); });
    f.OnGameEndedEvent.Subscribe(this, [this](int32_t place) { EndGame(place); });

    playerBaseSpeed = RemoteVars::GetFloat("player_speed", "base");
    playerLevelSpeed = ParseNumberList(RemoteVars::GetString("player_speed", "level"));
    // A mode of constant speed flattens the table to its first entry and keeps its length: 1, 1.2,
    // 1.5 becomes 1, 1, 1. An index by level that was valid before stays valid.
    if (f.IsSpeedConstant() && !playerLevelSpeed.empty())
        playerLevelSpeed.assign(playerLevelSpeed.size(), playerLevelSpeed[0]);
    followerBaseSpeed = RemoteVars::GetFloat("follower_speed", "base");
    const int totalPlayers = f.TotalPlayers();
    allPlayers.clear();
    // A negative count cast straight to size_t would become a huge number and make the reserve
    // fail, so it is raised to 0 first.
    allPlayers.reserve(static_cast<size_t>(std::max(0, totalPlayers)));

    if (f.IsRandomizePOV()) {
        RandomizePOV();
        // The sun turns by the same yaw as the view, so light and shadows fall at the same angle
        // on the screen in all four views. Its pitch and roll stay as authored.
        if (Object* light = directionalLight.Get()) {
            Vec3 e = light->GetTransform().EulerAngles();
            light->GetTransform().SetEulerAngles({e.x, e.y + ToEulerDegrees(pov).y, e.z});
        }
    }
    level.InitializeLevel(f.TotalFollowers());
    // These are copies, taken after InitializeLevel has run. Used places are struck from them
    // below while the level's own lists stay whole.
    auto circles = level.playersSpawnerPosition;
    auto areas = level.followersSpawnerPosition;
    auto chests = level.chestsSpawnerPosition;
    // These are the shared dice that deal a match, so the order and number of draws decide what a
    // seed gives. Adding, dropping or moving a draw changes everything dealt after it.
    Random& random = Random::Shared();

    // Gift boxes, each in a circle of its own.
    for (int i = 0; i < 5; i++) {
        if (i >= static_cast<int>(chests.size()) || chestTemplate.empty()) continue;
        size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(chests.size())));
        Object* box = Resources::Instantiate(chestTemplate, nullptr, GetObject().GetScene());
        if (!box) break;
        auto [ux, uy] = random.InsideUnitCircle();
        box->GetTransform().SetPosition(chests[k].center + Vec3(chests[k].radius * ux, 0.035f, chests[k].radius * uy));
        box->GetTransform().SetRotation(Quat(1, 0, 0, 0));
        box->GetTransform().SetLocalScale(Vec3(2));
        box->SetActive(true);
        AddToInstantiatedList(box);
        chests.erase(chests.begin() + static_cast<std::ptrdiff_t>(k));
        if (auto* chest = box->Get<ChestComponent>())
            chest->OnCollideWithPlayerEvent.Subscribe(this, [this] { OnPlayerCollideWithChest(); });
        allChests.emplace_back(box);
    }

    // Where the avatars stand.
    std::vector<Vec3> points;
    // There are three ways to stand: each avatar in a circle of its own, all of them around the
    // rim of one circle, or, when neither applies, again a circle each. A circle is struck out
    // once used, so centres repeat only when the circles run out.
    if (f.SpawnSeparately()) {
        auto pool = circles;
        for (int i = 0; i < totalPlayers && !pool.empty(); i++) {
            size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())));
            points.push_back(pool[k].center);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
        }
    } else if (f.SpawnInCircle() && !circles.empty()) {
        const PlayerSpawnerPosition& s =
            circles[static_cast<size_t>(random.Range(0, static_cast<int>(circles.size())))];
        // Avatars are spaced evenly by angle: with four of them the step is a quarter turn, so the
        // first stands at +z, the second at +x, the third at -z and the fourth at -x. The max
        // keeps the division away from zero.
        const float step = glm::two_pi<float>() / static_cast<float>(std::max(1, totalPlayers));
        for (int j = 0; j < totalPlayers; j++)
            points.push_back(s.center + Vec3(s.radius * std::sin(j * step), 0, s.radius * std::cos(j * step)));
    } else {
        for (int i = 0; i < totalPlayers && !circles.empty(); i++) {
            size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(circles.size())));
            points.push_back(circles[k].center);
            circles.erase(circles.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    while (static_cast<int>(points.size()) < totalPlayers) points.push_back(points.empty() ? Vec3(0) : points.back());
    // By now the points have been topped up to the number of avatars by repeating the last one, or
    // the origin if there was none. Three circles for five avatars put the last three on the same
    // point.
    size_t nextPoint = 0;
    // Gives out the points in order, one per call, and keeps the height the avatar has from its
    // template. The physics body is teleported along with the transform, so the two don't disagree
    // about where the avatar is.
    auto place = [&](Player& p) {
        Vec3 at = points[std::min(nextPoint++, points.size() - 1)];
        Vec3 here = p.GetTransform().Position();
        p.GetTransform().SetPosition(Ground(at, here.y));
        if (Rigidbody* body = p.Body()) body->Teleport(p.GetTransform().Position());
    };

    // A stored look that the catalogue lacks is worn as the default one.
    CurrentPlayerSkinId = Cosmetics::CostumeOrDefault(StoreString(Global::UserEquippedCosmetic));
    CurrentPlayerColorId = Cosmetics::CircleOrDefault(StoreString(Global::UserEquippedCircle));
    const std::string face = Cosmetics::FaceOrDefault(StoreString(Global::UserEquippedFace));

    // The human comes before the bots and so takes the first point and, when spawned, index 0 of
    // allPlayers, which also earns the first follower in SpawnFollowers. A hair colour of -1
    // leaves the hair as its template has it.
    if (Player* human =
            SpawnPlayer(false, "1", Replace(CurrentPlayerSkinId, Global::PrefixCosmetic, Global::PrefixHead), -1,
                        Replace(CurrentPlayerSkinId, Global::PrefixCosmetic, Global::PrefixBody), face)) {
        place(*human);
        InitializePlayer(*human, false, Difficulty::Null);
        human->DisableAllFunctionality();
        std::string name = StoreString(Global::PlayerName);
        human->SetPlayerName(name.empty() ? "Player" : name);
        human->SetSpriteRadius(Cosmetics::GetCircleColor(CurrentPlayerColorId),
                               Cosmetics::GetCircleOpacityColor(CurrentPlayerColorId), totalPlayers);
        human->SetRankColor(Color::White());
        allPlayers.emplace_back(human);
        player = Ref<Player>(human);
    }

    if (totalPlayers >= 2) {
        int h = 0;
        if (SecurePrefs::IsInitialized()) {
            // The update returns the new count of hard bots and says which streak it has used up.
            // That streak is put back to 0, so it can't move the count again next match, and the
            // result is saved before play begins.
            HardBotCount count =
                UpdateHardBots(SecurePrefs::ReadInt(Global::WinStreak), SecurePrefs::ReadInt(Global::LoseStreak),
                               SecurePrefs::ReadInt(Global::TotalHardBot));
            if (count.resetWinStreak) SecurePrefs::SetInt(Global::WinStreak, 0);
            if (count.resetLoseStreak) SecurePrefs::SetInt(Global::LoseStreak, 0);
            SecurePrefs::SetInt(Global::TotalHardBot, count.hard);
            h = count.hard;
            Save();
        }
        auto costumes = Cosmetics::GetAllCosmetics();
        auto faces = Cosmetics::GetAllFaces();
        auto circlePool = Cosmetics::GetAllCircles();
        // The human's circle leaves the pool, and each bot's circle leaves it when drawn, so
        // circles stay distinct until the pool is empty; after that bots get "circle_1". Costumes
        // and faces are not struck out and may repeat.
        std::erase_if(circlePool, [&](auto& c) { return c->id == CurrentPlayerColorId; });
        for (int i = 0; i < totalPlayers - 1; i++) {
            std::string costume =
                costumes.empty()
                    ? "cosmetic_1"
                    : costumes[static_cast<size_t>(random.Range(0, static_cast<int>(costumes.size())))]->id;
            std::string botFace = faces.empty()
                                      ? "face_1"
                                      : faces[static_cast<size_t>(random.Range(0, static_cast<int>(faces.size())))]->id;
            Player* bot = SpawnPlayer(true, "1", Replace(costume, Global::PrefixCosmetic, Global::PrefixHead), -1,
                                      Replace(costume, Global::PrefixCosmetic, Global::PrefixBody), botFace);
            // SpawnPlayer destroys what it had made before it returns null, so there is nothing to
            // tidy up here. The match goes on with fewer avatars than the flow's total.
            if (!bot) break;
            place(*bot);
            InitializePlayer(*bot, true, DrawBotDifficulty(i, h, random));
            bot->DisableAllFunctionality();
            // A drawn name is struck from the controller's list, so no entry is given out twice.
            // Once the list is empty, further bots keep the name they were spawned with.
            if (!allBotNames.empty()) {
                size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(allBotNames.size())));
                bot->SetPlayerName(allBotNames[k]);
                allBotNames.erase(allBotNames.begin() + static_cast<std::ptrdiff_t>(k));
            }
            std::string circle = "circle_1";
            if (!circlePool.empty()) {
                size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(circlePool.size())));
                circle = circlePool[k]->id;
                circlePool.erase(circlePool.begin() + static_cast<std::ptrdiff_t>(k));
            }
            // The last argument differs for every avatar: with four, the human has 4 and the bots
            // have 3, 2 and 1.
            bot->SetSpriteRadius(Cosmetics::GetCircleColor(circle), Cosmetics::GetCircleOpacityColor(circle),
                                 totalPlayers - 1 - i);
            bot->SetRankColor(Cosmetics::GetCircleColor(circle));
            allPlayers.emplace_back(bot);
        }
    }

    // The flow receives a pointer to the member list itself, not a copy, so later changes to
    // allPlayers show through it. At this point the list is full and no followers have been
    // spawned yet.
    f.InitializeAfterPlayerSpawned(player.Get(), &allPlayers);
    SpawnFollowers(areas, f.StartsWithFollower(), f.TotalFollowers(), "1", "1", 0, "1", "face_default");
    // The fade lifts only after everything stands in its place, so the player doesn't see the
    // match being put together.
    FadeController::Hide();
    Save();
    OnInitialized.Raise();
}

void GameController::RandomizePOV() {
    // The upper bound is exclusive, so the draw is 1 to 4 and the yaw is 0, 90, 180 or 270
    // degrees.
    int i = Random::Shared().Range(1, 5);
    pov = EulerDegrees({0, 90.f * static_cast<float>(i - 1), 0});
}

// Builds an avatar from separate templates. The avatar and its body are required, and if either is
// missing both are destroyed and null is returned; hair and clothes may be missing. SetUp has to
// fill playerLevelSpeed and pov first, because both are applied here.
Player* GameController::SpawnPlayer(bool isBot, const std::string& bodyMeshId, const std::string& hairMeshId,
                                    int hairColorIndex, const std::string& clotheMeshId, const std::string& faceId) {
    if (playerTemplate.empty()) playerTemplate = Global::PathPlayer;
    // Filled by the first call that finds it empty and kept from then on, so later calls use the
    // same body template whatever id they pass. SetUp passes "1" for every avatar.
    if (playerMeshTemplate.empty()) playerMeshTemplate = Global::PathPlayerMesh + bodyMeshId;
    Scene* scene = GetObject().GetScene();
    Object* avatar = Resources::Instantiate(playerTemplate, nullptr, scene);
    Player* p = avatar ? avatar->Get<Player>() : nullptr;
    Object* body = p ? Resources::Instantiate(playerMeshTemplate, nullptr, scene) : nullptr;
    if (!p || !body) {
        if (avatar) Object::Destroy(*avatar);
        if (body) Object::Destroy(*body);
        return nullptr;
    }
    ApplySpeeds(p->levelUpData, playerLevelSpeed, false);
    if (auto* faces = body->GetInChildren<PlayerFaceUpdater>(true)) faces->UpdateFace(faceId);
    Object* hair = Resources::Instantiate(Global::PathHairPlayerMesh + hairMeshId, nullptr, scene);
    if (hair) {
        hair->name = Global::HairObjectName;
        if (hairColorIndex != -1) SetHairColour(*hair, hairColorIndex);
    }
    Object* clothe = Resources::Instantiate(Global::PathClothePlayerMesh + clotheMeshId, nullptr, scene);
    p->SetBodyPartsID(bodyMeshId, hairMeshId, clotheMeshId);
    p->SetPlayerMesh(*body, clothe, hair);
    p->SetBot(isBot);
    p->RotateMesh(pov, true);
    p->ForceUpdateArrowDirection();
    AddToInstantiatedList(avatar);
    return p;
}

// Decides who steers: a bot gets an NPC component and a place with the manager, the human gets the
// camera and the touch controls. The difficulty matters to bots alone and is set before the
// manager is told of the NPC.
void GameController::InitializePlayer(Player& avatar, bool isBot, Difficulty difficulty) {
    if (isBot) {
        NPC* npc = avatar.GetObject().Add<NPC>();
        npc->difficulty = difficulty;
        if (NPCManager* manager = NPCManager::Instance()) manager->AddNPC(*npc);
        return;
    }
    if (CameraController* cam = CameraController::Instance()) cam->SetTarget(avatar.GetObject(), pov);
    RegisterTouchControllerTarget(avatar.GetObject(), pov);
}

// Deals followers at random over the areas until maxCount is reached or all areas are full, so
// there may be fewer than asked for: two empty areas with room for 10 each yield 20 even when 30
// are wanted. The areas come by value because their counters and the list itself are used up here.
void GameController::SpawnFollowers(std::vector<FollowersSpawnerPosition> areas, bool playerStartsWithFollower,
                                    int maxCount, const std::string& bodyMeshId, const std::string& hairMeshId,
                                    int hairColorIndex, const std::string& clotheMeshId, const std::string& faceId) {
    Scene* scene = GetObject().GetScene();
    allFollowers.clear();
    allFollowers.reserve(static_cast<size_t>(std::max(0, maxCount)));
    Random& random = Random::Shared();
    // Turns the bodies half a turn from the view's yaw: a view at 90 degrees gives -90.
    const float bodyYaw = ToEulerDegrees(pov).y - 180;
    for (int i = 0; i < maxCount && !areas.empty(); i++) {
        Object* root = Resources::Instantiate(Global::PathFollower, nullptr, scene);
        FollowerComponent* f = root ? root->Get<FollowerComponent>() : nullptr;
        // A template without a follower would fail the same way on each pass, so the whole
        // spawning stops. Followers made earlier stay in the lists.
        if (!f) {
            if (root) Object::Destroy(*root);
            Log::Error("The follower template is missing or has no follower.");
            return;
        }
        Object* body = Resources::Instantiate(Global::PathFollowerMesh + bodyMeshId, nullptr, scene);
        Object* hair = nullptr;
        Object* clothe = nullptr;
        if (body) {
            body->SetParent(root, true);
            // The body must be the follower's first child: the formation turns it.
            body->SetSiblingIndex(0);
            body->GetTransform().SetLocalPosition(Vec3(0));
            body->GetTransform().SetLocalScale(Vec3(1));
            for (size_t c = 0; c < body->ChildCount(); c++) body->Child(c).GetTransform().SetLocalScale(Vec3(1));
            if (auto* faces = body->GetInChildren<PlayerFaceUpdater>(true)) faces->UpdateFace(faceId);
            hair = Resources::Instantiate(Global::PathHairFollowerMesh + hairMeshId, body);
            if (hair) {
                hair->name = Global::HairObjectName;
                hair->GetTransform().SetLocalPosition(Vec3(0));
                hair->GetTransform().SetLocalScale(Vec3(1));
                SetHairColour(*hair, hairColorIndex);
            }
            clothe = Resources::Instantiate(Global::PathClotheFollowerMesh + clotheMeshId, body);
            if (clothe) {
                clothe->name = Global::ClotheObjectName;
                clothe->GetTransform().SetLocalPosition(Vec3(0));
                clothe->GetTransform().SetLocalScale(Vec3(1));
            }
        }
        size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(areas.size())));
        // This refers into the list, so both coordinates must be drawn before the erase below,
        // after which it no longer points at the chosen area. An area with a limit of 3 drops out
        // on its third follower.
        FollowersSpawnerPosition& a = areas[k];
        float x = random.Range(a.center.x - a.width / 2, a.center.x + a.width / 2);
        float z = random.Range(a.center.z - a.height / 2, a.center.z + a.height / 2);
        if (++a.currentFollowersCount >= a.maxFollowersCount)
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
        root->SetActive(true);
        root->GetTransform().SetPosition({x, 0, z});
        if (Rigidbody* rb = f->rb.Get()) rb->Teleport({x, 0, z});
        f->seed = random.Range(0.5f, 1.f);
        if (auto* parts = root->Get<FollowerBodyParts>()) {
            parts->SetHair(hairMeshId, hair);
            parts->SetClothe(clotheMeshId, clothe);
        }
        // The first followers go to the avatars, one each by index: with four avatars, followers 0
        // to 3 get leaders and the rest stay where they were dropped. A led follower has already
        // used up a place in its area before it moves to its leader.
        if (playerStartsWithFollower && i < static_cast<int>(allPlayers.size())) {
            if (Player* leader = allPlayers[static_cast<size_t>(i)].Get()) {
                leader->AddFollower(*f, false);
                auto [ux, uy] = random.InsideUnitCircle();
                float r = leader->CurrentRadius();
                Vec3 at = leader->GetTransform().Position() + Vec3(ux * r, 0, uy * r);
                at.y = 0;
                root->GetTransform().SetPosition(at);
                // The follower sets off toward its leader at the base speed. A kinematic body
                // isn't moved by collisions and a trigger doesn't block, so both flags come off
                // for it to act as a solid member of the crowd.
                if (Rigidbody* rb = f->rb.Get()) {
                    rb->Teleport(at);
                    rb->SetVelocity(SafeNormalize(leader->GetTransform().Position() - at) * followerBaseSpeed);
                    rb->isKinematic = false;
                }
                if (Collider* c = f->col.Get()) c->isTrigger = false;
                f->SetLeader(leader);
            }
        }
        AddToInstantiatedList(root);
        allFollowers.emplace_back(f);
        // Only the yaw is replaced, and it is a world angle, so it is set after the body has its
        // parent and the follower its final place.
        if (body) {
            Vec3 e = body->GetTransform().EulerAngles();
            body->GetTransform().SetEulerAngles({e.x, bodyYaw, e.z});
        }
    }
}

// The flag is raised before the bots are set up, so code run by Setup already sees a started
// match.
void GameController::StartGame() {
    gameStarted = true;
    if (NPCManager* manager = NPCManager::Instance()) manager->Setup();
}

// Counts a first place toward the rating prompt. The test uses the stored mode, so an unknown
// number counts as Classic does. On the tenth such win the counter returns to 0 and the prompt is
// shown, and ten more are needed for the next.
void GameController::EndGame(int playerFinishPos) {
    gameEnded = true;
    if (playerFinishPos == 1 && gameMode != GameMode::Solo && SecurePrefs::IsInitialized()) {
        int n = SecurePrefs::AddInt(Global::RateTotalWin, 1);
        if (n >= 10) {
            SecurePrefs::SetInt(Global::RateTotalWin, 0);
            SecurePrefs::SetBool(Global::RateNotFirstTime, true);
            AppController::Instance().ShowRateUs();
        }
    }
    Save();
    // The flow receives the clean-up list at this point, so an object added to the controller's
    // list later has to reach the flow some other way.
    if (GameFlowController* f = flow.Get()) f->SetAllInstantiatedObject(allInstantiatedObjects);
    if (MissionSet* set = MissionSet::Current()) {
        set->ResetMissions();
        MissionSet::Save();
    }
}

// Touching one box hides all of them, the touched one included. They are switched off, not
// destroyed, and stay on the clean-up list; a box that is already gone is skipped.
void GameController::OnPlayerCollideWithChest() {
    for (auto& chest : allChests)
        if (Object* o = chest.Get()) o->SetActive(false);
    shouldShowChest = true;
}

} // namespace bm
