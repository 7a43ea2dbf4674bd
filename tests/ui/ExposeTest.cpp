/*
 * Checks the dynamic wrapper that reaches registered types by name: fields, methods, indexers,
 * operators, type lookup and construction. Small types describe their members to the registry, the
 * fixture registers them under full names, and the tests then use the wrapper with plain nodes as
 * arguments and results. Besides the results, the tests pin down which error each failing lookup
 * or conversion raises, because callers can tell those errors apart by type.
 */
#include "ui/util/Expose.h"

#include "support/SceneFixture.h"

using namespace bm;

namespace {
// Bump and Add share the name "Add" when called through the wrapper, and they change count by
// different amounts, so the total shows which one ran.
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
/// A money record: adds and orders through its own class-wide operators.
struct Money {
    int64_t cents = 0;
    static void Describe(Fields<Money>& f) {
        f("cents", &Money::cents);
        // The wrapper's + and > find these functions by their registered names, so the strings
        // matter as much as the functions.
        f.Static("op_Addition", &Money::Plus).Static("op_GreaterThan", &Money::More);
    }
    static Money Plus(Money a, Money b) { return {a.cents + b.cents}; }
    static bool More(Money a, Money b) { return a.cents > b.cents; }
};
// Holds one member for each lookup rule: an exact count, a shared name, a typed and an untyped
// parameter, an indexer and a pair told apart by type argument.
class Shelf : public EngineObject {
public:
    std::map<std::string, int32_t> slots;
    int32_t Sum(int32_t a, int32_t b) const { return a + b; }
    std::string Pick(int32_t) { return "one"; }
    std::string PickTwo(int32_t, int32_t) { return "two"; }
    // Takes a raw node, so unlike Named it can be handed a null.
    std::string Anything(Node) { return "any"; }
    std::string Named(std::string n) { return n; }
    // Reading an absent key inserts it with value 0, as std::map's operator[] does, so a read
    // never fails for lack of a key.
    int32_t GetItem(std::string key) { return slots[key]; }
    void SetItem(std::string key, int32_t v) { slots[key] = v; }
    static int32_t MakeInt() { return 7; }
    static std::string MakeText() { return "seven"; }
    static void Describe(Fields<Shelf>& f) {
        f.Method("Sum", &Shelf::Sum);
        // Two members of one name: the one of the argument count is preferred
        // even when the other comes first and accepts the leading values.
        f.Method("Pick", &Shelf::PickTwo).Method("Pick", &Shelf::Pick);
        f.Method("Named", &Shelf::Named).Method("Anything", &Shelf::Anything);
        // Registered under these two names, the pair serves the wrapper's Get and Set when they
        // are given a key.
        f.Method("get_Item", &Shelf::GetItem).Method("set_Item", &Shelf::SetItem);
        // The type argument is part of the registered name; callers ask for plain "Make" and pass
        // the types separately.
        f.Static("Make[Int32]", &Shelf::MakeInt).Static("Make[String]", &Shelf::MakeText);
    }
};
// An empty template: Box<void> is registered as the open definition and Box<Counter> as its
// instantiation, so only their registered names matter.
template <typename T>
class Box : public EngineObject {};
namespace one {
// Has the same short name as the type in the other namespace, so "Twin" alone cannot be resolved.
class Twin : public EngineObject {};
} // namespace one
namespace two {
class Twin : public EngineObject {};
} // namespace two

class Expose_ : public test::SceneFixture {
protected:
    // The types are registered after the base set-up and before any test looks them up. The `1
    // suffix marks a definition with one type parameter, and the bracketed form names its argument
    // by full name.
    void SetUp() override {
        SceneFixture::SetUp();
        TypeRegistry::Get()
            .Add<Counter>("Tests.Reflect.Counter")
            .Add<Money>("Tests.Reflect.Money")
            .Add<Shelf>("Tests.Reflect.Shelf")
            .Add<Box<void>>("Tests.Reflect.Box`1")
            .Add<Box<Counter>>("Tests.Reflect.Box`1[Tests.Reflect.Counter]")
            .Add<one::Twin>("Tests.One.Twin")
            .Add<two::Twin>("Tests.Two.Twin");
    }
};
} // namespace

TEST_F(Expose_, ReachesFieldsAndPicksTheOverloadOfTheRightCount) {
    Expose c = Expose::New("Counter");
    c.Set("count", Node(2));
    EXPECT_TRUE(c.Get("count") == Node(2));
    // No argument picks Bump and one argument picks Add, so count goes 2, 3, 8.
    c.Call("Add");
    c.Call("Add", {Node(5)});
    EXPECT_EQ(c.As<Counter>()->count, 8);
    EXPECT_THROW(c.Call("Add", {Node(1), Node(2)}), MissingMember); // never called with a wrong count
    EXPECT_THROW(c.Get("missing"), MissingMember);
    EXPECT_EQ(Expose::GetType("Tests.Reflect.Counter"), Expose::GetType("Counter"));
    // An unknown type name gives null, whereas an unknown member throws.
    EXPECT_EQ(Expose::GetType("Nobody"), nullptr);
}

TEST_F(Expose_, NumbersCompareAndAddAsDecimals) {
    Expose three = Expose::FromValue(Node(3));
    // An integer and a floating value compare by number, not by kind.
    EXPECT_TRUE(three == Node(3.0));
    EXPECT_FALSE(three > Node(3));
    EXPECT_TRUE(three >= Node(3));
    EXPECT_TRUE(three <= Node(3));
    // In binary doubles 0.1 + 0.2 prints as 0.30000000000000004; the exact text "0.3" needs
    // decimal arithmetic.
    EXPECT_EQ((Expose::FromValue(Node(0.1)) + Node(0.2)).ToString(), "0.3");
    // With text on the left, + joins: the number is appended as its digits.
    EXPECT_EQ((Expose::FromValue(Node("ab")) + Node(3)).Value().AsString(), "ab3");
    // Adding to a null yields null instead of throwing.
    EXPECT_TRUE((Expose::FromValue(Node()) + Node(true)).Value().IsNull());
    // The two refusals differ: a number with a fraction is a bad argument, while text is a bad
    // cast and is not parsed, even when it holds digits.
    EXPECT_THROW(Expose::ToInt(Node(1.5)), std::invalid_argument);
    EXPECT_THROW(Expose::ToInt(Node("7")), InvalidCast);
    // Null orders before a number.
    EXPECT_EQ(Expose::Compare(Expose::FromValue({}), Node(1)), -1);
}

TEST_F(Expose_, SumsAndDifferencesStayNumbers) {
    Expose two = Expose::FromValue(Node(2));
    // A sum comes back as a wrapper, which must still act as a number on either side of a
    // comparison and as an operand of the next sum.
    EXPECT_TRUE((two + Node(3)) == Node(5));
    EXPECT_TRUE(Node(5) == (two + Node(3)));
    EXPECT_TRUE(((two + Node(3)) + Node(1)) == Node(6));
    // (2 - 3) - 1 = -2, so the chain runs from the left and may go below zero.
    EXPECT_TRUE(((two - Node(3)) - Node(1)) == Node(-2));
    EXPECT_TRUE((two + Node(3)) > Node(4));
    EXPECT_EQ(((two + Node(3)) + Node(1)).Value().AsInt(), 6);
    EXPECT_EQ(Expose::ToInt(two + Node(3)), 5);
    // A wrapped result joins text as its number does.
    EXPECT_EQ((Expose::FromValue(Node("n=")) + (two + Node(3)).Value()).Value().AsString(), "n=5");
    // Fractions stay exact through a chain, whichever side holds the wrapper.
    Expose tenth = Expose::FromValue(Node(0.1)) + Node(0.2);
    EXPECT_TRUE(tenth == Node(0.3));
    EXPECT_TRUE((tenth + (Expose::FromValue(Node(0.1)) + Node(0.2))) == Node(0.6));
    EXPECT_TRUE((Node(1) - tenth) == Node(0.7));
    // In doubles a remainder of about 5.6e-17 would be left here, and the text would not be "0".
    EXPECT_EQ((tenth - Node(0.3)).ToString(), "0");
}

TEST_F(Expose_, TypesByNameAndGenericConstruction) {
    try {
        Expose::GetType("Twin");
        // Reached only if the lookup did not throw, so a silent choice between the two types fails
        // the test.
        ADD_FAILURE() << "a short name of two types is ambiguous";
    } catch (const AmbiguousType& e) {
        // Compares the whole message letter for letter, so a change to its wording must be made in
        // both places.
        EXPECT_STREQ(e.what(), "Type 'Twin' is ambigous. Use full name or assembly qualified name.");
    }
    EXPECT_NE(Expose::GetType("Tests.One.Twin"), nullptr);
    const TypeEntry* box = Expose::GetType("Box`1");
    const TypeEntry* counter = Expose::GetType("Counter");
    struct Bad {
        std::vector<const TypeEntry*> types;
        const char* text;
    };
    // One case for each way a type list can be malformed: empty, a definition without its
    // argument, and a first entry that is not a definition.
    for (const Bad& b : std::vector<Bad>{{{}, "Requires one or more Type objects"},
                                         {{box}, "Missing generic type parameter"},
                                         {{counter, counter}, "Missing generic type definition"}}) {
        try {
            Expose::GetType(b.types);
            ADD_FAILURE() << b.text;
        } catch (const InvalidArgument& e) {
            // Only a part of the message is compared here, but the parameter name must match
            // exactly.
            EXPECT_NE(std::string(e.what()).find(b.text), std::string::npos) << e.what();
            EXPECT_EQ(e.parameter, "genericTypes");
        }
    }
    // The definition comes first and its arguments follow; short names are enough.
    const TypeEntry* boxOfCounter = Expose::GetType(std::vector<std::string>{"Box`1", "Counter"});
    ASSERT_NE(boxOfCounter, nullptr);
    EXPECT_EQ(Expose::FromType(box, {counter})->Type(), boxOfCounter);
    EXPECT_EQ(Expose::FromType(box)->Type(), box) << "no type arguments: the definition itself";
    // FromType returns an optional, and a null type leaves it empty, so callers must test it
    // before use.
    EXPECT_FALSE(Expose::FromType(nullptr).has_value());
    // An instantiation counts as its own definition, even when one is given by full name and the
    // other by short name.
    EXPECT_TRUE(Expose::Is(boxOfCounter->fullName, "Box`1"));
    EXPECT_TRUE(Expose::Is("Int32", "Object"));
    EXPECT_FALSE(Expose::Is("String", "Int32"));
}

TEST_F(Expose_, CallsPickTheFittingMemberAndFailAsTheyShould) {
    Expose shelf = Expose::New("Shelf");
    EXPECT_TRUE(shelf.Call("Sum", {Node(2), Node(3)}) == Node(5));
    EXPECT_EQ(shelf.Call("Pick", {Node(1)}).ToString(), "one") << "the member of the right count";
    EXPECT_EQ(shelf.Call("Pick", {Node(1), Node(2)}).ToString(), "two");
    // Only a leading match, no member of that count: never invoked with a wrong count.
    EXPECT_THROW(shelf.Call("Sum", {Node(2)}), std::invalid_argument);
    // The argument count fits, but the parameter is a string and does not take a null, so the
    // member is passed over and reported as missing.
    EXPECT_THROW(shelf.Call("Named", {Node()}), MissingMember) << "none passes only where anything may";
    EXPECT_EQ(shelf.Call("Anything", {Node()}).ToString(), "any");
    EXPECT_THROW(shelf.Call("Nothing"), MissingMember);
    // Generic members are their registered instantiations; failing candidates are skipped.
    Expose type = *Expose::FromType(shelf.Type());
    // With an empty type list the result is 7, from MakeInt, the first of the two registered.
    // Asking for Counter matches neither instantiation.
    EXPECT_TRUE(type.Call(std::vector<const TypeEntry*>{}, "Make") == Node(7));
    EXPECT_THROW(type.Call(std::vector<const TypeEntry*>{Expose::GetType("Counter")}, "Make"), MissingMember);
    // The indexer reads and writes, and a missing name is a missing member, not an indexer failure.
    shelf.Set(Node("apples"), Node(4));
    // The write went through set_Item into slots, and get_Item reads the same entry back.
    EXPECT_TRUE(shelf.Get(Node("apples")) == Node(4));
    EXPECT_TRUE(shelf.Get("apples") == Node(4)) << "a name that is no field goes to the indexer";
    try {
        // Counter registers no indexer, so the name has nowhere else to go and the error names
        // type and member.
        Expose::New("Counter").Get("nothing");
        ADD_FAILURE();
    } catch (const MissingMember& e) { EXPECT_STREQ(e.what(), "Counter.nothing"); }
    try {
        // Shelf has no constructor for these arguments. The message lists the argument types, not
        // their values, and the double dot is the separator followed by the name ".ctor".
        type.New({Node(1), Node("a")});
        ADD_FAILURE();
    } catch (const MissingMember& e) { EXPECT_STREQ(e.what(), "Tests.Reflect.Shelf..ctor(Int32, String)"); }
}

TEST_F(Expose_, EitherSideComparesLeftToRightAndRecordsUseTheirOwnOperators) {
    Expose three = Expose::FromValue(Node(3));
    struct Case {
        bool got, want;
        const char* what;
    };
    // The comparisons run while the table is built. The rows with 4 and 2 catch swapped operands:
    // 4 > 3 would turn into 3 > 4 and fail.
    for (Case c : std::vector<Case>{{Node(3) == three, true, "3 == w3"},
                                    {Node(3) > three, false, "3 > w3"},
                                    {Node(3) >= three, true, "3 >= w3"},
                                    {Node(3) <= three, true, "3 <= w3"},
                                    {Node(4) > three, true, "4 > w3"},
                                    {Node(2) < three, true, "2 < w3"},
                                    {three == Expose::FromValue(Node(3.0)), true, "w3 == w3.0"},
                                    {Expose::FromValue({}) == Expose::FromValue({}), true, "none == none"}})
        EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ((Expose::FromValue(Node(2)) + Node(3)).ToString(), "5");
    EXPECT_TRUE((Node(3) + Expose::FromValue({})).Value().IsNull());
    const TypeEntry* money = Expose::GetType("Money");
    Node five = Node::MakeMap(), two = Node::MakeMap();
    // The maps use the field name that Money describes; passing the type entry with a map is what
    // makes the wrapper treat it as that record.
    five.Set("cents", Node(5));
    two.Set("cents", Node(2));
    Expose wrapped = Expose::FromValue(five, money);
    // 5 + 2 = 7 in cents; the right side is a bare map and still reaches Money's own function.
    EXPECT_TRUE((wrapped + two).Get("cents") == Node(7)) << "the record's own addition";
    EXPECT_TRUE(wrapped > two);
    EXPECT_FALSE(Expose::FromValue(two, money) > five);
    std::vector<std::string> seen;
    // Walking a map yields its values, not its keys, hence "5" and not "cents".
    for (const Expose& item : Expose::FromValue(five).Items()) seen.push_back(item.ToString());
    EXPECT_EQ(seen, std::vector<std::string>{"5"});
    EXPECT_EQ(Expose::FromValue({}).GetHashCode(), 0u);
    EXPECT_EQ(Expose::FromValue({}).ToString(), "null");
}
