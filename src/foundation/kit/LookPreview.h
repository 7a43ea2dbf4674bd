#pragma once
// What the reward banner asks of a live preview of avatars: the game's avatar
// preview answers it, and the banner knows no more of that piece than this.
#include "engine/scene/Component.h"

#include <string>

namespace bm {

class LookPreview : public Component {
public:
    /// The avatars wearing the costume `id`, with the face and on a ring in
    /// the circle colour stored as equipped.
    virtual void PresentCostume(const std::string& id) = 0;
    /// The ring alone, in the circle colour `id`; the avatars are hidden.
    virtual void PresentCircle(const std::string& id) = 0;
};

} // namespace bm
