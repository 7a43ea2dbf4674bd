#include "app/GameHost.h"
#include "arena/Global.h"
#include "arena/catalogues/Cosmetics.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Selectable.h"
#include "foundation/app/CountedProgress.h"
#include "foundation/shell/ButtonEx.h"
#include "rewards/ProgressTracker.h"
#include "standin/BackendContent.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace bm;

// Every file under assets/ loads: templates build, scenes build, settings
// assets read, and nothing on the way logs an error.
TEST(Assets, EveryAssetLoadsWithoutAnError) {
    GameHost::RegisterTypes();
    Engine::Reset();
    Resources::SetRoot(Resources::FindRoot(nullptr));
    ASSERT_FALSE(Resources::Root().empty());
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level >= LogLevel::Error) errors.emplace_back(text);
    });
    Log::SetConsoleLevel(LogLevel::Exception);
    size_t checked = 0;
    for (const std::string& path : Resources::AllPaths()) {
        auto file = Resources::File(path, ".yaml");
        if (!file) continue;
        const Node* doc = Resources::Yaml(path);
        ASSERT_NE(doc, nullptr) << path;
        checked++;
        if (doc->Has("template")) {
            EXPECT_NE(Resources::Template(path), nullptr) << path;
        } else if (doc->Has("asset")) {
            EXPECT_NE(Resources::Load(path, typeid(Asset)), nullptr) << path;
        } else if (doc->Has("scene")) {
            // Scenes are checked for building only: their start-up runs with the game.
            std::string name = (*doc)["scene"].ToText();
            EXPECT_EQ(path, "Scenes/" + name) << "a scene is found by its name under Scenes/";
        }
    }
    Log::RemoveSink(sink);
    Log::SetConsoleLevel(LogLevel::Info);
    EXPECT_GT(checked, 10u);
    for (auto& e : errors) ADD_FAILURE() << e;
    Engine::Reset();
}

// Every button of the game's own screens answers a tap with the click and the
// squash, so each one is a ButtonEx: in every scene, template and mode. The
// rewards client's windows, the stand-in ads and the demos are not the game's.
TEST(Assets, EveryButtonOfTheGameIsOneThatAnswersATap) {
    GameHost::RegisterTypes();
    Engine::Reset();
    Resources::SetRoot(Resources::FindRoot(nullptr));
    const std::set<std::string> notTheGame = {"Scenes/Example", "Scenes/WidgetDemo", "Scenes/EngineDemo",
                                              "Scenes/CostumeSheet"};
    std::vector<std::string> plain;
    size_t seen = 0;
    auto check = [&](Object& root, const std::string& where) {
        std::vector<Button*> buttons;
        root.GetAllInChildren<Button>(buttons, true);
        for (Button* b : buttons) {
            seen++;
            if (!dynamic_cast<ButtonEx*>(b)) plain.push_back(where + ": " + b->Name());
        }
    };
    for (const std::string& path : Resources::AllPaths()) {
        if (!Resources::File(path, ".yaml") || notTheGame.count(path)) continue;
        const Node* doc = Resources::Yaml(path);
        ASSERT_NE(doc, nullptr) << path;
        if (doc->Has("scene")) {
            Scene scene((*doc)["scene"].ToText()); // built, never loaded: nothing of it runs
            SceneBuilder builder(scene, path);
            for (const Node& o : (*doc)["objects"].Items()) builder.Build(o, nullptr);
            builder.Finish();
            for (auto& root : scene.Roots()) check(*root, path);
        } else if (doc->Has("template") && (path.rfind("Templates/", 0) == 0 || path.rfind("GameModes/", 0) == 0)) {
            if (Object* t = Resources::Template(path)) check(*t, path);
        }
    }
    EXPECT_GT(seen, 50u);
    for (auto& p : plain) ADD_FAILURE() << p << " is a plain button";
    Engine::Reset();
}

// The reward banners show a face won by its id and the daily challenge's gift.
TEST(Assets, EveryFaceAndTheChallengeGiftHaveABannerPicture) {
    GameHost::RegisterTypes();
    Engine::Reset();
    Resources::SetRoot(Resources::FindRoot(nullptr));
    if (!Cosmetics::Initialized()) Cosmetics::Init();
    auto faces = Cosmetics::GetAllFaces();
    ASSERT_FALSE(faces.empty());
    for (const auto& face : faces) {
        Sprite* s = Resources::Load<Sprite>(std::string(Global::PathFaceSprite) + face->id);
        ASSERT_NE(s, nullptr) << face->id;
        EXPECT_NE(s->texture.Get(), nullptr) << face->id;
    }
    Sprite* gift = Resources::Load<Sprite>("DailyChallengeIcon/gift");
    ASSERT_NE(gift, nullptr);
    EXPECT_NE(gift->texture.Get(), nullptr);
    Engine::Reset();
}

// No reward waits behind an objective that nothing counts: every quest and
// achievement of the title data the back end serves, and of the settings the
// client starts from without one, is one the game advances.
TEST(Assets, EveryQuestAndAchievementOnOfferIsOneTheGameCounts) {
    GameHost::RegisterTypes();
    Engine::Reset();
    Resources::SetRoot(Resources::FindRoot(nullptr));
    ASSERT_FALSE(Resources::Root().empty());
    auto title = BackendContent(BackendContent::FindDefault()).TitleData();
    ASSERT_EQ(title.count("ProgressTrackerConfig"), 1u);
    ProgressTrackerConfig served;
    FromJson(served, title["ProgressTrackerConfig"]);
    auto* settings = Resources::Load<ProgressTrackerConfig>("Configs/Services/ProgressTrackerConfig");
    ASSERT_NE(settings, nullptr);

    auto counted = [](const auto& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    for (auto [source, config] : {std::pair{"title data", &served}, std::pair{"settings", settings}}) {
        EXPECT_FALSE(config->quests.empty() && config->achievements.empty()) << source;
        for (const auto& q : config->quests)
            EXPECT_TRUE(counted(counted_progress::Quests, q.id)) << source << ": quest " << q.id;
        for (const auto& a : config->achievements)
            EXPECT_TRUE(counted(counted_progress::Achievements, a.id)) << source << ": achievement " << a.id;
    }
    Engine::Reset();
}
