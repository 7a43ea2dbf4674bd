/*
 * Checks the remote variables, which are kept as text under a collection and an id and parsed by
 * the getter that reads them. Add registers a default and looks for a stored override under
 * "rv_collection:id"; Load can replace values later and stores the result as an override. The
 * store has to be open first.
 */
#include "foundation/store/RemoteVars.h"
#include "FoundationFixture.h"

namespace bm::test {
namespace {

class RemoteVarsTest : public FoundationFixture {};

TEST_F(RemoteVarsTest, ValuesAreTextsReadByAnyTypeThatParses) {
    InitStore();
    RemoteVars::Add("a", "one", 1);
    RemoteVars::Add("a", "zero", 0);
    RemoteVars::Add("a", "rate", 5.75f);
    RemoteVars::Add("a", "name", "Level1");
    EXPECT_EQ(RemoteVars::GetFloat("a", "one"), 1.0f);
    EXPECT_EQ(RemoteVars::GetLong("a", "zero"), 0);
    EXPECT_EQ(RemoteVars::GetString("a", "rate"), "5.75");
    // "5.75" is not cut down to 5: a registered text that does not parse as the asked type throws,
    // unlike an unknown variable, which answers zero.
    EXPECT_THROW(RemoteVars::GetInt("a", "rate"), StoreError);
    EXPECT_THROW(RemoteVars::GetInt("a", "name"), StoreError);

    EXPECT_THROW(RemoteVars::Add("a", "one", 2), StoreError);
    EXPECT_EQ(RemoteVars::GetInt("a", "one"), 1) << "the first registration stays";
}

TEST_F(RemoteVarsTest, AStoredOverrideWinsOverTheCodeDefault) {
    InitStore();
    // Overrides are stored before Add, which is when they are taken up. The third variable has
    // none and keeps its default.
    SecurePrefs::SetString("rv_player_speed:base", "6");
    SecurePrefs::SetString("rv_game_revive:can_revive", "1");
    RemoteVars::Add("player_speed", "base", 5.75f);
    RemoteVars::Add("game_revive", "can_revive", 0);
    RemoteVars::Add("player_speed", "level", "1,0.95");
    EXPECT_EQ(RemoteVars::GetFloat("player_speed", "base"), 6.0f);
    EXPECT_EQ(RemoteVars::GetInt("game_revive", "can_revive"), 1);
    EXPECT_EQ(RemoteVars::GetString("player_speed", "level"), "1,0.95");
    EXPECT_EQ(RemoteVars::GetSecurePrefsKey("map_1", "scene_name"), "rv_map_1:scene_name");
}

TEST_F(RemoteVarsTest, AnOverrideOfTheWrongTypeIsLoggedAndTheDefaultApplies) {
    InitStore();
    struct Case {
        // The type of the default decides what an override must parse as. The twenty-digit number
        // is a whole number but lies above the 64-bit maximum of about 9.2e18, so it is refused
        // rather than clamped.
        const char* id;
        const char* stored;
    } cases[] = {{"time", "abc"}, {"count", "2.5"}, {"big", "99999999999999999999"}, {"empty", ""}};
    for (const Case& c : cases) SecurePrefs::SetString(std::string("rv_game:") + c.id, c.stored);
    RemoteVars::Add("game", "time", 120.0f);
    RemoteVars::Add("game", "count", 8);
    RemoteVars::Add("game", "big", int64_t{7});
    RemoteVars::Add("game", "empty", 3);
    EXPECT_EQ(RemoteVars::GetFloat("game", "time"), 120.0f);
    EXPECT_EQ(RemoteVars::GetInt("game", "count"), 8);
    EXPECT_EQ(RemoteVars::GetLong("game", "big"), 7);
    EXPECT_EQ(RemoteVars::GetInt("game", "empty"), 3);
    // Add does the checking and logging, so the getters above added no lines of their own.
    EXPECT_EQ(Logged("RemoteVars override rv_game:time of collection game, id time: \"abc\" is not a float"), 1);
    EXPECT_EQ(Logged("RemoteVars override rv_game:count of collection game, id count: \"2.5\" is not an int; the "
                     "default 8 applies"),
              1);
    EXPECT_EQ(Logged("RemoteVars override"), 4) << "one line for each, none on reading";
    EXPECT_EQ(SecurePrefs::GetString("rv_game:time"), "abc") << "the stored text is left as it was";

    SecurePrefs::SetString("rv_game:name", "abc");
    RemoteVars::Add("game", "name", "Level1");
    EXPECT_EQ(RemoteVars::GetString("game", "name"), "abc") << "any text is a text";
}

TEST_F(RemoteVarsTest, AnUnknownVariableLogsAndAnswersZero) {
    InitStore();
    RemoteVars::Add("ads", "interstitial_repeat", 3);
    EXPECT_EQ(RemoteVars::GetInt("ads", "x"), 0);
    EXPECT_EQ(Logged("RemoteVars x does not exist in collection ads"), 1);
    EXPECT_EQ(RemoteVars::GetString("never", "y"), "");
    EXPECT_TRUE(RemoteVars::GetCollection("never").empty()) << "reading made the collection, empty";

    // The callback's third argument is the present value as text, and its result becomes the new
    // one: "3" + "0" reads back as 30.
    RemoteVars::Load([](const std::string&, const std::string&, const std::string& old) { return old + "0"; });
    EXPECT_EQ(RemoteVars::GetInt("ads", "interstitial_repeat"), 30);
    EXPECT_EQ(SecurePrefs::GetString("rv_ads:interstitial_repeat"), "30") << "kept as an override";
}

} // namespace
} // namespace bm::test
