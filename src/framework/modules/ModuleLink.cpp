/*
 * Turns stored type names, templates and settings into live modules. A manifest passes each link
 * to ModuleLink::CreateModule, which copies the template when its root carries the wanted
 * interface and otherwise hands over to RuntimeModuleFactory, which builds from the registered
 * class or searches for one that lists the interface. Every route answers a ModuleHolder, and an
 * empty holder means that nothing could be made. Settings are attached during creation, before the
 * caller gets the module and can run SetUp or Init.
 */
#include "framework/modules/ModuleLink.h"

#include "engine/core/Log.h"
#include "framework/modules/Module.h"

#include <functional>

namespace bm {

// ---- holder -----------------------------------------------------------------------

ModuleHolder::ModuleHolder(std::unique_ptr<IModule> m) : owned(std::move(m)) {}
// A module that is not a Component leaves the holder empty, since the cast gives null.
ModuleHolder::ModuleHolder(IModule& componentModule) : component(dynamic_cast<Component*>(&componentModule)) {}

// The component is looked up again on each call, so the answer can turn null once its object is
// destroyed; don't keep the pointer across frames or callbacks.
IModule* ModuleHolder::Get() const {
    if (owned) return owned.get();
    return dynamic_cast<IModule*>(component.Get());
}

// ---- module template ---------------------------------------------------------------

BehaviourModule* BehaviourModuleLink::Value() const {
    // The cache is used only while the component lives. After that, or when no module was found
    // last time, the template is searched again.
    if (auto* c = cached.Get()) return dynamic_cast<BehaviourModule*>(c);
    Object* o = Template();
    if (!o) return nullptr;
    BehaviourModule* m = o->Get<BehaviourModule>();
    cached = Ref<Component>(m);
    return m;
}

// Answers without filling the cache; only Value does that.
bool BehaviourModuleLink::HasValue() const {
    if (cached) return true;
    if (path == NULL_PATH) return false;
    Object* o = Template();
    return o && o->Get<BehaviourModule>();
}

Object* BehaviourModuleLink::Template() const {
    std::string p = ResourcesPath();
    return p.empty() ? nullptr : Resources::Template(p);
}

// The cache has to go together with the path, or Value would keep answering the old template's
// module.
void BehaviourModuleLink::Reset() {
    Link::Reset();
    cached.Reset();
}

// ---- link -------------------------------------------------------------------------

namespace {
// Interfaces are searched before classes. An unregistered type gives an empty name.
std::string StoredName(std::type_index type) {
    auto& r = ModuleRegistry::Get();
    if (auto* i = r.FindInterface(type)) return i->name;
    if (auto* c = r.FindClass(type)) return c->name;
    return {};
}
} // namespace

// For an unregistered interface the name stays empty, so the link does not record which type was
// asked for.
ModuleLink::ModuleLink(std::type_index i) : interfaceType(StoredName(i)) {}

ModuleLink::ModuleLink(std::type_index implementation, std::type_index i, BehaviourModuleLink behaviour,
                       ModuleConfigLink config)
    : implementationType(StoredName(implementation)), interfaceType(StoredName(i)), behaviourLink(std::move(behaviour)),
      configLink(std::move(config)) {}

const ModuleClassInfo* ModuleLink::ImplementationType() const {
    return ModuleRegistry::Get().FindClass(implementationType);
}
const ModuleInterfaceInfo* ModuleLink::InterfaceType() const {
    return ModuleRegistry::Get().FindInterface(interfaceType);
}

// Parts that don't resolve are left out, so a link holding nothing but unknown names prints
// "empty" although IsEmpty() is false.
std::string ModuleLink::ToString() const {
    std::string s;
    if (auto* i = InterfaceType()) s += "Interface: " + i->shortName;
    if (auto* c = ImplementationType()) s += ", Implementation: " + c->shortName;
    if (!configLink.IsEmpty())
        if (auto* config = configLink.Value()) s += ", Config: " + config->name;
    if (!behaviourLink.IsEmpty())
        if (Object* t = behaviourLink.Template()) s += ", Behaviour: " + t->name;
    return s.empty() ? "empty" : s;
}

// Uses the same three fields as operator==. Settings are in neither, so two links that differ only
// in configLink are equal and hash alike; a field added to one must be added to the other.
size_t ModuleLink::Hash() const {
    size_t h = behaviourLink.Hash();
    h = h * 31 + std::hash<std::string>{}(interfaceType);
    return h * 31 + std::hash<std::string>{}(implementationType);
}

bool ModuleLink::IsConfigured() const {
    auto* c = ImplementationType();
    return c && c->configType && !configLink.IsEmpty() && configLink.HasValue();
}

ModuleHolder ModuleLink::CreateModule(std::type_index interface) const {
    auto* iface = ModuleRegistry::Get().FindInterface(interface);
    // The template is checked before anything is copied, so one that lacks the interface leaves no
    // stray object behind. An unregistered interface skips the search and goes to the factory
    // below.
    Object* prototype = behaviourLink.IsEmpty() ? nullptr : behaviourLink.Template();
    IModule* carried = nullptr;
    if (prototype && iface)
        for (auto& c : prototype->Components())
            if (auto* m = dynamic_cast<IModule*>(c.get()); m && iface->isA(m)) {
                carried = m;
                break;
            }
    if (!carried) {
        static RuntimeModuleFactory shared;
        return shared.CreateModule(*this);
    }
    // A carried module implies both a template and a registered interface, so neither is null from
    // here on.
    Object& copy = Object::Instantiate(*prototype);
    copy.name = prototype->name;
    copy.KeepAcrossLoads();
    IModule* module = nullptr;
    // The module found above belongs to the template. The copy has components of its own, so the
    // search is repeated there with the same test.
    for (auto& c : copy.Components())
        if (auto* m = dynamic_cast<IModule*>(c.get()); m && iface->isA(m)) {
            module = m;
            break;
        }
    if (!module) return {};
    if (IsConfigured())
        if (auto* base = dynamic_cast<ModuleBase*>(module)) base->SetConfig(configLink);
    return ModuleHolder(*module);
}

// ---- runtime factory ------------------------------------------------------------------

namespace {
ModuleHolder Build(const ModuleClassInfo& info, const ModuleConfigLink* config) {
    // Settings count only when the class declares a Config type and the link leads to an existing
    // asset.
    const bool configured = info.configType && config && !config->IsEmpty() && config->HasValue();
    if (info.component) {
        Object& o = Object::Create(info.shortName);
        o.KeepAcrossLoads();
        IModule* m = info.add(o);
        if (configured)
            if (auto* base = dynamic_cast<ModuleBase*>(m)) base->SetConfig(*config);
        return ModuleHolder(*m);
    }
    try {
        // Without settings this needs a default constructor; a class lacking one throws, which is
        // logged below and gives an empty holder.
        auto m = info.construct(configured ? config : nullptr);
        if (!m) return {};
        // A class without a constructor for its settings still gets them.
        if (configured)
            if (auto* base = dynamic_cast<ModuleBase*>(m.get()); base && base->ConfigLink().IsEmpty())
                base->SetConfig(*config);
        return ModuleHolder(std::move(m));
    } catch (const std::exception& e) { Log::Exception(e.what()); } catch (...) {
        Log::Exception("module construction failed: " + info.shortName);
    }
    return {};
}
} // namespace

ModuleHolder RuntimeModuleFactory::CreateModule(const ModuleLink& link) {
    // A known class wins over the interface. A class name that the registry does not know is
    // treated like none, and the interface search takes over.
    if (auto* impl = link.ImplementationType()) return Build(*impl, &link.configLink);
    if (auto* iface = link.InterfaceType()) return CreateAnyImplementation(iface->type, &link.configLink);
    return {};
}

ModuleHolder RuntimeModuleFactory::CreateAnyImplementation(std::type_index interface, const ModuleConfigLink* config) {
    auto& classes = ModuleRegistry::Get().Classes();
    // Matches only interfaces listed at registration; a base of a listed interface does not count
    // unless it is listed too.
    auto implements = [&](const ModuleClassInfo& c) {
        for (auto& i : c.interfaces)
            if (i == interface) return true;
        return false;
    };
    // Components are tried first whatever the registration order: with plain A registered before
    // component B, both listing the interface, B is made.
    for (auto& c : classes)
        if (c.component && implements(c)) {
            ModuleHolder h = Build(c, nullptr);
            if (h && c.configType && config)
                if (auto* base = dynamic_cast<ModuleBase*>(h.Get())) base->SetConfig(*config);
            if (h) return h;
        }
    for (auto& c : classes) {
        if (c.component || !implements(c)) continue;
        // Failures here are not logged, unlike in Build, because a later class may still succeed.
        try {
            auto m = c.construct(c.configType ? config : nullptr);
            if (m) return ModuleHolder(std::move(m));
        } catch (...) {
            // a class that cannot be built is skipped; the search goes on
        }
    }
    return {};
}

// ---- manifest ---------------------------------------------------------------------

std::vector<ModuleLink> BaseModuleManifest::GetModuleLinks() {
    // A link that names only its interface is left out too, as HasImplementation() needs a known
    // class.
    std::vector<ModuleLink> out;
    for (auto& e : Entries())
        if (e.link && !e.link->IsEmpty() && e.link->HasImplementation()) out.push_back(*e.link);
    return out;
}

// The first matching entry in Entries() order wins, and its link need not name the same interface
// as the entry.
ModuleHolder BaseModuleManifest::CreateModuleFor(std::type_index interface) {
    for (auto& e : Entries())
        if (e.interfaceType == interface && e.link && !e.link->IsEmpty() && e.link->HasImplementation())
            return CreateModule(*e.link);
    return {};
}

ModuleHolder BaseModuleManifest::CreateModule(const ModuleLink& link) {
    ModuleHolder made;
    if (!link.IsEmpty()) {
        // A type_index cannot be null, so void stands for an unknown interface; the link is then
        // built from its class.
        auto* iface = link.InterfaceType();
        made = link.CreateModule(iface ? iface->type : std::type_index(typeid(void)));
    }
    // An empty link comes here directly, gets nothing from the factory and ends in the error line.
    if (!made) made = runtimeModuleFactory.CreateModule(link);
    if (!made) Log::Error("Cannot find any implementation of type <b>" + link.ToString() + "</b>!");
    return made;
}

BootConfig& BootConfig::Main() {
    static Ref<BootConfig> held;
    if (BootConfig* b = held.Get()) return *b;
    BootConfig* loaded = Resources::Load<BootConfig>(Path);
    if (!loaded) throw std::runtime_error(std::string("BootConfig not found! Should be at Resources/") + Path);
    // Kept only after a successful load, so a call that threw is followed by a fresh attempt on
    // the next one.
    held = Ref<BootConfig>(loaded);
    return *loaded;
}

} // namespace bm
