/*
 * Checks how links turn a path text into an asset, and which texts they refuse. Most tests work on
 * small YAML files written by the fixture, so an asset can be absent at first and appear later in
 * the same test. The last test instead points Resources at the game's real assets folder and
 * checks the settings found there.
 */
#include "FrameworkFixture.h"

#include "engine/device/UrlOpener.h"
#include "framework/contracts/SharedRecords.h"
#include "framework/util/Link.h"
#include "framework/util/SecurityUtil.h"

using namespace bm;

namespace {
class Links : public test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        TypeRegistry::Get().Add<ModuleConfig>("Framework.ModuleConfig");
        WriteAsset("Configs/Sound.yaml", "asset: Framework.ModuleConfig\nenableDebugLog: true\n");
    }
};
} // namespace

TEST_F(Links, NewAndEmptyLinks) {
    Link fresh;
    ModuleConfigLink typed;
    SceneLink scene;
    // A new link holds the text "null" as its path, and IsEmpty counts that text as empty.
    EXPECT_EQ(fresh.GetPath(), "null");
    EXPECT_TRUE(fresh.IsEmpty());
    EXPECT_FALSE(fresh.HasValue());
    EXPECT_FALSE(typed.HasValue());
    EXPECT_FALSE(scene.HasValue());
    EXPECT_EQ(fresh.ToString(), "null");
    EXPECT_EQ(typed.Value(), nullptr);

    // IsEmpty and HasValue are not opposites: this plain link answers true to both, while the
    // scene link says it has no value.
    Link empty("");
    SceneLink emptyScene("");
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.HasValue());
    EXPECT_FALSE(emptyScene.HasValue());
}

// ResourcesPath drops the extension, ToString keeps it but turns the slash into a hyphen, and a
// scene link's text is the bare scene name. As for hashes, multiplying by 31 and adding gives 2112
// for both "Aa" (65 * 31 + 97) and "BB" (66 * 31 + 66).
TEST_F(Links, PathsTextsAndEquality) {
    Link popup("Windows/Popup.asset");
    EXPECT_EQ(popup.ResourcesPath(), "Windows/Popup");
    EXPECT_EQ(popup.ToString(), "Windows-Popup.asset");
    EXPECT_EQ(SceneLink("Scenes/Main.scene").ToString(), "Main");
    EXPECT_TRUE(Link("Configs/Sound") == ModuleConfigLink("Configs/Sound")); // link classes do not matter
    EXPECT_FALSE(Link("Configs/Sound") == Link("Configs/Other"));
    // Equal hashes are not enough: these two texts share a 32-bit hash in some schemes; only the texts decide.
    EXPECT_FALSE(Link("Aa") == Link("BB"));
}

TEST_F(Links, LoadingLinksCacheFoundAssetsAndRetryMissingOnes) {
    auto link = Link::Create<ModuleConfigLink>("Configs/Sound.yaml");
    EXPECT_TRUE(link.HasValue());
    ModuleConfig* config = link.Value();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->enableDebugLog);
    EXPECT_EQ(link.Value(), config);

    auto missing = Link::Create<ModuleConfigLink>("Configs/Later");
    // For a loading link HasValue depends on the asset being there, not just on a path being set.
    EXPECT_FALSE(missing.HasValue());
    EXPECT_EQ(missing.Value(), nullptr);
    WriteAsset("Configs/Later.yaml", "asset: Framework.ModuleConfig\n");
    EXPECT_NE(missing.Value(), nullptr); // nothing was cached by the miss
}

TEST_F(Links, PathsThatLeaveTheResourcesRootNeverResolve) {
    // An absolute path, a climb from the start, a climb past the root after one step down,
    // backslashes as separators, and a drive letter. The fourth would still end inside the root,
    // yet it is refused as well.
    for (std::string bad :
         {"/etc/passwd", "../Configs/Sound", "Configs/../../Sound", "Configs\\..\\Sound", "C:/Configs/Sound"}) {
        auto link = Link::Create<ModuleConfigLink>(bad);
        EXPECT_EQ(link.ResourcesPath(), "") << bad;
        EXPECT_FALSE(link.HasValue()) << bad;
        EXPECT_EQ(link.Value(), nullptr) << bad;
    }
    EXPECT_TRUE(IsSafeResourcesPath("Sprites/Quests/watch_reward"));
    // Only a whole segment of two dots climbs; a name that merely begins with them is allowed.
    EXPECT_TRUE(IsSafeResourcesPath("Sprites/..hidden"));
}

TEST_F(Links, LinksReadAndWriteThePathMember) {
    ModuleConfigLink link;
    Codec<ModuleConfigLink>::Load(link, Node::ParseJson(R"({"Path":"Configs/Sound"})"), nullptr);
    EXPECT_EQ(link.GetPath(), "Configs/Sound");
    EXPECT_EQ(Codec<ModuleConfigLink>::Save(link).ToJson(), R"({"Path":"Configs/Sound"})");
    // Loading from an empty node puts the link back to its new state instead of keeping the old
    // path.
    Codec<ModuleConfigLink>::Load(link, Node(), nullptr);
    EXPECT_EQ(link.GetPath(), "null");
}

TEST_F(Links, TheShippedFrameworkSettingsLoad) {
    std::filesystem::path root = Resources::FindRoot(nullptr);
    ASSERT_FALSE(root.empty()) << "the game's assets were not found: set BRINDLE_ASSETS to the assets folder";
    // Replaces the fixture's root, so from here on assets come from the game's folder and the
    // Sound file written in SetUp is out of reach.
    Resources::SetRoot(root);
    EXPECT_EQ(BootConfig::Main().modulesManifest.GetPath(), "ModuleManifest");
    auto* token = Resources::Load<WebTokenConfig>(WebTokenConfig::Path);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->passPhrase.size(), 16u);
    // Counts the bytes after decoding; the Base64 text itself is longer.
    EXPECT_EQ(SecurityUtil::FromBase64(token->salt).size(), 13u);
    auto* offers = Resources::Load<OfferWallConfig>("Configs/OfferWallConfig");
    ASSERT_NE(offers, nullptr);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(offers->offers.empty());
    for (auto& o : offers->offers) {
        EXPECT_TRUE(IsWebAddress(o.storeUrl)) << o.id; // opened as one argument, web only
        EXPECT_TRUE(IsWebAddress(o.iconUrl)) << o.id;
    }
}
