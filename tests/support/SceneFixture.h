#pragma once
// A fresh engine for each test: empty scenes, clean clocks, a physics world
// of its own, an assets folder made of the texts the test gives.
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace bm::test {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        dir =
            std::filesystem::temp_directory_path() / ("bm-assets-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Scenes");
        Resources::SetRoot(dir);
        SceneManager::SetActive(&SceneManager::CreateEmpty("Test"));
    }
    void TearDown() override {
        Engine::Reset();
        Resources::SetRoot({});
        std::filesystem::remove_all(dir);
    }
    /// Writes assets/<path> and rebuilds the index.
    /// The game's own assets copied in, for a test that changes a few of them.
    void CopyGameAssets() {
        std::filesystem::copy(Resources::FindRoot(nullptr), dir,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    void WriteAsset(const std::string& path, const std::string& text) {
        auto file = dir / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        Resources::SetRoot(dir);
    }
    void Frames(int n, double step = 1.0 / 60) {
        for (int i = 0; i < n; i++) Engine::Frame(step);
    }
    PhysicsWorld physics; // made before the test's scenes, dropped after them
    std::filesystem::path dir;
};

} // namespace bm::test
