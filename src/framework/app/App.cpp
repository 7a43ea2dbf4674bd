/*
 * Brings the application's modules up in order and tracks how far that has come. Init creates four
 * core modules, then InitModules goes through the factory's links, and the state moves from
 * Loading to CoreModulesInitialized to ModulesInitialized, releasing the actions parked by
 * WaitForState. CreateModule does the main work: it registers a module, waits for its dependencies
 * and then calls its Init. Promises join these steps, and their callbacks hold a shared alive
 * flag, which the destructor and UnloadModules clear, so that late answers do not touch a
 * container that is gone.
 */
#include "framework/app/App.h"

#include <fmt/format.h>

namespace bm {

std::string ToString(AppState s) {
    switch (s) {
    case AppState::Loading:
        return "Loading";
    case AppState::CoreModulesInitialized:
        return "CoreModulesInitialized";
    case AppState::ModulesInitialized:
        return "ModulesInitialized";
    }
    return "Loading";
}

App<void>::Shared& App<void>::S() {
    // Never deleted, so that the state can still be read while other statics are destroyed.
    static auto* s = new Shared;
    return *s;
}

void App<void>::WaitForState(AppState state, std::function<void()> action) {
    if (!action) return;
    // Compares by order, so the enum has to list the states as they are reached. Waiting for a
    // state already passed runs the action at once.
    if (S().state >= state) {
        action();
        return;
    }
    S().awaitingActions[state].push_back(std::move(action));
}

void App<void>::SetState(AppState state) {
    S().state = state;
    auto it = S().awaitingActions.find(state);
    if (it == S().awaitingActions.end()) return;
    // The list is taken out of the map before it runs, so an action that adds a waiter does not
    // change the list being walked. As the state is already set, an action that waits for this
    // same state runs immediately.
    auto actions = std::move(it->second);
    S().awaitingActions.erase(it);
    for (auto& a : actions) Guard("state waiter", a);
}

void App<void>::ResetClassState() {
    S().state = AppState::Loading;
    S().initPromise = Promise<>::Create();
    S().core = nullptr;
    // Waiting actions are dropped without being run.
    S().awaitingActions.clear();
}

// ---- container -------------------------------------------------------------------

AppCore::AppCore() {
    SetCore(this);
    SetStateDirectly(AppState::Loading);
}

AppCore::~AppCore() {
    *alive = false;
    // An older container destroyed after a newer one was made must not unregister the newer one.
    if (Core() == this) SetCore(nullptr);
}

std::string AppCore::ShortImplementation(const ModuleLink& link) const {
    auto* impl = link.ImplementationType();
    return impl ? impl->shortName : std::string();
}

std::optional<size_t> AppCore::FindEntry(const ModuleLink& link) const {
    if (link.IsEmpty()) return std::nullopt;
    // Both halves of the link must match, so one implementation linked under two interfaces has
    // two entries. An index is returned because it still holds after later modules are appended.
    for (size_t i = 0; i < modules.size(); i++)
        if (modules[i].link.implementationType == link.implementationType &&
            modules[i].link.interfaceType == link.interfaceType)
            return i;
    return std::nullopt;
}

bool AppCore::HasModule(const ModuleLink& link, IPromisePtr<>* registered, IModule** module) const {
    auto i = FindEntry(link);
    if (!i) return false;
    // Both out pointers are optional, and they are left untouched when the link is not found.
    if (registered) *registered = modules[*i].registered;
    if (module) *module = modules[*i].module.Get();
    return true;
}

IModule* AppCore::GetModuleForLink(const ModuleLink& link) {
    auto i = FindEntry(link);
    return i ? modules[*i].module.Get() : nullptr;
}

IModule* AppCore::FindModule(const std::function<bool(IModule*)>& isA) {
    for (size_t i = 0; i < modules.size(); i++)
        if (IModule* m = modules[i].module.Get(); m && isA(m)) return m;
    return nullptr;
}

ModuleLink AppCore::GetModuleLink(std::type_index type) {
    if (moduleFactory)
        for (auto& link : moduleFactory->GetModuleLinks())
            if (auto* i = link.InterfaceType(); i && i->type == type) return link;
    if (logger) logger->LogWarning("Core Link of type " + ModuleRegistry::Get().ShortName(type) + " not found");
    // CreateModule turns this empty link into a rejected promise, so a missing core module shows
    // up as a failed creation.
    return {};
}

void AppCore::ReportMissingModule(const std::string& shortName) {
    std::string text =
        "Cannot get module <b>" + shortName + "</b>! Not ready yet. Consider adding a dependency to calling module";
    // The logger is set in Init; before that the engine log takes the message.
    if (logger)
        logger->LogError(text);
    else
        Log::Error(text);
}

IPromisePtr<> AppCore::SafeInit(IModule* module) {
    try {
        // A throw and a null promise both become a rejected promise, so callers have one kind of
        // failure to handle.
        auto p = module->Init();
        return p ? p : Promise<>::Rejected(MakeException("Init gave no promise"));
    } catch (...) { return Promise<>::Rejected(std::current_exception()); }
}

std::vector<ModuleLink> AppCore::SafeDependencies(IModule* module) {
    try {
        return module->GetDependencies();
    } catch (...) {
        logger->LogException(std::current_exception());
        // A module whose dependency list cannot be read is treated as having none.
        return {};
    }
}

IPromisePtr<> AppCore::Init(IBoot* bootObject, std::shared_ptr<ILogger> log, IModuleFactory* factory, bool debug) {
    // A repeated call ignores its arguments and returns the promise of the first.
    if (initialializingStarted) return InitPromise();
    debugMode = debug;
    logger = log ? std::move(log) : std::make_shared<EngineLogger>();
    boot = bootObject;
    moduleFactory = factory;
    initialializingStarted = true;
    SetState(AppState::Loading);

    // The core modules' creation promises, produced while walked. The combiner
    // walks twice (to count, then to subscribe), so the first walk creates the
    // modules and the second finds them registered.
    auto coreSequence = [this] {
        std::vector<IPromisePtr<IModule*>> s;
        s.push_back(CreateModule(GetModuleLink(typeid(ITimer))));
        s.push_back(CreateModule(GetModuleLink(typeid(ISerializator))));
        s.push_back(CreateModule(GetModuleLink(typeid(IServerTime))));
        s.push_back(CreateModule(GetModuleLink(typeid(ILocalizationManager))));
        return s;
    };
    (void)coreSequence();
    auto core = All(coreSequence());
    core->Always([this, a = alive] {
        if (!*a) return;
        // Reached whether or not the core modules succeeded. Actions waiting for this state run
        // before the remaining modules are created.
        SetState(AppState::CoreModulesInitialized);
        auto global = InitModules();
        global->Done([this, a] {
            if (!*a) return;
            SetState(AppState::ModulesInitialized);
            OnInit();
        });
        global->Catch([this, a](const Exception& e) {
            if (*a) logger->LogException(e);
        });
    });
    return InitPromise();
}

IPromisePtr<> AppCore::InitModules() {
    PromisePtr<> global = GlobalInitPromise();
    std::vector<ModuleLink> links = moduleFactory ? moduleFactory->GetModuleLinks() : std::vector<ModuleLink>{};
    std::vector<IPromisePtr<IModule*>> created;
    // These links include the core modules, as GetModuleLink picks them from the same list.
    // CreateModule finds those already registered and does not build them twice.
    for (auto& link : links) created.push_back(CreateModule(link));
    if (links.empty()) {
        if (global->IsPending()) global->Resolve();
        return global;
    }
    auto progress = std::make_shared<std::vector<float>>(links.size(), 0.0f);
    // Counts down on success and failure alike, so one failed module does not keep the global
    // promise pending. Both counters are shared because the callbacks outlive this call.
    auto remaining = std::make_shared<size_t>(links.size());
    for (size_t i = 0; i < links.size(); i++) {
        std::string text = links[i].ToString();
        if (debugMode) logger->Log(fmt::format("Trying to initialize {}", text));
        created[i]->Always([global, progress, remaining, i](IModule* const&) {
            float sum = 0;
            for (float v : *progress) sum += v;
            global->ReportProgress(sum / static_cast<float>(progress->size()));
            (*progress)[i] = 1;
            if (--*remaining == 0 && global->IsPending()) global->Resolve();
        });
        created[i]->Catch([this, a = alive, text](const Exception& e) {
            if (!*a) return;
            logger->LogError(fmt::format("Cannot initialize module {}. Exception was thrown. Skipping...", text));
            logger->LogException(e);
        });
    }
    return global;
}

IPromisePtr<IModule*> AppCore::CreateModule(const ModuleLink& link) {
    if (link.IsEmpty()) return Promise<IModule*>::Rejected(MakeException("Module not found!"));
    auto result = Promise<IModule*>::Create();

    if (auto i = FindEntry(link)) {
        // A known link builds nothing: the new promise follows the registered one, resolving with
        // the existing module or rejecting with its error.
        IModule* existing = modules[*i].module.Get();
        modules[*i].registered->Then([result, existing] { result->Resolve(existing); },
                                     [result](const Exception& e) { result->Reject(e); });
        return result;
    }

    ModuleHolder made = moduleFactory ? moduleFactory->CreateModule(link) : ModuleHolder();
    if (!made) {
        auto* impl = link.ImplementationType();
        auto* iface = link.InterfaceType();
        std::string implName = impl ? impl->shortName : "";
        std::string ifaceName = iface ? iface->shortName : "";
        logger->Log("Cannot create module of type < b >" + implName + "</ b > that implements < b >" + ifaceName +
                    "</ b >.");
        result->Reject(MakeException("Cannot create module of type <b>" + implName + "</b> that implements <b>" +
                                     ifaceName + "</b>."));
        return result;
    }

    IModule* module = made.Get();
    const std::string text = link.ToString();
    // Kept instead of returning at once, so that the module is still entered in the list. A later
    // request for the link then meets the rejected promise and does not build the module again.
    Exception setUpFailure;
    try {
        module->SetUp(*this);
    } catch (...) { setUpFailure = std::current_exception(); }
    auto registered = Promise<>::Create();
    // Must come before the dependencies are walked. If a dependency leads back to this link,
    // FindEntry finds it, and the recursion ends there.
    modules.push_back({registered, std::move(made), link});

    // A module that cannot even be set up fails like one whose initialization failed.
    auto failInit = [this, registered, result, text](const Exception& e) {
        // Both promises must be settled: registered is what other modules wait on, result is what
        // the caller of CreateModule holds.
        logger->LogException(e);
        registered->Reject(e);
        logger->LogError(fmt::format("Cannot resolve dependencies for module {}", text));
        result->Reject(e);
    };
    if (setUpFailure) {
        failInit(setUpFailure);
        return result;
    }

    std::vector<IPromisePtr<>> waits;
    for (const ModuleLink& dependency : SafeDependencies(module)) {
        if (dependency.IsEmpty()) {
            logger->Log(fmt::format("Cannot resolve dependency for module: {}. Cannot find dependency!", text));
            // A dependency without a link is logged and passed over; the module still starts.
            continue;
        }
        if (auto d = FindEntry(dependency)) {
            // Suppose A and B need each other. Creating A creates B, B finds A registered and sees
            // itself in A's list, so B skips the wait. B is initialized first, then A.
            bool circular = false;
            if (IModule* dm = modules[*d].module.Get())
                for (const ModuleLink& back : SafeDependencies(dm))
                    if (back == link) circular = true;
            if (circular) {
                logger->LogError("Circular dependency detected: " + ShortImplementation(dependency) + " and " +
                                 ShortImplementation(link) + " depend on each other");
                continue;
            }
            waits.push_back(modules[*d].registered);
            continue;
        }
        // Stands in for the creation of a new dependency and resolves even when that fails, so the
        // failure is logged and this module goes on without it.
        auto settled = Promise<>::Create();
        waits.push_back(settled);
        auto creation = CreateModule(dependency);
        creation->Done([this, a = alive, settled](IModule* const& d) {
            if (!*a) return;
            // The creation usually resolves after the dependency's own Init has finished, and Init
            // is called here again. A module's Init must therefore accept repeated calls.
            SafeInit(d)->Then([settled] { settled->Resolve(); },
                              [this, settled](const Exception& e) {
                                  logger->LogException(e);
                                  settled->Resolve();
                              });
        });
        creation->Catch([this, a = alive, settled, dependencyText = dependency.ToString(), text](const Exception& e) {
            if (!*a) return;
            logger->LogException(e);
            logger->LogError(fmt::format("Cannot resolve dependency {} for module {}", dependencyText, text));
            settled->Resolve();
        });
    }

    auto ready = All(waits);
    ready->Done([this, a = alive, module, result, registered, text, failInit] {
        if (!*a) return;
        // Init runs once everything in waits has resolved, so dependencies that were waited for
        // have settled by now.
        auto init = SafeInit(module);
        init->Done([this, a, module, result, registered, text] {
            if (!*a) return;
            result->ReportProgress(1);
            result->Resolve(module);
            registered->Resolve();
            if (debugMode) logger->Log(fmt::format("{} initialized", text));
        });
        init->Catch([a, failInit](const Exception& e) {
            if (*a) failInit(e);
        });
    });
    ready->Catch([this, a = alive, module, result, registered, text](const Exception& e) {
        if (!*a) return;
        logger->LogException(e);
        logger->LogError(fmt::format("Cannot resolve dependencies for module {}", text));
        registered->Reject(e);
        result->Resolve(module);
    });
    return result;
}

void AppCore::UnloadModules() {
    *alive = false;
    // The alive flag is cleared first, so promises that settle during unloading start nothing new.
    // The list is emptied after the last Unload, which lets a module still look up the others
    // while it unloads.
    for (size_t i = 0; i < modules.size(); i++)
        if (IModule* m = modules[i].module.Get()) Guard("module unload", [m] { m->Unload(); });
    modules.clear();
}

} // namespace bm
