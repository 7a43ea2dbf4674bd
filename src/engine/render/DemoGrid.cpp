/*
 * Builds the whole grid once, in Awake, row by row and centred on the object, with a running
 * number that picks each copy's atlas cell or colour.
 */
#include "engine/render/DemoGrid.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"

namespace bm {

void DemoGrid::Awake() {
    // The fixed seed gives the same layout on every run.
    Random random(11);
    int n = 0;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < columns; c++, n++) {
            Object* o = Resources::Instantiate(prefab, &GetObject());
            if (!o) {
                Log::Error("DemoGrid: no template '" + prefab + "'");
                return;
            }
            // Centred: with 10 columns spaced 1 apart, x runs from -4.5 to 4.5.
            Vec3 at{(c - (columns - 1) * 0.5f) * spacing.x, 0, (r - (rows - 1) * 0.5f) * spacing.y};
            at += Vec3(random.Range(-jitter, jitter), 0, random.Range(-jitter, jitter));
            o->GetTransform().SetLocalPosition(at);
            // Without jitter every copy is turned by exactly 180 degrees.
            o->GetTransform().SetLocalEulerAngles({0, 180 + random.Range(-40.f, 40.f) * (jitter > 0), 0});
            for (MeshRenderer* mr : o->GetAllInChildren<MeshRenderer>(true)) {
                if (mr->material && mr->material->texture)
                    mr->atlasCell = n % std::max(1, cells);
                else if (!colors.empty())
                    mr->color = colors[static_cast<size_t>(n) % colors.size()];
            }
        }
}

} // namespace bm
