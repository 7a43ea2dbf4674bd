/*
 * Checks which addresses UrlOpener accepts, and that work posted to MainThread runs in later
 * frames in the order it was posted.
 */
#include "engine/device/UrlOpener.h"
#include "engine/device/MainThread.h"
#include "engine/scene/Engine.h"

#include <gtest/gtest.h>

using namespace bm;

TEST(UrlOpener, OpensOnlyWebAddresses) {
    // The scheme may be in either case, the host must not be empty, and a space or newline
    // anywhere refuses the address.
    std::pair<const char*, bool> cases[] = {
        {"https://example.org/store?id=a.b", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n--flag", false},
        {"-e http://example.org", false},
        {"", false},
    };
    UrlOpener::SetRecording(true);
    UrlOpener::ClearRecorded();
    std::vector<std::string> expected;
    for (auto [url, ok] : cases) {
        EXPECT_EQ(IsWebAddress(url), ok) << url;
        EXPECT_EQ(UrlOpener::Open(url), ok) << url;
        if (ok) expected.push_back(url);
    }
    // Refused addresses must leave no record, so only the first two rows appear, in table order.
    EXPECT_EQ(UrlOpener::Recorded(), expected);
    UrlOpener::ClearRecorded();
    UrlOpener::SetRecording(false);
}

TEST(MainThread, RunsPostedWorkInALaterFrameInOrder) {
    MainThread::Clear();
    std::vector<int> ran;
    Engine::Frame(1.0 / 60);
    MainThread::Post([&] { ran.push_back(1); });
    // If work posted during a drain ran in the same drain, a job that posts itself again would
    // keep the frame from ending.
    MainThread::Post([&] {
        ran.push_back(2);
        MainThread::Post([&] { ran.push_back(3); }); // posted while draining: not this frame
    });
    EXPECT_TRUE(ran.empty());
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MainThread::Pending(), 0u);
}
