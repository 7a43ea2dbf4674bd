/*
 * Keeps the pointer, keys, typed text and scroll in one shared record that the window or driver
 * writes and the game reads. Moments such as a press or a typed letter last until BeginFrame wipes
 * them, while the pointer's place and held state carry over.
 */
#include "engine/scene/Input.h"

#include <set>

namespace bm {
namespace {
struct InputState {
    Vec2 pointer{0};
    bool held = false, down = false, up = false;
    std::set<Key> keys;
    std::string typed;
    float scroll = 0;
    Vec2 screen{540, 960};
};
InputState& I() {
    static InputState s;
    return s;
}
} // namespace

Vec2 Input::PointerPosition() { return I().pointer; }
bool Input::PointerHeld() { return I().held; }
bool Input::PointerDown() { return I().down; }
bool Input::PointerUp() { return I().up; }
bool Input::KeyDown(Key key) { return I().keys.count(key) > 0; }
const std::string& Input::TypedText() { return I().typed; }
float Input::Scroll() { return I().scroll; }
Vec2 Input::ScreenSize() { return I().screen; }

void Input::BeginFrame() {
    auto& s = I();
    s.down = s.up = false;
    s.keys.clear();
    s.typed.clear();
    s.scroll = 0;
}
void Input::SetScreenSize(Vec2 pixels) { I().screen = pixels; }
void Input::MovePointer(Vec2 p) { I().pointer = p; }
void Input::PressPointer(Vec2 p) {
    auto& s = I();
    s.pointer = p;
    s.held = true;
    s.down = true;
}
// A press and release within one frame leave PointerDown and PointerUp both true and PointerHeld
// false, so a quick tap is still seen.
void Input::ReleasePointer(Vec2 p) {
    auto& s = I();
    s.pointer = p;
    s.held = false;
    s.up = true;
}
void Input::PressKey(Key key) { I().keys.insert(key); }
void Input::Type(const std::string& text) { I().typed += text; }
void Input::AddScroll(float amount) { I().scroll += amount; }
// The screen size describes the window, not the run, so it survives.
void Input::Reset() {
    Vec2 screen = I().screen;
    I() = InputState{};
    I().screen = screen;
}

} // namespace bm
