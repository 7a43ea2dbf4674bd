#pragma once
// The reward buff popup, scene "Buff": a rewarded ad buys ten minutes of
// bigger match rewards, counted from the moment the ad pays out. The buff
// itself is only the stored start time ("user_buff_start", UTC ticks).
#include "foundation/core/Singleton.h"
#include "foundation/kit/Utility.h"

namespace bm {

class BuffController : public SceneSingleton<BuffController> {
public:
    struct UserInterface : BaseUserInterface {
        Ref<Image> background;
        Ref<RectTransform> window, particle;
        Color originalColorBackground{1, 1, 1, 1};
        Vec3 originalScaleWindow{1}, originalScaleParticle{1};
        void Initialize();
        float Show() override;
        float Hide() override;
        static void Describe(Fields<UserInterface>& f);
    };
    UserInterface userInterface;

    void Start() override { userInterface.Show(); }
    /// Asks for the ad; a buff starts when it pays out.
    void BuffPlayer();
    void Close();

    static void Describe(Fields<BuffController>& f);

private:
    Routine Closing();
    bool closing = false;
};

} // namespace bm
