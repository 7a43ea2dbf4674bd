#pragma once
// What the player did this frame. The window (or the driver) feeds it before
// the frame runs; positions are pixels from the bottom left, y up.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace bm {

enum class Key { Back, Enter, Backspace, Delete, Left, Right, Home, End, Tab, Space, A };

class Input {
public:
    static Vec2 PointerPosition();
    static bool PointerHeld();
    /// Went down or up during this frame.
    static bool PointerDown();
    static bool PointerUp();
    static bool KeyDown(Key key);
    static bool BackPressed() { return KeyDown(Key::Back); }
    /// Text typed this frame, UTF-8.
    static const std::string& TypedText();
    /// Wheel movement this frame, positive up.
    static float Scroll();
    static Vec2 ScreenSize();

    // Feeding, by the window or the driver.
    static void BeginFrame();
    static void SetScreenSize(Vec2 pixels);
    static void MovePointer(Vec2 position);
    static void PressPointer(Vec2 position);
    static void ReleasePointer(Vec2 position);
    static void PressKey(Key key);
    static void Type(const std::string& text);
    static void AddScroll(float amount);
    static void Reset();
};

} // namespace bm
