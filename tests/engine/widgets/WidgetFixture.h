#pragma once
// A fresh engine with the widget types and a root canvas at a phone's screen
// size, plus helpers to build elements and to press the pointer.
#include "support/SceneFixture.h"

#include "engine/scene/Input.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UiSystem.h"
#include "engine/widgets/WidgetTypes.h"

namespace bm::test {

class WidgetFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterWidgetTypes();
        EventSystem::Reset();
        Input::SetScreenSize({1242, 2208});
        canvasObject = &Object::Create("Canvas");
        canvas = canvasObject->Add<Canvas>();
        canvasObject->Add<RectTransform>();
    }
    void TearDown() override {
        Input::SetScreenSize({540, 960});
        SceneFixture::TearDown();
    }
    /// An element under parent (the canvas by default) at a centre-anchored
    /// position and size, in canvas units.
    Object& Element(const std::string& name, Vec2 position, Vec2 size, Object* parent = nullptr) {
        Object& o = Object::Create(name, parent ? parent : canvasObject);
        auto* r = o.Add<RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(position);
        return o;
    }
    /// Element with a plain image that catches touches.
    Object& Panel(const std::string& name, Vec2 position, Vec2 size, Object* parent = nullptr) {
        Object& o = Element(name, position, size, parent);
        o.Add<Image>();
        return o;
    }
    /// Screen pixels of a canvas point (canvas centre is the origin).
    Vec2 Screen(Vec2 canvasPoint) const {
        Vec2 s = Input::ScreenSize();
        return s / 2.f + canvasPoint * canvas->ScaleFactor();
    }
    void Tap(Vec2 screen) {
        Input::PressPointer(screen);
        Input::ReleasePointer(screen);
        Frames(1);
    }
    void Drag(Vec2 from, Vec2 to, int steps = 5) {
        Input::PressPointer(from);
        Frames(1);
        for (int i = 1; i <= steps; i++) {
            Input::MovePointer(from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        Input::ReleasePointer(to);
        Frames(1);
    }
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace bm::test
