#pragma once
// Boots the rewards client from a scene and shows its own object (the tracker
// button) only while the live-version gate is open; hidden during the boot.
#include "engine/scene/Object.h"

namespace bm {

class QuilloryBootstrap : public Component {
public:
    void Awake() override;
    static void Describe(Fields<QuilloryBootstrap>&) {}

private:
    void IsLive_OnValueChanged(bool live);
};

} // namespace bm
