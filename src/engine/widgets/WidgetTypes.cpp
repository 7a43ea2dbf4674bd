/*
 * Pairs each widget component class with the name it is registered under, then installs the
 * interface's frame hooks.
 */
#include "engine/widgets/WidgetTypes.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiSystem.h"

namespace bm {

void RegisterWidgetTypes() {
    // The names are written out by hand, so renaming a class leaves its registered name as it was.
    TypeRegistry::Get()
        .Add<RectTransform>("Bm.RectTransform")
        .Add<Canvas>("Bm.Canvas")
        .Add<CanvasGroup>("Bm.CanvasGroup")
        .Add<RectMask>("Bm.RectMask")
        .Add<Image>("Bm.Image")
        .Add<RawImage>("Bm.RawImage")
        .Add<HitArea>("Bm.HitArea")
        .Add<Text>("Bm.Text")
        .Add<SpriteSet>("Bm.SpriteSet")
        .Add<PointerEvents>("Bm.PointerEvents")
        .Add<Button>("Bm.Button")
        .Add<Toggle>("Bm.Toggle")
        .Add<Slider>("Bm.Slider")
        .Add<InputField>("Bm.InputField")
        .Add<ScrollRect>("Bm.ScrollRect")
        .Add<LayoutGroup>("Bm.LayoutGroup")
        .Add<LayoutElement>("Bm.LayoutElement")
        .Add<ContentSizeFitter>("Bm.ContentSizeFitter");
    // Install returns early after its first run, so calling this function again adds no second set
    // of hooks.
    UiSystem::Install();
}

} // namespace bm
