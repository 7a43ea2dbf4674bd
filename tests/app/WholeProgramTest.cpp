// Checks that need every layer in one program: a fault here shows only once
// the game's libraries are linked together.
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"
#include "ui/windows/Window.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

class PlainWindow : public Window {};

// A window component freed with its object leaves the world's lists like any
// other component, so no later frame visits it. The device layer's window
// must not lend the interface's window its destructor.
TEST(WholeProgram, AFreedWindowComponentLeavesTheWorld) {
    Engine::Reset();
    size_t before = World::ComponentCount();
    Object& o = Object::Create("Window");
    o.Add<PlainWindow>();
    EXPECT_GT(World::ComponentCount(), before);
    Object::DestroyImmediate(o);
    EXPECT_EQ(World::ComponentCount(), before);
    Engine::Reset();
}

} // namespace
} // namespace bm
