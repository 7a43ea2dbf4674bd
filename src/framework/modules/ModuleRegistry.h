#pragma once
// The module contract and the explicit registry of module types. There is no
// reflection: each module interface and class is registered by its stored
// name in the layer's Register...Types function, and a module class declares
// what it needs as member types:
//
//   class PlayfabAuthManager : public Module, public ICloudAuthentication {
//   public:
//       using DependsOn = TypeList<INetworkManager, IPrivacyPolicyProvider>;
//       using Config = PlayfabConfig;                 // takes a settings asset
//       explicit PlayfabAuthManager(const ModuleConfigLink& config);
//   };
//   ModuleRegistry::Get().AddModule<PlayfabAuthManager, ICloudAuthentication>("Vendor.PlayfabAuthManager");
//
// Stored names may carry a library qualifier after a comma; only the part
// before the first comma is looked up.
#include "framework/async/Promise.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace bm {

class IApp;
class ModuleLink;
class ModuleConfigLink;
class Object;
class Component;

/// What every module offers the application.
class IModule {
public:
    virtual ~IModule() = default;
    /// Starts initialization once, or returns the promise of the one started.
    virtual IPromisePtr<> Init() = 0;
    virtual void Unload() = 0;
    /// The manifest links of the modules to initialize before this one.
    virtual std::vector<ModuleLink> GetDependencies() = 0;
    /// The first call the application makes on a new module.
    virtual void SetUp(IApp& app) = 0;
};

template <typename... T>
struct TypeList {};

/// A run-time type with the short name that logs and storage keys use.
struct TypeId {
    std::type_index type = typeid(void);
    std::string shortName;
    bool operator==(const TypeId& o) const { return type == o.type; }
};

struct ModuleInterfaceInfo {
    std::string name;
    std::string shortName;
    std::type_index type = typeid(void);
    std::function<bool(const IModule*)> isA;
};

struct ModuleClassInfo {
    std::string name;
    std::string shortName;
    std::type_index type = typeid(void);
    bool component = false;
    std::optional<std::type_index> configType; // set when the class takes settings
    std::vector<std::type_index> dependsOn;    // interfaces it waits for, in order
    std::vector<std::type_index> interfaces;   // module interfaces it implements
    /// Plain classes: constructs, with the settings link when configured.
    std::function<std::unique_ptr<IModule>(const ModuleConfigLink*)> construct;
    /// Component classes: adds the component to an object.
    std::function<IModule*(Object&)> add;
};

class ModuleRegistry {
public:
    static ModuleRegistry& Get();

    template <typename I>
    ModuleRegistry& AddInterface(std::string name) {
        ModuleInterfaceInfo info{name, ShortOf(name), typeid(I),
                                 [](const IModule* m) { return dynamic_cast<const I*>(m) != nullptr; }};
        Insert(std::move(info));
        return *this;
    }

    /// C is a module class implementing the interfaces Is (registered or not).
    template <typename C, typename... Is>
    ModuleRegistry& AddModule(std::string name);

    /// By stored name (qualifier after a comma ignored), full or short.
    const ModuleInterfaceInfo* FindInterface(std::string_view storedName) const;
    const ModuleInterfaceInfo* FindInterface(std::type_index type) const;
    const ModuleClassInfo* FindClass(std::string_view storedName) const;
    const ModuleClassInfo* FindClass(std::type_index type) const;
    /// Every class in registration order.
    const std::vector<ModuleClassInfo>& Classes() const { return classes; }
    /// A registered interface's or class's short name; "?" for an unknown type.
    std::string ShortName(std::type_index type) const;

    static std::string ShortOf(const std::string& name);

private:
    void Insert(ModuleInterfaceInfo info);
    void Insert(ModuleClassInfo info);
    template <typename... D>
    static std::vector<std::type_index> Types(TypeList<D...>*) {
        return {std::type_index(typeid(D))...};
    }
    std::vector<ModuleInterfaceInfo> interfaces;
    std::vector<ModuleClassInfo> classes;
};

/// The short name of a module type, for logs.
template <typename T>
std::string ShortTypeName() {
    return ModuleRegistry::Get().ShortName(typeid(T));
}
template <typename T>
TypeId TypeIdOf() {
    return {typeid(T), ShortTypeName<T>()};
}

} // namespace bm
