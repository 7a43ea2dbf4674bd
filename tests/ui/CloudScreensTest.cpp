// The cloud-account window with its rename entry and its toast, and the
// leaderboard with a long board, drawn by the game's own renderer at the three
// window shapes and driven through the pointer and the keyboard as a player
// would. With BRINDLE_SHOTS set, every picture is written there.
#include "CloudFixture.h"

#include "engine/device/DeviceWindow.h"
#include "engine/render/Graphics.h"
#include "ui/stock/MoreWindows.h"
#include "ui/stock/PopUpWindow.h"

#include <cstdlib>

using namespace bm;
using namespace bm::test;

namespace {

const Vec2 Shapes[] = {{432, 960}, {540, 960}, {720, 960}};

class CloudScreens : public CloudFixture {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.width = 90;
        o.height = 160;
        o.hidden = true;
        // Left open to the end: closing a context leaves some of the driver's
        // own allocations behind.
        DeviceWindow::Open(o);
    }
    void SetUp() override {
        CloudFixture::SetUp();
        Graphics::SetDrawing(true);
    }
    void Size(Vec2 size) {
        Graphics::SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        Input::SetScreenSize(size);
        Frames(2);
    }
    /// Draws the frame through the renderer and returns the picture (rows
    /// from the top); with BRINDLE_SHOTS set, also writes it there.
    std::vector<uint8_t> Screen(const std::string& name, Vec2 size) {
        Graphics::DrawFrame();
        std::vector<uint8_t> rgba = Graphics::ReadScreen();
        if (const char* dir = std::getenv("BRINDLE_SHOTS"))
            Graphics::SavePng(std::string(dir) + "/" + name + "_" + std::to_string(static_cast<int>(size.x)) + ".png",
                              rgba, static_cast<int>(size.x), static_cast<int>(size.y));
        return rgba;
    }
    void Press(Key key) {
        Input::PressKey(key);
        Frames(1);
    }
    void Type(const std::string& text) {
        Input::Type(text);
        Frames(1);
    }
    /// The widget's rectangle lies on the screen, whole.
    static void OnScreen(const Component& c, Vec2 size) {
        bm::Rect r = c.Get<RectTransform>()->ScreenRect();
        EXPECT_GE(r.x, 0) << c.GetObject().name;
        EXPECT_GE(r.y, 0) << c.GetObject().name;
        EXPECT_LE(r.x + r.width, size.x + 0.5f) << c.GetObject().name;
        EXPECT_LE(r.y + r.height, size.y + 0.5f) << c.GetObject().name;
    }
    static bool Overlap(const Component& a, const Component& b) {
        bm::Rect r = a.Get<RectTransform>()->ScreenRect(), s = b.Get<RectTransform>()->ScreenRect();
        return r.x < s.x + s.width && s.x < r.x + r.width && r.y < s.y + s.height && s.y < r.y + r.height;
    }
};

// Rename: the entry opens on the current name, the keyboard edits it, a name
// below three letters brings the short toast up over the entry and takes it
// away after a second, and a good name goes to the login module and back into
// the profile.
TEST_F(CloudScreens, RenameTypesANameAndATooShortOneToastsAndGoesAway) {
    Logged(true);
    WindowsManager& m = Host();
    auto& account = *m.GetWindow<CloudManagerWindow>();
    auto& entry = *m.GetWindow<EnterTextWindow>();
    auto& toast = *m.GetWindow<PopUpMessage>();
    for (Vec2 size : Shapes) {
        SCOPED_TRACE(static_cast<int>(size.x));
        Size(size);
        cloud.profile.name = "Pip";
        cloud.names.clear();
        m.Show<CloudManagerWindow>(Args());
        Settle(m);
        Screen("account", size);
        OnScreen(*account.changeNameButton, size);
        // Not linked: no tick and no name line, so the label stands in the button's middle.
        auto& link = *account.linkFacebookButton;
        bm::Rect button = link.Get<RectTransform>()->ScreenRect(),
                 label = link.statusText->Get<RectTransform>()->ScreenRect();
        EXPECT_NEAR(label.Center().x, button.Center().x, 2);
        EXPECT_FALSE(link.nameText->GetObject().ActiveSelf());

        Tap(*account.changeNameButton);
        Settle(m);
        ASSERT_TRUE(entry.IsShown());
        EXPECT_EQ(entry.title->text, "Enter your name");
        EXPECT_EQ(entry.textField->text, "Pip");
        Tap(*entry.textField);
        ASSERT_TRUE(entry.textField->IsFocused());
        Press(Key::Backspace);
        Press(Key::Backspace);
        Type("o");
        Screen("rename", size);
        EXPECT_EQ(entry.textField->text, "Po");

        Tap(*entry.confirmButton);
        Settle(m);
        ASSERT_TRUE(toast.IsShown());
        EXPECT_EQ(toast.messageText->text, "Too short");
        Screen("rename_too_short", size);
        OnScreen(*toast.messageText, size);
        EXPECT_FALSE(Overlap(*toast.messageText, *entry.textField)) << "the toast hides what was typed";
        EXPECT_FALSE(Overlap(*toast.messageText, *entry.confirmButton)) << "the toast hides the button";
        auto* panel = account.GetObject().GetInChildren<ConnectionPanel>(true);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(Overlap(toast, *panel->statusText)) << "the panel's words read through the toast";
        EXPECT_FALSE(Overlap(toast, *account.logoutButton)) << "the toast sits on a button";
        EXPECT_TRUE(cloud.names.empty());
        Frames(90); // a second and a half: the toast has gone, the entry stays
        Settle(m);
        EXPECT_FALSE(toast.IsShown());
        EXPECT_TRUE(entry.IsShown());

        Tap(*entry.textField);
        Type("ppy Otter");
        EXPECT_EQ(entry.textField->text, "Poppy Otter");
        Tap(*entry.confirmButton);
        ASSERT_EQ(cloud.names, std::vector<std::string>{"Poppy Otter"});
        cloud.profile.name = "Poppy Otter";
        cloud.rename->Resolve(SetDisplayNameResult::Success);
        Settle(m);
        EXPECT_FALSE(entry.IsShown());
        EXPECT_EQ(account.profileNameText->text, "Poppy Otter");
        Screen("account_renamed", size);
        m.HideAll();
        Settle(m);
    }
}

// A board of two hundred rows scrolls by the wheel to its last row and back
// to its first, each row on its own line with its place, name and score in
// the short form, the player's own row kept below the list.
TEST_F(CloudScreens, ALongBoardScrollsToItsEndAndBackWithScoresInTheShortForm) {
    WindowsManager& m = Host();
    auto& w = *m.GetWindow<LeaderboardWindow>();
    FakeBoard crowd("leaderboard_best_crowd"), wins("leaderboard_wins");
    crowd.inSync = true;
    crowd.buffer = FakeBoard::Rows(200);
    crowd.own = FakeBoard::Row(48, "Pip", 1375);
    auto row = [&](int k) { return dynamic_cast<LeaderboardEntryView*>(w.elements->RowAt(k)); };
    // The rows standing inside the list's viewport, top to bottom, by place.
    auto shown = [&] {
        bm::Rect view = w.elements->scrollRect->viewport->ScreenRect();
        std::vector<std::pair<float, std::string>> rows;
        for (auto* e : w.elements->GetActiveElements<LeaderboardEntryView>()) {
            bm::Rect r = e->Get<RectTransform>()->ScreenRect();
            if (r.y + r.height > view.y + 1 && r.y < view.y + view.height - 1)
                rows.push_back({-r.y, e->position->text});
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> places;
        for (auto& [y, p] : rows) places.push_back(p);
        return places;
    };
    for (Vec2 size : Shapes) {
        SCOPED_TRACE(static_cast<int>(size.x));
        Size(size);
        w.Show(std::vector<ILeaderboard*>{&crowd, &wins});
        Settle(m);
        Screen("leaderboard_top", size);
        ASSERT_NE(row(0), nullptr);
        EXPECT_EQ(shown().front(), "1");
        EXPECT_EQ(row(0)->score->text, "250K");
        // At rest the first row stands clear of the list's frame, as its sides do.
        bm::Rect frame = w.elements->Get<RectTransform>()->ScreenRect();
        bm::Rect first = row(0)->Get<RectTransform>()->ScreenRect();
        EXPECT_GT(frame.y + frame.height - (first.y + first.height), 4) << "the first row touches the frame";
        EXPECT_EQ(w.playerEntry->score->text, "1,37K");
        OnScreen(*w.playerEntry, size);

        Vec2 over = w.elements->scrollRect->viewport->ScreenRect().Center();
        Input::MovePointer(over);
        for (int i = 0; i < 600 && w.elements->scrollRect->VerticalNormalizedPosition() > 0.0001f; i++) {
            Input::AddScroll(-5);
            Frames(1);
        }
        Frames(60); // the list comes to rest
        Screen("leaderboard_end", size);
        std::vector<std::string> end = shown();
        ASSERT_FALSE(end.empty());
        EXPECT_EQ(end.back(), "200");
        for (auto* e : w.elements->GetActiveElements<LeaderboardEntryView>())
            if (e->position->text == "200") {
                EXPECT_GT(e->Get<RectTransform>()->ScreenRect().y - frame.y, 4) << "the last row touches the frame";
            }
        for (size_t i = 1; i < end.size(); i++) EXPECT_EQ(std::stoi(end[i]), std::stoi(end[i - 1]) + 1);
        for (auto* e : w.elements->GetActiveElements<LeaderboardEntryView>()) {
            if (e->position->text == "200") { EXPECT_EQ(e->score->text, "1,25K"); }
            // Three digits keep inside the place's disc, not out to its rim.
            bm::Rect text = e->position->Get<RectTransform>()->ScreenRect();
            bm::Rect disc = e->position->GetObject().Parent()->Get<RectTransform>()->ScreenRect();
            EXPECT_LE(text.width, disc.width * 0.71f) << e->position->text;
            EXPECT_LE(text.height, disc.height * 0.71f) << e->position->text;
        }

        for (int i = 0; i < 600 && w.elements->scrollRect->VerticalNormalizedPosition() < 0.9999f; i++) {
            Input::AddScroll(5);
            Frames(1);
        }
        Frames(60);
        Screen("leaderboard_back", size);
        std::vector<std::string> top = shown();
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(top.front(), "1");
        EXPECT_EQ(row(0)->displayName->text, "Mara");
        m.HideAll();
        Settle(m);
    }
}

} // namespace
