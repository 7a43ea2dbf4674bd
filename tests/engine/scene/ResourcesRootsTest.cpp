// A folder laid over the assets root: its paths win, the root's others stay.
#include "engine/device/TempFolder.h"
#include "engine/scene/Resources.h"

#include <fstream>
#include <gtest/gtest.h>

namespace bm {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(ResourcesRoots, AFolderLaidOverTheRootAnswersForThePathsItHolds) {
    test::TempFolder base, own;
    Write(base / "Configs/Boot.yaml", "from: base\n");
    Write(base / "Configs/Shared.yaml", "from: base\n");
    Write(base / "Icons/Coin.png", "not a picture");
    Write(own / "Configs/Boot.yaml", "from: own\n");
    Write(own / "Icons/Coin.yaml", "from: own\n"); // same path, another kind
    Write(own / "Scenes/Host.yaml", "from: own\n");

    Resources::SetRoot(base.path);
    Resources::AddRoot(own.path);

    EXPECT_EQ(Resources::ReadText("Configs/Boot"), "from: own\n");
    EXPECT_EQ(Resources::ReadText("Configs/Shared"), "from: base\n");
    EXPECT_EQ(Resources::ReadText("Scenes/Host"), "from: own\n");
    // A path's files come from one folder: the picture of the root is gone.
    EXPECT_FALSE(Resources::File("Icons/Coin", ".png"));
    EXPECT_EQ(Resources::ReadText("Icons/Coin"), "from: own\n");
    EXPECT_EQ(Resources::Root(), base.path);

    // A new root forgets what was laid over the old one.
    Resources::SetRoot(base.path);
    EXPECT_EQ(Resources::ReadText("Configs/Boot"), "from: base\n");
    EXPECT_FALSE(Resources::Exists("Scenes/Host"));
    Resources::SetRoot({});
}

} // namespace
} // namespace bm
