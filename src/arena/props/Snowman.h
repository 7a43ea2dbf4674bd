#pragma once
// Event snowmen: during the winter event the human's ring bursts them, one a
// frame, and each counts toward the snowman mission with a banner showing the
// progress; bots never collect them. Without a snowman mission they stand.
#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <string>

namespace bm {

class SnowmanComponent : public Component {
public:
    Ref<Texture> icon;
    Ref<AudioClip> sfxExplode;
    static void Describe(Fields<SnowmanComponent>& f) {
        f.Inherit<Component>();
        f("icon", &SnowmanComponent::icon)("sfxExplode", &SnowmanComponent::sfxExplode);
    }
};

struct SnowmanSystem {
    static void Install();
    static void Run();
    /// The banner title after a snowman: "1 Snowman Collected <br> 3/50".
    static std::string BannerTitle(float value, float target);
};

} // namespace bm
