/*
 * Runs a module from set-up to a settled init promise and prints its log lines when they are
 * enabled. Init puts GetInitPromise and then OnInit behind one stored promise. A composite plugs
 * into that chain: OnSetUp collects and sets up its submodules, and GetInitPromise walks them with
 * Step, each step continuing from the previous child's outcome. SetUp has to come before Init,
 * because the submodule list is filled there.
 */
#include "framework/modules/Module.h"

#include "framework/app/App.h"

namespace bm {

// ---- life shared by both bases -------------------------------------------------

void ModuleBase::SetUp(IApp& application) {
    // Stored ahead of the hook, so that OnSetUp can already use App().
    app = &application;
    OnSetUp(application);
}

IPromisePtr<> ModuleBase::Init() {
    // The promise is stored before the work starts, so even a call from inside GetInitPromise or
    // OnInit gets it back instead of starting over.
    if (initPromise) return initPromise;
    // The stored promise follows the module's own work and OnInit: a throw
    // from either is a rejection, never an exception through the caller.
    initPromise = Promise<>::Create();
    PromisePtr<> stored = initPromise;
    IPromisePtr<> work;
    try {
        work = GetInitPromise();
    } catch (...) {
        stored->Reject(std::current_exception());
        return stored;
    }
    if (!work) work = Promise<>::Resolved();
    work->Done([this, life = std::weak_ptr<int>(lifeToken), stored] {
        if (life.expired()) return; // the module is gone
        try {
            OnInit();
        } catch (...) {
            stored->Reject(std::current_exception());
            return;
        }
        stored->Resolve();
    });
    // Captures the promise but not the module, so no life check is needed here.
    work->Catch([stored](const Exception& e) { stored->Reject(e); });
    return stored;
}

std::vector<std::type_index> ModuleBase::GetDependenciesForType(std::type_index moduleType) {
    auto* info = ModuleRegistry::Get().FindClass(moduleType);
    return info ? info->dependsOn : std::vector<std::type_index>{};
}

std::vector<ModuleLink> ModuleBase::GetDependencies() {
    std::vector<ModuleLink> out;
    // Looks up the most derived class. Before SetUp there is no application, and each declared
    // dependency then yields an empty link.
    for (auto type : GetDependenciesForType(typeid(*this)))
        out.push_back(app ? app->GetModuleLink(type) : ModuleLink());
    return out;
}

// ---- plain modules ----------------------------------------------------------------

bool Module::LogEnabled() const {
    // A settings asset that is found decides alone: with enableDebugLog false nothing prints, even
    // if EnableDebugLog() answers true.
    if (!ConfigLink().IsEmpty())
        if (auto* config = ConfigLink().Value()) return config->enableDebugLog;
    return EnableDebugLog();
}

void Module::Log(const std::string& m) const {
    if (LogEnabled()) bm::Log::Info(m);
}
void Module::LogError(const std::string& m) const {
    if (LogEnabled()) bm::Log::Error(m);
}
void Module::LogWarning(const std::string& m) const {
    if (LogEnabled()) bm::Log::Warning(m);
}

// ---- component modules ----------------------------------------------------------------

void BehaviourModule::Unload() { Object::Destroy(GetObject()); }

void CompositeModule::OnSetUp(IApp& app) {
    subModules.clear();
    std::vector<IModule*> found;
    GetObject().GetAllInChildren<IModule>(found);
    // This module is left out of its own list, or SetUp would call itself without end.
    for (IModule* m : found)
        if (m != static_cast<IModule*>(this)) subModules.emplace_back(*m);
    for (auto& m : subModules)
        if (IModule* child = m.Get()) child->SetUp(app);
}

IPromisePtr<> CompositeModule::GetInitPromise() {
    auto done = Promise<>::Create();
    Step(0, done);
    return done;
}

// With three children of which the second fails, the calls run Step(0), hook, Step(1), no hook,
// Step(2), hook, and Step(3) resolves the promise.
void CompositeModule::Step(size_t index, PromisePtr<> done) {
    if (index >= subModules.size()) {
        done->Resolve();
        return;
    }
    IModule* child = subModules[index].Get();
    if (!child) return Step(index + 1, done);
    IPromisePtr<> init;
    try {
        // ModuleBase::Init turns throws into rejections, but a child that implements IModule
        // directly may still throw.
        init = child->Init();
    } catch (...) { init = Promise<>::Rejected(std::current_exception()); }
    Ref<Component> self(this);
    init->Done([self, index, done] {
        auto* me = dynamic_cast<CompositeModule*>(self.Get());
        if (!me) return;
        if (IModule* c = me->subModules[index].Get()) me->OnSubModuleInitialized(*c);
        me->Step(index + 1, done);
    });
    init->Catch([self, index, done](const Exception&) {
        if (auto* me = dynamic_cast<CompositeModule*>(self.Get())) me->Step(index + 1, done);
    });
}

IPromisePtr<> DummyModule::Init() {
    Log::Warning("Module " + ModuleRegistry::Get().ShortName(typeid(*this)) + " not implemented!");
    return Promise<>::Resolved();
}

} // namespace bm
