#pragma once
// The host's own module: it waits for the login module and tells who is
// logged in, at its start and at every later login.
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"
#include "rewards/QuilloryApp.h"

#include <string>

namespace host {

class IGreeter : public virtual bm::IModule {
public:
    /// The greeting for the player logged in now, or an empty text.
    virtual std::string Greeting() const = 0;
};

class GreeterConfig : public bm::ModuleConfig {
public:
    std::string greeting = "Hello";
    static void Describe(bm::Fields<GreeterConfig>& f) {
        f.Inherit<bm::ModuleConfig>();
        f("greeting", &GreeterConfig::greeting);
    }
};

class Greeter : public bm::Module, public IGreeter {
public:
    using Config = GreeterConfig;
    using DependsOn = bm::TypeList<bm::ICloudAuthentication>;

    std::string Greeting() const override;
    void Unload() override;

protected:
    bm::IPromisePtr<> GetInitPromise() override;

private:
    void Greet();
    bm::ICloudAuthentication* auth = nullptr;
    bm::EventToken onLogin;
};

/// The rewards client's links and the greeter's: the boot creates the
/// modules in this order, each one after the modules it depends on.
class HostManifest : public bm::ModuleManifest {
public:
    bm::ModuleLink greeter;
    std::vector<bm::ManifestEntry> Entries() const override {
        auto entries = ModuleManifest::Entries();
        entries.push_back(Entry<IGreeter>("greeter", greeter));
        return entries;
    }
    static void Describe(bm::Fields<HostManifest>& f) {
        f.Inherit<bm::ModuleManifest>();
        f("greeter", &HostManifest::greeter);
    }
};

/// Registers the host's types; after bm::RegisterAllFrameworkTypes.
void RegisterHostTypes();

} // namespace host
