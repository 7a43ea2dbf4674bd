// Level following and the remote number lists.
#include "arena/crowd/LevelTable.h"

#include <gtest/gtest.h>

using namespace bm;

TEST(LevelTable, TheLastRowMetWinsAndANoneMetLevelStays) {
    std::vector<LevelUpData> rows{{2, 0}, {3, 10}, {4, 30}};
    // The result is a row index. In the last case 29 followers no longer meet the 30 of row 2, so
    // level 2 drops to 1.
    struct Case {
        int count, current, expected;
    } cases[] = {{0, 0, 0}, {9, 0, 0}, {10, 0, 1}, {29, 0, 1}, {30, 0, 2}, {500, 0, 2}, {29, 2, 1}};
    for (auto c : cases) EXPECT_EQ(FollowLevel(rows, c.count, c.current), c.expected) << c.count;
    rows[1].followersCount = 30; // two rows with one threshold: the later wins
    EXPECT_EQ(FollowLevel(rows, 30, 0), 2);
    std::vector<LevelUpData> late{{2, 5}, {3, 10}};
    // Three followers miss even the first threshold of 5, so the level passed in comes back
    // unchanged.
    EXPECT_EQ(FollowLevel(late, 3, 0), 0);
    EXPECT_EQ(FollowLevel(late, 3, 1), 1); // a shrinking crowd keeps its level below row 0
}

TEST(LevelTable, CheckNamesTheFirstBrokenRule) {
    // An empty string means the table is valid; the cases below check only that some message comes
    // back.
    EXPECT_EQ(LevelTable::Check({{2, 0}, {3, 10}}), "");
    EXPECT_NE(LevelTable::Check({{2, 0}}), "");
    EXPECT_NE(LevelTable::Check({{2, 1}, {3, 10}}), "");
    EXPECT_NE(LevelTable::Check({{2, 0}, {3, 0}}), "");
    EXPECT_NE(LevelTable::Check({{2, 0}, {3, 10, 0}}), "");
    EXPECT_NE(LevelTable::Check(std::vector<LevelUpData>(19)), "");
}

TEST(LevelTable, SpeedListsReadWithAPointAndSkipWhatDoesNotParse) {
    // Skipped entries leave no gap: 0.8 is sixth in the text but fourth in the list.
    EXPECT_EQ(ParseNumberList("1,0.95, 0.9,x,,0.8e0"), (std::vector<float>{1, 0.95f, 0.9f, 0.8f}));
    EXPECT_TRUE(ParseNumberList("").empty());
    std::vector<LevelUpData> rows(3);
    // The list is one short of the rows, so its last speed, 0.9, carries on to row 2.
    ApplySpeeds(rows, {1, 0.9f}, false);
    EXPECT_FLOAT_EQ(rows[1].percentageFromBaseSpeed, 0.9f);
    EXPECT_FLOAT_EQ(rows[2].percentageFromBaseSpeed, 0.9f);
    // With the flag set, the first speed goes to all rows and the 0.9 is ignored.
    ApplySpeeds(rows, {0.7f, 0.9f}, true);
    for (auto& r : rows) EXPECT_FLOAT_EQ(r.percentageFromBaseSpeed, 0.7f);
}
