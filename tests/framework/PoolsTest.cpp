/*
 * Checks the order in which pools make, hand out, take back and dispose of items. Item and the
 * factory write to the shared `steps` list, which makes the order of hooks and events visible. The
 * same last-in, first-out rule is checked for shared items and for components, whose objects are
 * also switched on and off. The final test covers a leaderboard row that is disposed while its
 * picture is still loading.
 */
#include "FrameworkFixture.h"

#include "framework/contracts/ServiceModules.h"

using namespace bm;
using namespace bm::pools;

namespace {
std::vector<std::string> steps;

struct Item : BasePooled {
    int serial = 0;
    void Dispose() override { steps.push_back("dispose " + std::to_string(serial)); }

protected:
    void OnTakenFromPool() override { steps.push_back("taken " + std::to_string(serial)); }
    void OnReturnedToPool() override { steps.push_back("returned " + std::to_string(serial)); }
};

struct Effect : Component {};

class Pools : public test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        steps.clear();
    }
    // The factory uses `made`, which is declared after the pool, so it must not run while the
    // fixture is being built. It runs only when a test takes an item.
    SimplePool<Item> pool{[this] {
        auto i = std::make_shared<Item>();
        i->serial = ++made;
        steps.push_back("made " + std::to_string(i->serial));
        return i;
    }};
    int made = 0;
};
} // namespace

TEST_F(Pools, ANewItemPassesThroughTheReturnBeforeItsFirstTake) {
    // The handler also hears of items that have never been handed out, because a new one goes
    // through the return path first. The event comes before the item's own hook.
    pool.OnItemReturnedToPool.Subscribe([](Item& i) { steps.push_back("event " + std::to_string(i.serial)); });
    auto a = pool.Take();
    EXPECT_EQ(steps, (std::vector<std::string>{"made 1", "event 1", "returned 1", "taken 1"}));
    EXPECT_TRUE(a->Active());
}

TEST_F(Pools, TheLastReturnedIsHandedOutNext) {
    auto a = pool.Take();
    auto b = pool.Take();
    a->ReturnToPool();
    EXPECT_EQ(pool.Take(), a);
    // Active items are kept in the order they were taken: [a, b], then [b] after the return, then
    // [b, a].
    ASSERT_EQ(pool.ActiveObjects().size(), 2u);
    EXPECT_EQ(pool.ActiveObjects()[0], b);
    EXPECT_EQ(pool.ActiveObjects()[1], a);

    auto c = pool.Take();
    pool.ReturnAll(); // newest first: c, a, b
    EXPECT_TRUE(pool.ActiveObjects().empty());
    // b went back last, so it lies on top; three items were made in all, since both repeated takes
    // reused one.
    EXPECT_EQ(pool.Take(), b);
    EXPECT_EQ(made, 3);
}

TEST_F(Pools, ComponentPoolsSwitchObjectsAndWarmUpForgetsTheActiveList) {
    BehaviourPool<Effect> effects([] { return Object::Create("effect").Add<Effect>(); });
    Effect* early = effects.Take();
    effects.WarmUp(5);
    EXPECT_EQ(effects.FreeCount(), 5u);
    EXPECT_EQ(effects.ActiveCount(), 0u); // the effect taken before is forgotten
    // Forgotten does not mean returned: the object stays switched on, and the pool no longer
    // counts it.
    EXPECT_TRUE(early->GetObject().ActiveSelf());
    std::vector<Effect*> taken;
    for (int i = 0; i < 5; i++) taken.push_back(effects.Take());
    EXPECT_EQ(effects.FreeCount(), 0u);
    EXPECT_TRUE(taken.back()->GetObject().ActiveSelf());
    effects.Return(*taken.back());
    EXPECT_FALSE(taken.back()->GetObject().ActiveSelf());
    EXPECT_EQ(effects.Take(), taken.back());
}

TEST_F(Pools, TheUntypedRegistryDisposesFreeItemsOnly) {
    int n = 0;
    auto p = Pool::Create([&n] {
        auto i = std::make_shared<Item>();
        i->serial = ++n;
        return i;
    });
    // Makes items 1 and 2; the later one lies on top, so the Take below gets 2 and leaves 1 free.
    p->WarmUp(2);
    auto out = p->Take<Item>();
    // Drops the steps of making and taking, so only the disposal is compared.
    steps.clear();
    Pool::DisposeAllPools();
    EXPECT_EQ(steps, std::vector<std::string>{"dispose 1"}); // item 2 is handed out
}

TEST_F(Pools, ARowDisposedBeforeItsPictureLetsGoOfItWhenItArrives) {
    auto avatar = Promise<TexturePtr>::Create();
    auto row = std::make_shared<LeaderboardPlayerEntry>();
    row->Avatar = avatar;
    row->Dispose();
    EXPECT_EQ(row->Avatar, nullptr);
    auto texture = std::make_shared<Texture>();
    avatar->Resolve(texture);
    avatar.reset(); // the sender lets go too: nothing of the row holds the picture
    // One holder is left, the local variable. The promise had to go first because it keeps its
    // result for late callbacks.
    EXPECT_EQ(texture.use_count(), 1);
}
