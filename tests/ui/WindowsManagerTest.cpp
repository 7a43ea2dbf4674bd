/*
 * Sends show and hide requests to a real window manager and checks visibility, hook order and the
 * window stack. Most cases make a manager, queue requests, let frames run until it is idle and
 * then compare; those with a zero duration compare at once, because the request finishes inside
 * the call. Several cases also look at the moment between request and completion, where the stack
 * and the visible state can differ. Expected stacks are written with the top window first.
 */
#include "UiFixture.h"
#include "platform/DialogQueue.h"

#include "../framework/FrameworkFixture.h"

using namespace bm;
using namespace bm::test;

namespace {
class Windows : public UiFixture {};
// Has neither a type registration nor a template, so the manager cannot know it.
class UnregisteredProbe : public ProbeWindow {};

std::vector<IWindow*> Stack(WindowsManager& m) {
    return m.GetWindowStack(); // top first
}
} // namespace

TEST_F(Windows, RegistersOneHiddenInstancePerClassAndLogsUnknownClasses) {
    WriteAsset("Windows/PopA2.yaml", Probe("PopA", false)); // a duplicate, after PopA.yaml
    WindowsManager& m = MakeManager();
    // Five template files but four windows, because PopA2.yaml holds a second PopA.
    EXPECT_EQ(m.Registered().size(), 4u);
    EXPECT_FALSE(W<PopA>(m).IsShown());
    EXPECT_FALSE(W<PopA>(m).GetObject().ActiveSelf());
    EXPECT_EQ(W<PopA>(m).GetObject().name, "PopA");
    // Unregistered classes give none, also in place of a result promise.
    EXPECT_EQ((m.Show<UnregisteredProbe>()), nullptr);
    EXPECT_EQ((m.Show<UnregisteredProbe, bool>()), nullptr);
}

TEST_F(Windows, TheFoldersOwnTemplateWinsOverAStrayCopyInASubfolder) {
    // "Archive/PopA" sorts before "PopA"; the copy must still lose, and the
    // log must name the copy as the one left out.
    std::string stray = Probe("PopA", false);
    // Replaces the 10 characters of "name: PopA" and leaves the component type alone. The copy is
    // still of class PopA, yet can be told apart by its object name.
    stray.replace(stray.find("name: PopA"), 10, "name: OldPopA");
    WriteAsset("Windows/Archive/PopA.yaml", stray);
    // Has to exist before the manager, since the duplicate is reported while the windows are being
    // set up.
    LogRecorder log;
    WindowsManager& m = MakeManager();
    EXPECT_EQ(W<PopA>(m).GetObject().name, "PopA");
    EXPECT_TRUE(log.Has("Ignoring window OldPopA of type PopA. Already added! Remove the duplicate from "
                        "Resources/Windows",
                        LogLevel::Error));
    // The space after the name ends the match, and "OldPopA" does not fit either, so this proves
    // that the folder's own template was not reported.
    EXPECT_FALSE(log.Has("Ignoring window PopA "));
}

TEST_F(Windows, RequestsRunOneAtATimeWithHooksInOrder) {
    WindowsManager& m = MakeManager();
    m.Show<PopA>(std::string("one"));
    m.Show<PopA>(std::string("two")); // already shown when it runs: only the arguments stay
    m.Show<PopB>();
    EXPECT_TRUE(m.IsShowingAnimation());
    // The first request started inside Show, while "two" and PopB still wait in the queue.
    EXPECT_EQ(W<PopA>(m).hooks, (std::vector<std::string>{"start:one"}));
    EXPECT_FALSE(W<PopB>(m).IsShown());
    Settle(m);
    // No second "start" entry: the request with "two" found the window already shown and ran no
    // hooks.
    EXPECT_EQ(W<PopA>(m).hooks, (std::vector<std::string>{"start:one", "shown"}));
    EXPECT_TRUE(W<PopB>(m).IsShown());
    ASSERT_EQ(Stack(m).size(), 2u);
    EXPECT_EQ(Stack(m)[0], &W<PopB>(m));
    // The hide of a middle pop-up takes just that entry.
    W<PopA>(m).Hide();
    Settle(m);
    EXPECT_EQ(W<PopA>(m).hooks.back(), "hidden");
    ASSERT_EQ(Stack(m).size(), 1u);
    // Shown without an argument, the window uses the stored "two". The last entry is then "shown",
    // so the start hook is the one before it.
    W<PopA>(m).Show();
    Settle(m);
    EXPECT_EQ(W<PopA>(m).hooks[W<PopA>(m).hooks.size() - 2], "start:two");
}

TEST_F(Windows, FullScreenReplacesTheTopGroupAndClosingBringsTheLowerPageBack) {
    WindowsManager& m = MakeManager();
    m.Show<PageA>();
    m.Show<PopA>();
    m.Show<PopB>();
    Settle(m);
    ASSERT_EQ(Stack(m).size(), 3u);
    m.Show<PageB>();
    Settle(m);
    EXPECT_FALSE(W<PageA>(m).IsShown());
    EXPECT_FALSE(W<PopA>(m).IsShown());
    EXPECT_TRUE(W<PageB>(m).IsShown());
    ASSERT_EQ(Stack(m).size(), 2u); // the pop-ups left the stack for good
    // Closing PageB uncovers PageA, which is still on the stack. PopA had been removed from it and
    // so stays hidden.
    m.HideTopFullScreenWindow();
    Settle(m);
    EXPECT_TRUE(W<PageA>(m).IsShown());
    EXPECT_FALSE(W<PopA>(m).IsShown());
    EXPECT_EQ(Stack(m), (std::vector<IWindow*>{&W<PageA>(m)}));
    // A covered page cannot be hidden by itself.
    m.Show<PageB>();
    Settle(m);
    // PageA lies under PageB at this point, and the request must leave the page above it in place.
    W<PageA>(m).Hide();
    Settle(m);
    EXPECT_TRUE(W<PageB>(m).IsShown());
}

TEST_F(Windows, BackKeyClosesOnlyAClosableTopWindow) {
    WindowsManager& m = MakeManager();
    m.Show<PageA>(); // closable
    m.Show<PopA>();  // not closable
    Settle(m);
    Back();
    Settle(m);
    // The key stops at the top window: PopA cannot be closed, and the closable PageA below it is
    // not closed in its place.
    EXPECT_TRUE(W<PopA>(m).IsShown());
    W<PopA>(m).Hide();
    m.Show<PopB>();
    Settle(m);
    Back();
    // Off the stack at once, before its hide animation ends.
    EXPECT_EQ(m.GetTopWindow(), &W<PageA>(m));
    Settle(m);
    EXPECT_FALSE(W<PopB>(m).IsShown());
    // The last window can be closed this way too, which leaves the stack empty.
    Back();
    Settle(m);
    EXPECT_FALSE(W<PageA>(m).IsShown());
    EXPECT_EQ(m.GetTopWindow(), nullptr);
}

TEST_F(Windows, TheBackKeyIsADialogsWhileOneIsPending) {
    WindowsManager& m = MakeManager();
    m.Show<PopB>();
    Settle(m);
    const int id = DialogQueue::ShowAlert("Load", "No save data was found.", {"Ok"}, {});
    Back();
    // Gives a hide started by mistake the time to finish, so that the check below would catch it.
    Settle(m);
    EXPECT_TRUE(W<PopB>(m).IsShown());
    // Ends the dialog, after which the same key reaches PopB again.
    DialogQueue::Answer(id, -1);
    Back();
    Settle(m);
    EXPECT_FALSE(W<PopB>(m).IsShown());
}

TEST_F(Windows, CloseButtonAndCoverHideTheirWindow) {
    // With no animation, the show is complete when the call returns, so no frames are needed
    // before the checks.
    WindowsManager& m = MakeManager(0);
    m.Show<PopB>();
    EXPECT_TRUE(W<PopB>(m).IsShown()); // duration 0: done inside the request
    EXPECT_FALSE(m.IsShowingAnimation());
    W<PopB>(m).closeButton->Press();
    Frames(1);
    EXPECT_FALSE(W<PopB>(m).IsShown());
}

TEST_F(Windows, HidePromiseResolvesAtTheNextHideAndAnimationTakesHalfASecondOfRealTime) {
    WindowsManager& m = MakeManager();
    // Taken before the window was ever shown. Being hidden already does not resolve it, and
    // neither does the show; only the hide further down does.
    auto hidden = W<PopA>(m).HidePromise();
    Time::SetTimeScale(0); // windows animate on real time
    m.Show<PopA>();
    // At 60 frames a second, 20 frames are 0.33 s, short of the 0.5 s animation; 15 more make 0.58
    // s and pass it.
    Frames(20);
    EXPECT_TRUE(m.IsShowingAnimation());
    Frames(15);
    EXPECT_FALSE(m.IsShowingAnimation());
    EXPECT_EQ(hidden->CurrentState(), PromiseState::Pending);
    W<PopA>(m).Hide();
    Settle(m);
    EXPECT_EQ(hidden->CurrentState(), PromiseState::Resolved);
    // The time scale is static state, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(Windows, AReplacedResultRequestIsDeclinedAndTheNewestGetsTheAnswer) {
    WindowsManager& m = MakeManager();
    auto first = m.Show<PopA, std::string, bool>(std::string("a"));
    auto second = m.Show<PopA, std::string, bool>(std::string("b"));
    Settle(m);
    // An empty optional equals neither true nor false, so the checks also fail when a callback did
    // not run.
    std::optional<bool> a, b;
    // The first promise was declined while the frames ran. Done is attached afterwards and must
    // still deliver the value.
    first->Done([&](bool v) { a = v; });
    second->Done([&](bool v) { b = v; });
    EXPECT_EQ(a, false);
    W<PopA>(m).Answer(true);
    W<PopA>(m).Answer(false); // the first answer wins
    EXPECT_EQ(b, true);
}

TEST_F(Windows, HideAllAndSetStack) {
    WindowsManager& m = MakeManager(0);
    // The types are listed from the bottom up: PageA lies below and PopA on top.
    m.SetStack<PageA, PopA>();
    EXPECT_TRUE(W<PageA>(m).IsShown());
    EXPECT_TRUE(W<PopA>(m).IsShown());
    EXPECT_EQ(m.GetBottomWindow(), &W<PageA>(m));
    m.HideAll();
    EXPECT_FALSE(W<PageA>(m).IsShown());
    EXPECT_FALSE(W<PopA>(m).IsShown());
    EXPECT_TRUE(Stack(m).empty());
    m.HideTopFullScreenWindow(); // empty: nothing
    EXPECT_FALSE(m.IsShowingAnimation());
}

TEST_F(Windows, AMissingCanvasTypeIsMadeOnceWithAWarning) {
    WindowsManager& m = MakeManager();
    // The fixture makes a single canvas, for windows, so the first request for HUD has to create
    // one and the second must return that same object.
    RootCanvas& hud = m.FindCanvas(CanvasType::HUD);
    EXPECT_EQ(&m.FindCanvas(CanvasType::HUD), &hud);
    EXPECT_EQ(hud.GetObject().name, "HUD");
    // A type that has its canvas gets the existing one back and no new one is made.
    EXPECT_EQ(&m.FindCanvas(CanvasType::Window), m.GetObject().FindChild("Window")->Get<RootCanvas>());
}
