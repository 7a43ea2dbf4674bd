#pragma once
// Authoring helpers with no behaviour of their own while the game runs.
#include "engine/scene/Component.h"

namespace bm {

/// An empty component kept for scenes that carry it.
class TestCompression : public Component {
public:
    void Start() override {}
    void Update() override {}
    static void Describe(Fields<TestCompression>& f) { f.Inherit<Component>(); }
};

/// Marks an int field as a render-layer number, for tools that edit templates.
struct LayerAttribute {};

} // namespace bm
