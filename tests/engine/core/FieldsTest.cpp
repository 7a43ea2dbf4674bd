/*
 * Checks that types describing their members once can be written and read as JSON and YAML, that
 * references notice a deleted target, and that number formatting keeps one fixed style. The sample
 * types bring together text, numbers, an enum, a colour, a nested list and an optional.
 */
#include "engine/core/Fields.h"
#include "engine/core/Format.h"
#include "engine/core/Handle.h"
#include "support/Misuse.h"

#include <gtest/gtest.h>

using namespace bm;

namespace {
enum class Mood { Happy, Grumpy };
struct Reward {
    std::string id;
    int amount = 0;
    // Each call returns something that takes the next member, and the order of the calls is the
    // order in the JSON.
    static void Describe(Fields<Reward>& f) { f("id", &Reward::id)("amount", &Reward::amount); }
};
struct Quest {
    std::string name = "q";
    float weight = 1.5f;
    bool repeat = false;
    Mood mood = Mood::Happy;
    Color tint;
    std::vector<Reward> rewards;
    std::optional<int> limit;
    static void Describe(Fields<Quest>& f) {
        f("name", &Quest::name)("weight", &Quest::weight)("repeat", &Quest::repeat)("mood", &Quest::mood);
        f("tint", &Quest::tint)("rewards", &Quest::rewards)("limit", &Quest::limit);
    }
};
struct Thing : EngineObject {};
} // namespace

// Stands outside the unnamed namespace, as a specialisation must, and before the first use that
// needs it. The names are listed in the order of the enum's values. YAML reads the name, while
// JSON uses the number.
template <>
struct bm::EnumNames<Mood> {
    static constexpr std::array names{"Happy", "Grumpy"};
};

TEST(Fields, JsonKeepsDeclaredOrderAndReadsIntoExisting) {
    Quest q;
    q.rewards.push_back({"coin", 5});
    EXPECT_EQ(
        ToJson(q),
        R"({"name":"q","weight":1.5,"repeat":false,"mood":0,"tint":"#FFFFFFFF","rewards":[{"id":"coin","amount":5}],"limit":null})");
    FromJson(q, R"({"weight":2,"mood":1})");
    EXPECT_EQ(q.name, "q"); // absent members keep their values
    EXPECT_EQ(q.weight, 2.f);
    EXPECT_EQ(q.mood, Mood::Grumpy);
}

TEST(Fields, YamlErrorsNameTheLine) {
    Quest q;
    // The unknown mood is on the second line, which is the line the error has to give.
    Node n = Node::ParseYaml("name: x\nmood: Sulky\n", "quest.yaml");
    try {
        LoadFields(q, n);
        FAIL();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("quest.yaml:2"), std::string::npos) << e.what();
    }
    LoadFields(q, Node::ParseYaml("mood: Grumpy\ntint: '#35B6F2'\nlimit: 3\n", "q.yaml"));
    EXPECT_EQ(q.mood, Mood::Grumpy);
    EXPECT_NEAR(q.tint.r, 0x35 / 255.f, 1e-6);
    EXPECT_EQ(q.limit, 3);
}

TEST(Handles, RefReadsAbsentOnceTheTargetIsGone) {
    auto* t = new Thing;
    Ref<Thing> r(t);
    EXPECT_EQ(r.Get(), t);
    delete t;
    EXPECT_FALSE(r);
    // Testing a stale reference is allowed, but asking for its id throws.
    EXPECT_THROW((void)r->HandleId(), MissingReference);
    auto* t2 = new Thing; // reuses the slot with a new generation
    EXPECT_FALSE(r);
    delete t2;
}

// Only a target's own destructor releases its slot, and every id was handed
// out by the table: anything else is a mistake of the code holding the id.
TEST(HandlesDeathTest, ReleasingTwiceOrReachingPastTheTableStops) {
    EXPECT_MISUSE(
        {
            auto* t = new Thing;
            handles::Id id = t->HandleId();
            delete t;
            handles::Release(id);
        },
        "released twice");
    // An index of 16,777,216, far beyond the few objects made here.
    EXPECT_MISUSE((void)handles::Resolve({1u << 24, 1}), "past the end of the handle table");
}

TEST(Format, NumbersIgnoreTheLocale) {
    // Halves round away from zero: 2.5 gives 3, where rounding to even would give 2.
    struct Case {
        double v;
        const char* grouped;
    } cases[] = {{1234567, "1,234,567"}, {999, "999"}, {2.5, "3"}, {-2.5, "-3"}, {0, "0"}};
    for (auto& c : cases) EXPECT_EQ(FormatGrouped(c.v), c.grouped);
    EXPECT_EQ(FormatFloat7(1.5f), "1.5");
    EXPECT_EQ(FormatFloat7(1e7f), "1E+07");
    EXPECT_EQ(ParseInvariantDouble("1.5"), 1.5);
    // A comma is neither a decimal point nor skipped: the whole text is refused, not read as 1 or
    // 15.
    EXPECT_FALSE(ParseInvariantInt("1,5"));
}
