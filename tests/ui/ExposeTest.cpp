#include "ui/util/Expose.h"

#include "support/SceneFixture.h"

using namespace bm;

namespace {
class Counter : public EngineObject {
public:
    int count = 0;
    std::string label = "a";
    void Bump() { count++; }
    void Add(int n) { count += n; }
    static void Describe(Fields<Counter>& f) {
        f("count", &Counter::count)("label", &Counter::label);
        // Two operations of one name: the call picks the one of its argument count.
        f.Op("Add", &Counter::Bump).Op("Add", &Counter::Add);
    }
};
class Expose_ : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        TypeRegistry::Get().Add<Counter>("Tests.Reflect.Counter");
    }
};
} // namespace

TEST_F(Expose_, ReachesFieldsAndPicksTheOverloadOfTheRightCount) {
    Expose c = Expose::New("Counter");
    c.Set("count", Node(2));
    EXPECT_TRUE(c.Get("count") == Node(2));
    c.Call("Add");
    c.Call("Add", {Node(5)});
    EXPECT_EQ(c.As<Counter>()->count, 8);
    EXPECT_THROW(c.Call("Add", {Node(1), Node(2)}), MissingMember); // never called with a wrong count
    EXPECT_THROW(c.Get("missing"), MissingMember);
    EXPECT_EQ(Expose::GetType("Tests.Reflect.Counter"), Expose::GetType("Counter"));
    EXPECT_EQ(Expose::GetType("Nobody"), nullptr);
}

TEST_F(Expose_, NumbersCompareAndAddAsDecimals) {
    Expose three = Expose::FromValue(Node(3));
    EXPECT_TRUE(three == Node(3.0));
    EXPECT_FALSE(three > Node(3));
    EXPECT_TRUE(three >= Node(3));
    EXPECT_TRUE(three <= Node(3));
    EXPECT_EQ((Expose::FromValue(Node(0.1)) + Node(0.2)).Value().AsString(), "0.3");
    EXPECT_EQ((Expose::FromValue(Node("ab")) + Node(3)).Value().AsString(), "ab3");
    EXPECT_TRUE((Expose::FromValue(Node()) + Node(true)).Value().IsNull());
    EXPECT_THROW(Expose::ToInt(Node(1.5)), std::invalid_argument);
    EXPECT_THROW(Expose::ToInt(Node("7")), InvalidCast);
    EXPECT_EQ(Expose::Compare(Expose::FromValue({}), Node(1)), -1);
}
