/*
 * Pins the bot name list: 2784 entries that pass the validity check, some of them repeated, and
 * three strings the check turns down.
 */
#include "arena/bots/BotNames.h"

#include <gtest/gtest.h>
#include <set>

using namespace bm;

TEST(BotNames, FixedListOfTheRightShape) {
    const auto& names = BotNames::All();
    ASSERT_EQ(names.size(), 2784u);
    std::set<std::string> distinct(names.begin(), names.end());
    // Nine entries repeat an earlier one, so a name is no unique key.
    EXPECT_EQ(distinct.size(), 2775u);
    for (const auto& n : names) EXPECT_TRUE(BotNames::IsValid(n)) << n;
    EXPECT_EQ(names, BotNames::All()); // one list for the whole run
    EXPECT_FALSE(BotNames::IsValid("a"));
    EXPECT_FALSE(BotNames::IsValid("has space"));
    EXPECT_FALSE(BotNames::IsValid("Abcdefghijklmnopqrstuv"));
}
