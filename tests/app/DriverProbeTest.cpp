#include "app/DriverProbe.h"
#include "../engine/widgets/WidgetFixture.h"
#include "engine/widgets/Text.h"

#include <functional>

namespace bm::test {
namespace {

// What the driver reads as on screen: a label counts only while a player
// could see it, so that a step waiting for a text is not fooled by a screen
// that is staged, put away or switched off.
class Probe : public WidgetFixture {
protected:
    Object& Label(const std::string& text, Object* parent = nullptr) {
        Object& o = Element(text, {0, 0}, {400, 100}, parent);
        o.Add<Text>()->text = text;
        return o;
    }
    bool Seen(const std::string& text) {
        Frames(1);
        return probe.TextVisible(text);
    }
    DriverProbe probe;
};

TEST_F(Probe, ALabelCountsOnlyWhileItIsDrawnOnScreen) {
    struct Case {
        const char* how;
        std::function<void(Object& screen)> hide;
    } cases[] = {
        {"screen switched off", [](Object& s) { s.SetActive(false); }},
        {"screen scaled to nothing", [](Object& s) { s.GetTransform().SetLocalScale(Vec3(0)); }},
        {"screen moved three screens up",
         [](Object& s) {
             s.Get<RectTransform>()->SetAnchoredPosition({0, 6624});
         }},
        {"screen faded out", [](Object& s) { s.Add<CanvasGroup>()->SetAlpha(0); }},
        {"screen's own canvas off", [](Object& s) { s.Add<Canvas>()->SetEnabled(false); }},
    };
    Label("Always");
    for (const Case& c : cases) {
        Object& screen = Element(std::string("Result ") + c.how, {0, 0}, {800, 800});
        Object& row = Element("Row", {0, 0}, {600, 200}, &screen);
        Label(c.how, &row);
        ASSERT_TRUE(Seen(c.how)) << c.how;
        c.hide(screen);
        EXPECT_FALSE(Seen(c.how)) << c.how;
        EXPECT_TRUE(Seen("Always")) << c.how;
        Object::DestroyImmediate(screen);
    }
}

TEST_F(Probe, NothingOnACanvasThatIsNotShownCounts) {
    Object& overlay = Object::Create("Overlay");
    overlay.Add<Canvas>();
    overlay.Add<RectTransform>();
    Label("Over", &overlay);
    ASSERT_TRUE(Seen("Over"));
    overlay.Get<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(Seen("Over"));
    overlay.Get<Canvas>()->SetEnabled(true);
    canvasObject->SetActive(false);
    overlay.SetParent(canvasObject, false); // now nested under a switched-off root
    EXPECT_FALSE(Seen("Over"));
}

} // namespace
} // namespace bm::test
