#pragma once
// The reward-currency balance: fetched from the back end at start and at each
// resume, cached locally, published as an observable. A failed fetch
// republishes the cached balance. A balance that comes with the answer of a
// call made before the one whose balance is shown is older news, and dropped.
#include "framework/app/App.h"
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

namespace bm {

class WalletManager : public Module, public IWalletManager {
public:
    using DependsOn = TypeList<ICloudScriptManager>;

    IPromisePtr<> Refresh() override;
    void ForceRefresh(int32_t amount) override;
    IStatefulEvent<int32_t>& Credits() override { return credits; }
    std::string Country() const override { return wallet.country; }
    void SetCloudScript(ICloudScriptManager* gateway) { cloudScriptManager = gateway; }

protected:
    IPromisePtr<> GetInitPromise() override;

private:
    void Accept(const Wallet& answer);
    /// How new a balance arriving now is: twice the number of the call being
    /// answered, or one more than twice the latest call's outside an answer.
    static uint64_t AgeOfNews();
    /// True, and remembered, when a balance arriving now is no older than the shown one.
    bool Newest();
    StatefulEvent<int32_t> credits{0};
    Wallet wallet;
    ICloudScriptManager* cloudScriptManager = nullptr;
    uint64_t newestApplied = 0;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace bm
