#pragma once
// Fills a grid with copies of a template, each with its own tint and atlas
// cell: the engine's test scene uses it for its crowd of instanced figures.
#include "engine/render/Renderer.h"

namespace bm {

class DemoGrid : public Component {
public:
    std::string prefab; // template path
    int columns = 10;
    int rows = 10;
    Vec2 spacing{1, 1};
    std::vector<Color> colors;
    int cells = 1;    // atlas cells handed out in turn to the copies' textured parts
    float jitter = 0; // random offset and turn, so the grid looks less like one
    static void Describe(Fields<DemoGrid>& f) {
        f.Inherit<Component>();
        f("prefab", &DemoGrid::prefab)("columns", &DemoGrid::columns)("rows", &DemoGrid::rows);
        f("spacing", &DemoGrid::spacing)("colors", &DemoGrid::colors)("cells", &DemoGrid::cells);
        f("jitter", &DemoGrid::jitter);
    }
    void Awake() override;
};

} // namespace bm
