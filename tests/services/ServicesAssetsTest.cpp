// The authored settings of the service modules load and hold what the game
// needs offline.
#include "../framework/FrameworkFixture.h"

#include "engine/widgets/WidgetTypes.h"
#include "services/ServicesTypes.h"
#include "services/ads/AdmobAdsManager.h"
#include "services/ads/AdsMediator.h"
#include "services/core/CoroutineManager.h"
#include "services/core/LocalizationManager.h"
#include "services/playfab/PlayfabAuthManager.h"
#include "services/rewards/RateUsManager.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

// Registers the service and widget types before a test loads an asset, so that the loader can make
// objects of them, and then points Resources at the assets folder it finds.
class ServicesAssets : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        RegisterServicesTypes();
        RegisterWidgetTypes();
        auto root = Resources::FindRoot(nullptr);
        // GTEST_SKIP returns from SetUp here, so SetRoot is reached only with a folder that was
        // found, and the test's body does not run at all.
        if (root.empty()) GTEST_SKIP() << "no assets folder";
        Resources::SetRoot(root);
    }
};

TEST_F(ServicesAssets, SettingsLoadAndSuitOfflineUse) {
    auto* texts = Resources::Load<LocalizationConfig>("Configs/Services/LocalizationConfig");
    ASSERT_NE(texts, nullptr);
    EXPECT_FALSE(texts->publishedGoogleSheetUrl.empty()); // empty would switch every text off
    auto* playfab = Resources::Load<PlayfabConfig>("Configs/Services/PlayfabConfig");
    ASSERT_NE(playfab, nullptr);
    EXPECT_FALSE(playfab->TitleId().empty());
    EXPECT_TRUE(playfab->secretKey.empty());
    EXPECT_NE(playfab->host.back(), '/');
    auto* mediator = Resources::Load<AdsMediatorConfig>("Configs/Services/AdsMediatorConfig");
    ASSERT_NE(mediator, nullptr);
    // An ASSERT, because the next check reads element 0 and must not run on an empty list.
    ASSERT_EQ(mediator->adManagers.size(), 1u);
    EXPECT_NE(mediator->adManagers[0].configLink.Value(), nullptr);
    for (const char* path : {"Configs/Services/PrivacyPolicyConfig", "Configs/Services/PlayfabConfigManagerConfig",
                             "Configs/Services/RateUsConfig", "Configs/Services/AdmobConfig"})
        EXPECT_NE(Resources::Load(path, typeid(Asset)), nullptr) << path;
    for (const char* path : {"Configs/Services/StandInRewarded", "Configs/Services/StandInInterstitial"}) {
        Object* ad = Resources::Template(path);
        ASSERT_NE(ad, nullptr) << path;
        EXPECT_NE(ad->FindChild("Panel/CloseAd"), nullptr);
        EXPECT_NE(ad->FindChild("Panel/Countdown"), nullptr);
    }
}

TEST_F(ServicesAssets, TheBuiltInSheetHasTheKeysTheModulesAsk) {
    LocalizationManager texts;
    auto sheet = Resources::ReadText("localization");
    ASSERT_TRUE(sheet);
    std::vector<std::string> rows;
    size_t start = 0;
    // Only text ended by a newline becomes a row: "a\nb\n" gives "a" and "b", while a last line
    // without its newline would be left out.
    for (size_t at; (at = sheet->find('\n', start)) != std::string::npos; start = at + 1)
        rows.push_back(sheet->substr(start, at - start));
    // The rows were split at '\n' alone, so a carriage return would stay at the end of a row's
    // last cell.
    EXPECT_EQ(sheet->find('\r'), std::string::npos);
    texts.Parse(rows);
    EXPECT_FALSE(log.Has("Cannot parse language"));
    texts.SetLanguage("English");
    // A text equal to its own key counts as missing.
    for (const char* key : {"generic_error", "#thanks", "#login", "#logout", "#link_account", "#unlink_account",
                            "#days", "#hours", "#minutes", "#seconds", "#ago", "#too_short"})
        EXPECT_NE(texts.GetText(key), key) << key;
    // The second argument has to land in the link tag: with "P" and "T" passed in, the text must
    // hold "<link=T>".
    EXPECT_NE(texts.GetText("privacy_consent", {Node("P"), Node("T")}).find("<link=T>"), std::string::npos);
}

TEST_F(ServicesAssets, LoadingAllOfATypeAnswersAtOnceAndKeepsOnlyThatType) {
    ResourcesManager resources;
    // The optionals tell a callback that never ran from one that ran with an empty list. Nothing
    // is pumped before the check, so both must have run by the time Done returns.
    std::optional<std::vector<RateUsConfig*>> found, none;
    resources.LoadAllAsync<RateUsConfig>("Configs/Services")->Done([&](const std::vector<RateUsConfig*>& v) {
        found = v;
    });
    resources.LoadAllAsync<RateUsConfig>("Configs/NoSuchFolder")->Done([&](const std::vector<RateUsConfig*>& v) {
        none = v;
    });
    ASSERT_TRUE(found && none);
    ASSERT_EQ(found->size(), 1u);
    // Compares pointers: loading by folder and by path must give the same object, not two copies.
    EXPECT_EQ((*found)[0], Resources::Load<RateUsConfig>("Configs/Services/RateUsConfig"));
    EXPECT_TRUE(none->empty());
}

} // namespace
} // namespace bm::test
