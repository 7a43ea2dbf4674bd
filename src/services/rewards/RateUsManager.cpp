#include "services/rewards/RateUsManager.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "services/core/JsonSerializator.h"
#include "services/playfab/PlayfabApi.h"
#include "ui/stock/PopUpWindow.h"

namespace bm {

std::type_index& RateUsManager::RateUsWindowType() {
    static std::type_index type = typeid(void);
    return type;
}

std::string RateUsManager::StorePage(const std::string& host) {
    return ResolveBackendAddress(host) + "/store/apps/details?id=" + DeviceInfo::ApplicationId();
}

IPromisePtr<> RateUsManager::GetInitPromise() {
    // A record that does not read is logged and the default one is used.
    if (auto* cache = App() ? App()->Serializator() : nullptr)
        if (!ReadCachedRecord(*cache, state)) cache->Serialize(state, true);
    return Promise<>::Resolved();
}

IPromisePtr<bool> RateUsManager::TryToRateUs() {
    if (state.wasGameRated) return Promise<bool>::Resolved(false);
    auto answer = Promise<bool>::Create();
    auto* windows = App() ? App()->GetModule<IWindowsManager>() : nullptr;
    IWindow* shown = windows ? windows->ShowWindow(RateUsWindowType(), {}) : nullptr;
    auto* rateUs = dynamic_cast<IRateUsWindow*>(shown);
    if (!rateUs) return answer; // nothing to ask with: the question stays open
    std::weak_ptr<int> life = alive;
    rateUs->OnGameRated().Subscribe([this, life, answer] {
        if (life.expired()) return;
        if (auto* w = App() ? App()->GetModule<IWindowsManager>() : nullptr)
            w->Show<PopUpWindow>(std::string("#thanks"));
        state.wasGameRated = true;
        if (auto* cache = App() ? App()->Serializator() : nullptr) cache->Serialize(state, true);
        if (answer->IsPending()) answer->Resolve(true);
    });
    return answer;
}

} // namespace bm
