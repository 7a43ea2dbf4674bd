// JSON nested past the limit is refused while it is read, with an error that
// names the text and the limit, however deep it goes; up to the limit it
// reads and writes back whole.
#include "engine/core/JsonDepth.h"
#include "../../support/Damage.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

std::string Nested(int depth, bool maps) {
    std::string text;
    for (int i = 0; i < depth; i++) text += maps ? "{\"a\":" : "[";
    text += "1";
    for (int i = 0; i < depth; i++) text += maps ? "}" : "]";
    return text;
}

TEST(JsonDepth, ReadsUpToTheLimitAndRefusesDeeperByName) {
    struct Case {
        int depth;
        bool maps, reads;
    };
    const Case cases[] = {
        {MaxJsonDepth, false, true},     {MaxJsonDepth, true, true}, {MaxJsonDepth + 1, false, false},
        {MaxJsonDepth + 1, true, false}, {100000, false, false},     {25000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + (c.maps ? " maps" : " lists"));
        const std::string text = Nested(c.depth, c.maps);
        if (c.reads) {
            EXPECT_EQ(Node::ParseJson(text, "answer").ToJson(), text);
            continue;
        }
        try {
            Node::ParseJson(text, "answer");
            ADD_FAILURE() << "read";
        } catch (const DataError& e) { EXPECT_STREQ(e.what(), "answer: nested deeper than 128 levels"); }
    }
}

TEST(JsonDepth, HostileTextsAreErrorsOrValuesNeverCrashes) {
    for (const auto& [name, text] : HostileJson()) {
        SCOPED_TRACE(name);
        try {
            Node n = Node::ParseJson(text, "answer");
            (void)n.ToJson();
        } catch (const DataError&) {}
    }
}

} // namespace
} // namespace bm::test
