#pragma once
// Module links, the manifest and the factories. A link names a module by two
// stored type names (service interface, implementing class) and may point at
// a module template and a settings asset. The manifest is a settings asset
// whose links, in the order its class lists them, are the modules the
// application creates; which class, template and settings each link names is
// data, so changing a link needs no rebuild.
#include "framework/modules/ModuleRegistry.h"
#include "framework/util/Link.h"

#include <memory>
#include <string>
#include <vector>

namespace bm {

class BehaviourModule;

/// Base of module settings assets.
class ModuleConfig : public Asset {
public:
    bool enableDebugLog = false;
    static void Describe(Fields<ModuleConfig>& f) { f("enableDebugLog", &ModuleConfig::enableDebugLog); }
};

class ModuleConfigLink : public LinkTo<ModuleConfig> {
public:
    using LinkTo::LinkTo;
};
/// A module template: a stored object tree whose root carries the module. The
/// look-ups are out of line, so that this header needs only the forward
/// declaration of BehaviourModule (its definition includes this header).
class BehaviourModuleLink : public Link {
public:
    using Link::Link;
    /// The template's module component, or nothing.
    BehaviourModule* Value() const;
    bool HasValue() const override;
    /// The template's stored copy, or nothing.
    Object* Template() const;
    void Reset() override;

private:
    mutable Ref<Component> cached;
};

/// A created module: plain modules are owned here, component modules by their
/// object (held weakly, so a destroyed one reads as absent).
class ModuleHolder {
public:
    ModuleHolder() = default;
    explicit ModuleHolder(std::unique_ptr<IModule> owned);
    explicit ModuleHolder(IModule& componentModule);
    IModule* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    IModule* operator->() const { return Get(); }

private:
    std::unique_ptr<IModule> owned;
    Ref<Component> component;
};

class ModuleLink {
public:
    std::string implementationType;
    std::string interfaceType;
    BehaviourModuleLink behaviourLink;
    ModuleConfigLink configLink;

    static void Describe(Fields<ModuleLink>& f) {
        f("implementationType", &ModuleLink::implementationType)("interfaceType", &ModuleLink::interfaceType);
        f("behaviourLink", &ModuleLink::behaviourLink)("configLink", &ModuleLink::configLink);
    }

    ModuleLink() = default;
    /// A link that names only its interface.
    explicit ModuleLink(std::type_index interfaceType);
    ModuleLink(std::type_index implementation, std::type_index interfaceType, BehaviourModuleLink behaviour = {},
               ModuleConfigLink config = {});
    template <typename I>
    static ModuleLink Create() {
        return ModuleLink(typeid(I));
    }

    const ModuleClassInfo* ImplementationType() const;
    const ModuleInterfaceInfo* InterfaceType() const;
    bool HasImplementation() const { return ImplementationType() != nullptr; }
    /// No template, no interface name and no implementation name.
    bool IsEmpty() const { return behaviourLink.IsEmpty() && interfaceType.empty() && implementationType.empty(); }

    /// "Interface: X, Implementation: Y, Config: Z, Behaviour: W", or "empty".
    std::string ToString() const;
    bool operator==(const ModuleLink& o) const {
        return behaviourLink == o.behaviourLink && interfaceType == o.interfaceType &&
               implementationType == o.implementationType;
    }
    size_t Hash() const;

    /// Implementation known, settings set and present, class takes settings.
    bool IsConfigured() const;
    /// From the template when it carries the interface, else by class.
    ModuleHolder CreateModule(std::type_index interfaceType) const;
};

/// Creates modules. Generic operations are one type-erased virtual each.
class IModuleFactory {
public:
    virtual ~IModuleFactory() = default;
    virtual ModuleHolder CreateModuleFor(std::type_index interfaceType) = 0;
    virtual ModuleHolder CreateModule(const ModuleLink& link) = 0;
    virtual std::vector<ModuleLink> GetModuleLinks() = 0;
    template <typename T>
    ModuleHolder CreateModule() {
        return CreateModuleFor(typeid(T));
    }
};

/// Builds a module from its class alone, through the registry.
class RuntimeModuleFactory : public IModuleFactory {
public:
    ModuleHolder CreateModuleFor(std::type_index interfaceType) override {
        return CreateAnyImplementation(interfaceType, nullptr);
    }
    ModuleHolder CreateModule(const ModuleLink& link) override;
    std::vector<ModuleLink> GetModuleLinks() override { return {}; }
    /// The first registered component class implementing the interface, else
    /// the first plain one that constructs.
    static ModuleHolder CreateAnyImplementation(std::type_index interfaceType, const ModuleConfigLink* config);
};

/// One manifest field: its name, the interface it is restricted to, its link.
struct ManifestEntry {
    std::string field;
    std::type_index interfaceType;
    const ModuleLink* link;
};

/// Base of manifest assets. A concrete manifest declares one ModuleLink field
/// per module and lists them, in creation order, in Entries():
///
///   std::vector<ManifestEntry> Entries() const override {
///       return {Entry<IProgressTracker>("progress", progress), Entry<ICloudAuthentication>("auth", auth)};
///   }
class BaseModuleManifest : public Asset, public IModuleFactory {
public:
    virtual std::vector<ManifestEntry> Entries() const = 0;

    /// Links in field order, leaving out empty ones and unknown classes.
    std::vector<ModuleLink> GetModuleLinks() override;
    ModuleHolder CreateModule(const ModuleLink& link) override;
    ModuleHolder CreateModuleFor(std::type_index interfaceType) override;

protected:
    template <typename I>
    static ManifestEntry Entry(const char* field, const ModuleLink& link) {
        return {field, typeid(I), &link};
    }
    RuntimeModuleFactory runtimeModuleFactory;
};

class ModuleManifestLink : public LinkTo<BaseModuleManifest> {
public:
    using LinkTo::LinkTo;
};

/// The boot settings, at resources path "Configs/BootConfig".
class BootConfig : public Asset {
public:
    static constexpr const char* Path = "Configs/BootConfig";
    int32_t buildNumber = 0;
    ModuleManifestLink modulesManifest = Link::Create<ModuleManifestLink>("ModuleManifest");
    static void Describe(Fields<BootConfig>& f) {
        f("buildNumber", &BootConfig::buildNumber)("modulesManifest", &BootConfig::modulesManifest);
    }
    /// Loaded on first use and kept; throws when the asset is missing.
    static BootConfig& Main();
};

class BootConfigLink : public LinkTo<BootConfig> {
public:
    using LinkTo::LinkTo;
};

} // namespace bm

template <>
struct std::hash<bm::ModuleLink> {
    size_t operator()(const bm::ModuleLink& l) const { return l.Hash(); }
};
