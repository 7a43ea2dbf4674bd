// What the social sign-in makes of the sign-in service's answers.
#include "platform/SocialSignIn.h"

#include <gtest/gtest.h>

using namespace bm;

// Hands ReadAnswer a status, a body and a transport error, and checks that an account comes back
// only when the answer carries a token. A signed-in answer has an empty error; each failed one has
// no account and one exact message.
TEST(SocialSignIn, OnlyAnAnswerWithATokenSignsIn) {
    SocialSignInAnswer ok = SocialSignIn::ReadAnswer(
        200, R"({"code":200,"status":"OK","data":{"AccessToken":"t1","Id":"S1","Name":"Ivy Thorne"}})", "");
    ASSERT_TRUE(ok.account);
    EXPECT_EQ(ok.account->accessToken, "t1");
    EXPECT_EQ(ok.account->name, "Ivy Thorne");
    EXPECT_TRUE(ok.error.empty());

    struct Case {
        long status;
        const char* body;
        const char* transport;
        const char* error;
    };
    // Two cases settle which message wins. With status 400 the body's own errorMessage replaces
    // the transport's "HTTP 400", while the 502 page is no JSON, so the transport's text stays.
    for (Case c :
         {Case{0, "", "Couldn't connect to server", "Couldn't connect to server"},
          Case{502, "<html>Bad gateway</html>", "HTTP 502", "HTTP 502"},
          Case{200, "[1,2]", "", "The sign-in service answered no JSON object"},
          Case{400, R"({"code":400,"error":"InvalidParams","errorMessage":"DeviceId is required"})", "HTTP 400",
               "DeviceId is required"},
          Case{200, R"({"code":200,"data":{"Id":"S1"}})", "", "The sign-in service answered without a token"}}) {
        SocialSignInAnswer a = SocialSignIn::ReadAnswer(c.status, c.body, c.transport);
        EXPECT_FALSE(a.account) << c.body;
        EXPECT_EQ(a.error, c.error) << c.body;
    }
}
