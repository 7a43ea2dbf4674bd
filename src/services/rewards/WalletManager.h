#pragma once
// The reward-currency balance: fetched from the back end at start and at each
// resume, cached locally, published as an observable. A failed fetch
// republishes the cached balance. The server functions that set the balance
// travel one after another (see the cloud-script gateway), so the balance
// last received is the back end's own.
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
    StatefulEvent<int32_t> credits{0};
    Wallet wallet;
    ICloudScriptManager* cloudScriptManager = nullptr;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace bm
