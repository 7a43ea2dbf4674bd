#pragma once
// A frame-time overlay: a smoothed frame time and the frames per second it
// means, shown in a strip along the bottom of the screen.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>

namespace bm {

class FPSDisplay : public Component {
public:
    /// The smoothed real frame time in seconds; 0 before the first frame.
    float deltaTime = 0;

    void Update() override;
    /// One frame of the smoothing: each frame moves a tenth of the way to its own time.
    void Sample(float frameSeconds) { deltaTime += (frameSeconds - deltaTime) * 0.1f; }
    /// "20.0 ms (50 fps)".
    std::string Label() const;
    /// The strip the label is drawn in, from the top left: the full width, a
    /// twenty-fifth of the height, at the bottom.
    static Rect LabelRect(int screenWidth, int screenHeight);

    static void Describe(Fields<FPSDisplay>& f) { f.Inherit<Component>(); }
};

} // namespace bm
