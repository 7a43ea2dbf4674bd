#include "foundation/app/Navigation.h"
#include "FoundationFixture.h"

#include <vector>

namespace bm::test {
namespace {

// A stand-in for the main menu: it registers as it wakes, as the menu does,
// and notes each request it answers under the scene's number.
class MenuProbe : public Component {
public:
    static inline std::vector<std::string> answered;
    static inline int woken = 0;

    void Awake() override {
        int number = ++woken;
        Ref<MenuProbe> self(this);
        auto note = [self, number](const char* what) {
            return [self, number, what] {
                if (self) answered.push_back(std::to_string(number) + ":" + what);
            };
        };
        Navigation::RegisterMenu(*this, {.showInterface = note("show"),
                                         .showChosenMap = note("map"),
                                         .toLoading = note("loading"),
                                         .toGame = note("game"),
                                         .consentClosed = note("consent")});
    }
    void OnDestroy() override { Navigation::UnregisterMenu(*this); }
};

class NavigationTest : public FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        MenuProbe::answered.clear();
        MenuProbe::woken = 0;
        TypeRegistry::Get().Add<MenuProbe>("Test.MenuProbe");
    }
    void WriteMenuScene() {
        WriteAsset("Scenes/Menu.yaml",
                   "scene: Menu\nobjects:\n  - name: Menu\n    components: [{type: Test.MenuProbe}]\n");
    }
    static void AskEverything() {
        Navigation::ShowMenu();
        Navigation::ShowChosenMap();
        Navigation::ToLoading();
        Navigation::ToGame();
        Navigation::ConsentClosed();
    }
};

TEST_F(NavigationTest, WithNoMenuEveryRequestDoesNothing) {
    AskEverything();
    EXPECT_FALSE(Navigation::ToMenu()) << "a game without a menu scene loads nothing";
    Frames(2);
    EXPECT_EQ(SceneManager::Loaded().size(), 1u) << "only the test's own scene";

    // The wheel's request waits for a menu, and is answered once.
    EXPECT_FALSE(Navigation::TakeGachaOnReturn());
    Navigation::OpenGachaOnReturn();
    Navigation::OpenGachaOnReturn();
    EXPECT_TRUE(Navigation::TakeGachaOnReturn());
    EXPECT_FALSE(Navigation::TakeGachaOnReturn());
}

TEST_F(NavigationTest, EachRequestReachesTheMenuOfTheSceneLoadedNow) {
    WriteMenuScene();
    EXPECT_TRUE(Navigation::ToMenu());
    Frames(1);
    ASSERT_TRUE(SceneManager::IsLoaded("Menu"));
    AskEverything();
    EXPECT_EQ(MenuProbe::answered, (std::vector<std::string>{"1:show", "1:map", "1:loading", "1:game", "1:consent"}));

    // Unloading is queued: from the frame it runs, the old menu answers no more.
    SceneManager::Unload("Menu");
    Frames(1);
    MenuProbe::answered.clear();
    Navigation::ShowMenu();
    EXPECT_TRUE(MenuProbe::answered.empty());

    // The menu loaded again takes over the road.
    Navigation::ToMenu();
    Frames(1);
    Navigation::ToGame();
    EXPECT_EQ(MenuProbe::answered, std::vector<std::string>{"2:game"});
}

TEST_F(NavigationTest, ALaterMenuReplacesAnEarlierOneAndADyingMenuIsSkipped) {
    Object& first = Object::Create("First");
    first.Add<MenuProbe>();
    Object& second = Object::Create("Second");
    MenuProbe* later = second.Add<MenuProbe>();
    Navigation::ShowMenu();
    EXPECT_EQ(MenuProbe::answered, std::vector<std::string>{"2:show"});

    // The earlier menu going away must not take the later one's registration with it.
    Object::Destroy(first);
    Frames(1);
    Navigation::ShowChosenMap();
    EXPECT_EQ(MenuProbe::answered, (std::vector<std::string>{"2:show", "2:map"}));

    // A menu whose destruction is pending answers nothing, though it is still there until the frame ends.
    Object::Destroy(later->GetObject());
    Navigation::ToLoading();
    EXPECT_EQ(MenuProbe::answered.size(), 2u);
}

} // namespace
} // namespace bm::test
