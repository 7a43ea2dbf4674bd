#include "rewards/QuilloryBootstrap.h"

#include "engine/core/Log.h"
#include "rewards/Quillory.h"

namespace bm {

void QuilloryBootstrap::Awake() {
    GetObject().SetActive(false);
    Ref<QuilloryBootstrap> self(this);
    Quillory::Init(
        [self] {
            QuilloryBootstrap* me = self.Get();
            if (!me) return; // its scene went while the client booted
            Log::Info("Quillory initialized");
            IStatefulEvent<bool>& live = Quillory::IsLive();
            me->IsLive_OnValueChanged(live.Value());
            // Tied to this component: the menu's scene comes and goes.
            live.OnValueChanged().Subscribe(me, [self](const bool& value) {
                if (QuilloryBootstrap* alive = self.Get()) alive->IsLive_OnValueChanged(value);
            });
        },
        [](const Exception& e) { Log::Error("Quillory initialization failed: " + ExceptionMessage(e)); });
}

void QuilloryBootstrap::IsLive_OnValueChanged(bool live) { GetObject().SetActive(live); }

} // namespace bm
