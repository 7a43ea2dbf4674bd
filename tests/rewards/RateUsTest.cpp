// The rate-us module over the game's own rate-us window: stars, not-now, the
// store page and the stored answer.
#include "WindowsFixture.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/UrlOpener.h"
#include "platform/BackendClient.h"
#include "services/ServicesTypes.h"
#include "services/rewards/RateUsManager.h"
#include "ui/stock/RateUsWindow.h"

#include <map>

using namespace bm;
using namespace bm::test;

namespace {

/// Records in memory, by record name.
class MemoryCache : public Module, public ISerializator {
public:
    // An absent record gives nullopt, not an empty string, so nothing stored can be told from
    // something stored. The lookup uses find because operator[] would insert an entry and make
    // Exists true afterwards.
    std::optional<std::string> ReadRecord(const TypeId& t) override {
        auto it = records.find(t.shortName);
        return it == records.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // A write replaces the record kept under the same short name, so two types with equal short
    // names would share one slot.
    void WriteRecord(const TypeId& t, const std::string& json, bool) override { records[t.shortName] = json; }
    bool Exists(const TypeId& t) override { return records.count(t.shortName) > 0; }
    void Delete(const TypeId& t) override { records.erase(t.shortName); }
    std::map<std::string, std::string> records;
};

class CoreWithCache : public TestCore {
public:
    // Not owned and null until the fixture's SetUp points it at its own cache; Serializator()
    // hands it out as it stands.
    ISerializator* cache = nullptr;
    ISerializator* Serializator() override { return cache; }
};

// The manager under test runs on app, a second core that shares the window manager of the base
// fixture but adds a record cache. The tests read the outcome from three places: the promise, the
// cached record and the recorded page openings.
class RateUs : public RewardsWindowsFixture {
protected:
    MemoryCache cache;
    CoreWithCache app;
    RateUsManager rateUs;
    const ModuleConfigLink config{"Configs/Services/RateUsConfig"};

    // The base SetUp has to run first, since it creates the window manager that app borrows.
    void SetUp() override {
        RewardsWindowsFixture::SetUp();
        RegisterServicesTypes();
        UrlOpener::SetRecording(true);
        UrlOpener::ClearRecorded();
        // The configured store host is a page of the back end.
        previousBackend = BackendClient::Main().Address();
        // The expected store link in the high-star case begins with this address. It is set before
        // the manager is configured and started.
        BackendClient::Main().SetAddress("http://127.0.0.1:9");
        // app has to be filled in before rateUs.SetUp receives it.
        app.cache = &cache;
        app.windows = manager;
        app.modules = {manager, &cache};
        rateUs.SetConfig(config);
        rateUs.SetUp(app);
        rateUs.Init();
        ModulesUp();
    }
    // The back end client is shared through Main(), so its former address is put back for the
    // tests that follow.
    void TearDown() override {
        UrlOpener::ClearRecorded();
        BackendClient::Main().SetAddress(previousBackend);
        RewardsWindowsFixture::TearDown();
    }
    // Win dereferences the manager's pointer without a check, so a missing window is turned into
    // an exception here instead of a null dereference.
    RateUsWindow& Window() {
        if (!manager->GetWindow<RateUsWindow>()) throw std::runtime_error("no rate-us window");
        return Win<RateUsWindow>();
    }
    // Returns the answer as it stands once the windows have settled: nullopt means the promise is
    // still open. The callback shares ownership of the slot because it may run long after this
    // call has returned, and asked keeps the slot so that a test can look again later.
    std::optional<bool> Ask() {
        auto answer = std::make_shared<std::optional<bool>>();
        rateUs.TryToRateUs()->Done([answer](bool v) { *answer = v; });
        Settle(*manager);
        asked.push_back(answer);
        return *answer;
    }
    std::vector<std::shared_ptr<std::optional<bool>>> asked;
    std::string previousBackend;
};

TEST_F(RateUs, TheTemplateHasLowAndHighStarsAndANotNowButton) {
    RateUsWindow& w = Window();
    EXPECT_EQ(w.nonRatingStars.size(), 3u);
    EXPECT_EQ(w.ratingStars.size(), 2u);
    for (auto& star : w.nonRatingStars) EXPECT_TRUE(star);
    for (auto& star : w.ratingStars) EXPECT_TRUE(star);
    EXPECT_TRUE(w.notDecidedButton);
}

TEST_F(RateUs, AnyStarCountsAsRatedAndOnlyTheHighOnesOpenTheStore) {
    struct Case {
        bool high;
        size_t pagesOpened;
    };
    // Both kinds of star answer true; the difference is the number of pages opened, none for a low
    // star and one for a high one.
    for (Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.high ? "high star" : "low star");
        // Without this the second pass would read the rating stored by the first and be answered
        // no at once.
        cache.records.clear();
        // A new manager for each pass, as one that has been rated does not ask again.
        RateUsManager fresh;
        fresh.SetConfig(config);
        fresh.SetUp(app);
        fresh.Init();
        UrlOpener::ClearRecorded();
        std::optional<bool> answer;
        fresh.TryToRateUs()->Done([&](bool v) { answer = v; });
        Settle(*manager);
        ASSERT_TRUE(Window().IsShown());
        EXPECT_FALSE(answer.has_value());
        Tap(*(c.high ? Window().ratingStars.back() : Window().nonRatingStars.front()));
        Settle(*manager);
        EXPECT_EQ(answer, true);
        EXPECT_FALSE(Window().IsShown());
        EXPECT_TRUE(fresh.State().wasGameRated);
        EXPECT_NE(cache.records["RateUsState"].find("true"), std::string::npos);
        auto opened = UrlOpener::Recorded();
        // An assertion that stops the test, so opened[0] is not read from an empty list.
        ASSERT_EQ(opened.size(), c.pagesOpened);
        if (c.high) { EXPECT_EQ(opened[0], "http://127.0.0.1:9/store/apps/details?id=" + DeviceInfo::ApplicationId()); }
        // Rated is final: the next ask answers no at once, with no window.
        std::optional<bool> again;
        fresh.TryToRateUs()->Done([&](bool v) { again = v; });
        Settle(*manager);
        EXPECT_EQ(again, false);
        EXPECT_FALSE(Window().IsShown());
        // Closes what the pass left open before the next one starts.
        manager->HideAll();
        Settle(*manager);
    }
}

// Two asks are left pending on one manager: not-now closes the window without settling the first,
// and the single star tapped during the second resolves both with true.
TEST_F(RateUs, NotNowLeavesTheAskOpenAndALaterRatingSettlesEveryAsk) {
    EXPECT_FALSE(Ask().has_value());
    Tap(*Window().notDecidedButton);
    Settle(*manager);
    EXPECT_FALSE(Window().IsShown());
    EXPECT_FALSE(rateUs.State().wasGameRated);
    EXPECT_FALSE(asked[0]->has_value());
    EXPECT_FALSE(Ask().has_value());
    Tap(*Window().nonRatingStars[1]);
    Settle(*manager);
    EXPECT_EQ(*asked[0], true);
    EXPECT_EQ(*asked[1], true);
    EXPECT_TRUE(manager->GetWindow<PopUpWindow>()->IsShown());
    EXPECT_EQ(manager->GetWindow<PopUpWindow>()->messageText->text, LocalizedText("#thanks"));
}

TEST_F(RateUs, AStoredRatingIsReadAtInit) {
    // The record has to be in place before Init, which is where the manager picks it up.
    cache.records["RateUsState"] = R"({"wasGameRated":true})";
    RateUsManager later;
    later.SetConfig(config);
    later.SetUp(app);
    later.Init();
    std::optional<bool> answer;
    later.TryToRateUs()->Done([&](bool v) { answer = v; });
    Settle(*manager);
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(Window().IsShown());
}

} // namespace
