#pragma once
// The splash's loading sign: a row of images lit one after another, then all
// unlit, then again from the first, a step every `cooldown` seconds of game time.
#include "engine/scene/Component.h"
#include "engine/widgets/Graphic.h"

#include <vector>

namespace bm {

class LoadSign : public Component {
public:
    Ref<Sprite> deactiveSingSprite;
    Ref<Sprite> activeSignSprite;
    float cooldown = 0.5f;
    std::vector<Ref<Image>> signes;

    void Start() override;
    void Update() override;
    void Deactive() { isDeactived = true; }
    void DeactiveAllSignes();
    int CurrentSign() const { return currentSign; }

    static void Describe(Fields<LoadSign>& f) {
        f("deactiveSingSprite", &LoadSign::deactiveSingSprite)("activeSignSprite", &LoadSign::activeSignSprite);
        f("cooldown", &LoadSign::cooldown)("signes", &LoadSign::signes);
    }

private:
    float currentTime = 0;
    bool isDeactived = false;
    int currentSign = 0;
};

} // namespace bm
