/*
 * Checks that ui::KindOf gives a component the kind of the widget type it derives from, and that
 * ui::Find agrees with Object::Get.
 */
#include "WidgetFixture.h"

#include "engine/widgets/Text.h"
#include "engine/widgets/UiKind.h"

using namespace bm;

namespace {
class UiKinds : public test::WidgetFixture {};
struct PlainPart : Component {};
struct FancyImage : Image {};
} // namespace

TEST_F(UiKinds, DerivedTypesTakeTheirBasesKindAndOthersNone) {
    Object& o = Element("Mixed", {0, 0}, {10, 10});
    struct Case {
        Component* c;
        uint8_t kind;
    } cases[] = {
        {o.Add<PlainPart>(), 0},           {o.Add<FancyImage>(), ui::GraphicKind},
        {o.Add<Text>(), ui::GraphicKind},  {o.Add<CanvasGroup>(), ui::GroupKind},
        {o.Add<RectMask>(), ui::MaskKind}, {o.Get<RectTransform>(), ui::RectKind},
        {canvas, ui::CanvasKind},
    };
    // Twice: the second answer comes from what the first one learnt.
    for (int round = 0; round < 2; round++)
        for (auto& c : cases) EXPECT_EQ(ui::KindOf(*c.c), c.kind) << round;
    EXPECT_EQ(ui::Find<Graphic>(o), o.Get<Graphic>());
}

TEST_F(UiKinds, FindSkipsADestroyedComponentAsGetDoes) {
    Object& o = Element("Two", {0, 0}, {10, 10});
    auto* first = o.Add<Image>();
    auto* second = o.Add<Text>();
    Object::Destroy(*first);
    Frames(1);
    // The image was added first, so the text is the answer only if the destroyed image is passed
    // over.
    EXPECT_EQ(ui::Find<Graphic>(o), second);
    EXPECT_EQ(ui::Find<Graphic>(o), o.Get<Graphic>());
    // The parent does carry a Canvas, so null shows that Find stays on the object itself.
    EXPECT_EQ(ui::Find<Canvas>(o), nullptr);
}
