#pragma once
// A gift box on the map: the first one inside the human's ring bursts, and
// every gift box of the match goes away.
#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace bm {

class ChestComponent : public Component {
public:
    Ref<Texture> icon;
    Ref<AudioClip> sfxExplode;
    Event<> OnCollideWithPlayerEvent;
    void OnDestroy() override { OnCollideWithPlayerEvent.Clear(); }
    static void Describe(Fields<ChestComponent>& f) {
        f.Inherit<Component>();
        f("icon", &ChestComponent::icon)("sfxExplode", &ChestComponent::sfxExplode);
    }
};

} // namespace bm
