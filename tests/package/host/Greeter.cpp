#include "Greeter.h"

#include "engine/core/Fields.h"
#include "framework/app/App.h"

#include <cstdio>
#include <stdexcept>

namespace host {

std::string Greeter::Greeting() const {
    if (!auth || !auth->LoggedIn()) return {};
    bm::ICloudProfile* profile = auth->Profile();
    const auto* settings = GetModuleConfig<GreeterConfig>();
    return (settings ? settings->greeting : "Hello") + ", player " + (profile ? profile->Id() : "?");
}

bm::IPromisePtr<> Greeter::GetInitPromise() {
    // The application owns the login module; the pointer holds until the
    // application unloads, which unloads this module first.
    auth = App()->GetModule<bm::ICloudAuthentication>();
    if (!auth) throw std::runtime_error("Greeter needs a login module");
    // A module that waits for the login module starts after the first login
    // attempt has settled, so that login is read here, not awaited.
    if (auth->LoggedIn()) Greet();
    // A plain module is no scene object, so its subscription is not dropped
    // for it: it keeps the token and lets go in Unload.
    onLogin = auth->OnLogin().Subscribe([this] { Greet(); });
    return bm::Promise<>::Resolved();
}

void Greeter::Unload() {
    if (auth) auth->OnLogin().Unsubscribe(onLogin);
    onLogin = {};
    auth = nullptr;
}

void Greeter::Greet() {
    std::printf("greeter: %s\n", Greeting().c_str());
    std::fflush(stdout);
}

void RegisterHostTypes() {
    bm::TypeRegistry::Get().Add<GreeterConfig>("Host.GreeterConfig").Add<HostManifest>("Host.Manifest");
    bm::ModuleRegistry::Get().AddInterface<IGreeter>("Host.IGreeter").AddModule<Greeter, IGreeter>("Host.Greeter");
}

} // namespace host
