#pragma once
// The module bases. A module is a plain object (Module) or a component on a
// persistent object (BehaviourModule); both run the same life: SetUp with the
// application, Init once its dependencies settled (GetInitPromise does the
// work, OnInit follows its success), Unload at the end.
//
// A throw from OnSetUp, GetInitPromise or OnInit counts as a failed
// initialization: Init then answers a rejected promise instead of unwinding,
// so the application logs the module and goes on. OnInit runs before any
// success callback a caller attaches to the promise that Init returns.
#include "engine/scene/Object.h"
#include "framework/modules/Logger.h"
#include "framework/modules/ModuleLink.h"

namespace bm {

/// The life shared by both module bases.
class ModuleBase : public virtual IModule {
public:
    IPromisePtr<> Init() final;
    void SetUp(IApp& app) final;
    std::vector<ModuleLink> GetDependencies() override;

    void SetConfig(ModuleConfigLink link) { configLink = std::move(link); }
    const ModuleConfigLink& ConfigLink() const { return configLink; }
    /// The settings asset as T; nothing when unset, missing or of another type.
    template <typename T>
    T* GetModuleConfig() const {
        if (configLink.IsEmpty() || !configLink.HasValue()) return nullptr;
        return dynamic_cast<T*>(configLink.Value());
    }
    /// The stored init promise, or nothing before the first Init.
    IPromisePtr<> InitPromise() const { return initPromise; }
    /// The dependency interfaces that a class declares, in order.
    static std::vector<std::type_index> GetDependenciesForType(std::type_index moduleType);

protected:
    bool Initialized() const { return initPromise && initPromise->CurrentState() == PromiseState::Resolved; }
    IApp* App() const { return app; }

    virtual void OnSetUp(IApp&) {}
    virtual void OnInit() {}
    /// The module's own initialization; resolved at once unless overridden.
    virtual IPromisePtr<> GetInitPromise() { return Promise<>::Resolved(); }

private:
    PromisePtr<> initPromise;
    IApp* app = nullptr;
    ModuleConfigLink configLink;
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0); // callbacks test it before touching the module
};

/// Base of plain modules. Its log lines print only when enabled: by the
/// settings asset's enableDebugLog when there is one, else by EnableDebugLog().
class Module : public ModuleBase {
public:
    void Unload() override {}

protected:
    virtual bool EnableDebugLog() const { return false; }
    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;
    void LogWarning(const std::string& message) const;

private:
    bool LogEnabled() const;
};

/// Base of modules that are a component of a persistent object.
class BehaviourModule : public Component, public ModuleBase {
public:
    /// Destroys the module's object, children included.
    void Unload() override;
};

/// A component module made of the modules on its object and active children,
/// set up together and initialized one after another; a failing child is
/// skipped and the composite still resolves.
class CompositeModule : public BehaviourModule {
public:
    template <typename T>
    std::vector<T*> GetSubmodules() const {
        std::vector<T*> out;
        for (auto& m : subModules)
            if (auto* t = dynamic_cast<T*>(m.Get())) out.push_back(t);
        return out;
    }

protected:
    void OnSetUp(IApp& app) override;
    IPromisePtr<> GetInitPromise() override;
    virtual void OnSubModuleInitialized(IModule&) {}

private:
    void Step(size_t index, PromisePtr<> done);
    std::vector<ModuleHolder> subModules;
};

/// A stand-in that warns that its module is not implemented.
class DummyModule : public IModule {
public:
    IPromisePtr<> Init() override;
    void Unload() override {}
    std::vector<ModuleLink> GetDependencies() override { return {}; }
    void SetUp(IApp&) override {}
};

// ---- registry entry of a module class ---------------------------------------

namespace module_detail {
template <typename C>
std::vector<std::type_index> DependsOn() {
    if constexpr (requires { typename C::DependsOn; }) {
        return []<typename... D>(TypeList<D...>*) {
            return std::vector<std::type_index>{typeid(D)...};
        }(static_cast<typename C::DependsOn*>(nullptr));
    } else {
        return {};
    }
}
} // namespace module_detail

template <typename C, typename... Is>
ModuleRegistry& ModuleRegistry::AddModule(std::string name) {
    static_assert(std::is_base_of_v<IModule, C>, "a module class derives a module base");
    static_assert((std::is_base_of_v<Is, C> && ...), "a module class implements the interfaces it is listed with");
    ModuleClassInfo info;
    info.name = name;
    info.shortName = ShortOf(name);
    info.type = typeid(C);
    info.dependsOn = module_detail::DependsOn<C>();
    info.interfaces = {std::type_index(typeid(Is))...};
    if constexpr (requires { typename C::Config; }) info.configType = std::type_index(typeid(typename C::Config));
    if constexpr (std::is_base_of_v<Component, C>) {
        info.component = true;
        TypeRegistry::Get().Add<C>(name); // so that module templates can carry it
        info.add = [](Object& o) -> IModule* { return o.Add<C>(); };
    } else {
        info.construct = [](const ModuleConfigLink* config) -> std::unique_ptr<IModule> {
            if constexpr (std::is_constructible_v<C, const ModuleConfigLink&>) {
                if (config) return std::make_unique<C>(*config);
            }
            if constexpr (std::is_default_constructible_v<C>)
                return std::make_unique<C>();
            else
                throw std::runtime_error("no constructor without arguments");
        };
    }
    Insert(std::move(info));
    return *this;
}

} // namespace bm
