/*
 * Boots small applications from fake modules and checks the order of creation and initialization,
 * the logged failures, the application state and the events of the boot object. A test typically
 * sets its static switches, writes a manifest that names the fakes, calls Boot and then compares
 * what they recorded. Slow holds a boot open until the test resolves its promise, which makes the
 * stage between core modules and the rest visible; without it a boot settles before Boot returns.
 * The records and switches are static, so they outlive an application, and SetUp has to reset
 * those that a later test would read.
 */
#include "FrameworkFixture.h"

#include "framework/app/AppSceneBoot.h"
#include "framework/modules/StatefullBehaviourModule.h"

using namespace bm;

namespace {
// Class names in the order of the calls, shared by the fakes built on Tracked. SetUp empties both,
// or names from one test would leak into the next.
std::vector<std::string> created, initialized;

class IAlpha : public virtual IModule {};
class IBeta : public virtual IModule {};
class IGamma : public virtual IModule {};
class ISlow : public virtual IModule {};
class IBroken : public virtual IModule {};
class IAfterBroken : public virtual IModule {};
class ICycleA : public virtual IModule {};
class ICycleB : public virtual IModule {};
class IMissing : public virtual IModule {};
class IPanel : public virtual IModule {};

// Self is the deriving class itself, which is how one body records the right name for each fake. A
// module enters created when it is set up, but initialized only once its init promise has
// resolved, so one that fails or still waits shows in the first list alone.
template <typename Self>
class Tracked : public Module {
protected:
    void OnSetUp(IApp&) override { created.push_back(ShortTypeName<Self>()); }
    void OnInit() override { initialized.push_back(ShortTypeName<Self>()); }
};

class Alpha : public Tracked<Alpha>, public IAlpha {};
// No module is registered for IMissing, so the third dependency cannot be met. That is logged, and
// Beta still initializes after the other two.
class Beta : public Tracked<Beta>, public IBeta {
public:
    using DependsOn = TypeList<IGamma, IAlpha, IMissing>;
};
class Gamma : public Tracked<Gamma>, public IGamma {};
class Slow : public Tracked<Slow>, public ISlow {
public:
    // Assigned when a Slow starts to initialize, so read it only after Boot. Resolving it lets the
    // boot run on to its end.
    static inline PromisePtr<> work;

protected:
    IPromisePtr<> GetInitPromise() override { return work = Promise<>::Create(); }
};
/// Fails in the way a test picks.
class Broken : public Tracked<Broken>, public IBroken {
public:
    // Must be set before Boot, because the constructor already reads it. An empty string gives a
    // module that works.
    static inline std::string how;
    // Fails before there is an object to set up, so in this mode Broken never gets into created.
    Broken() {
        if (how == "constructor") throw std::runtime_error("cannot build");
    }

protected:
    void OnSetUp(IApp& app) override {
        // Recording comes before the throw, so a failed set-up still leaves the name in created.
        Tracked::OnSetUp(app);
        if (how == "setup") throw std::runtime_error("empty title id");
    }
    // Two failures at the same step: a promise that is already rejected, and an exception thrown
    // before any promise exists. The caller has to handle both.
    IPromisePtr<> GetInitPromise() override {
        if (how == "reject") return Promise<>::Rejected(MakeException("refused"));
        if (how == "throw") throw std::runtime_error("thrown in init");
        return Promise<>::Resolved();
    }
};
// Nothing in it fails by itself, so when it is absent from initialized the cause is the dependency
// on IBroken.
class AfterBroken : public Tracked<AfterBroken>, public IAfterBroken {
public:
    using DependsOn = TypeList<IBroken>;
};
// CycleA and CycleB name each other, so neither can have its dependency initialized first.
class CycleA : public Tracked<CycleA>, public ICycleA {
public:
    using DependsOn = TypeList<ICycleB>;
};
class CycleB : public Tracked<CycleB>, public ICycleB {
public:
    using DependsOn = TypeList<ICycleA>;
};
class PanelSettings : public ModuleConfig {
public:
    std::string title;
    static void Describe(Fields<PanelSettings>& f) {
        f.Inherit<ModuleConfig>();
        f("title", &PanelSettings::title);
    }
};
// Not built on Tracked, so it never shows in created or initialized. It is a component as well as
// a module: shade is filled from a template, while the settings come from a separate asset of the
// Config type.
class Panel : public BehaviourModule, public IPanel {
public:
    using Config = PanelSettings;
    int shade = 0;
    static void Describe(Fields<Panel>& f) { f("shade", &Panel::shade); }
};

struct SaveRecord {
    int coins = 0;
    std::string name = "fresh";
    static void Describe(Fields<SaveRecord>& f) { f("coins", &SaveRecord::coins)("name", &SaveRecord::name); }
};
class ISaver : public virtual IModule {};
class Saver : public StatefullBehaviourModule<SaveRecord>, public ISaver {
protected:
    // Coins become 5 where the struct itself starts at 0, so a test can tell this default state
    // from a record that was merely constructed.
    std::shared_ptr<SaveRecord> GetDefaultState() override {
        auto s = std::make_shared<SaveRecord>();
        s->coins = 5;
        return s;
    }
};
// No test code connects it to the application; it only has to be a component in the scene when the
// boot finishes.
class Listener : public AppListener {
public:
    int heard = 0;

protected:
    void OnAppInitialized() override { heard++; }
};

class TestApp : public App<TestApp> {
public:
    // Static so that the count can be read without an instance and survives an unload; SetUp sets
    // it back to 0.
    static inline int onInits = 0;

protected:
    void OnInit() override { onInits++; }
};
class TestBoot : public AppBoot<TestApp> {
public:
    // Calls of the virtual hooks, kept apart from the events that subscribers get. The focus
    // entries end in "hook" so they cannot be mistaken for the "focus" and "blur" a subscriber
    // records.
    std::vector<std::string> hooks;

protected:
    void OnAppInitialized() override { hooks.push_back("initialized"); }
    void OnAppPaused() override { hooks.push_back("paused"); }
    void OnAppResumed() override { hooks.push_back("resumed"); }
    void OnAppFocusChanged(bool f) override { hooks.push_back(f ? "focus hook" : "blur hook"); }
    void OnLoadingProgressChanged(float p) override { progress.push_back(p); }

public:
    std::vector<float> progress;
};

class Application : public test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        created.clear();
        initialized.clear();
        TestApp::onInits = 0;
        Broken::how.clear();
        // These names are what the YAML in the tests refers to, as in "asset:
        // Tests.PanelSettings", so they must be registered before an asset is read or a boot
        // starts.
        TypeRegistry::Get()
            .Add<SaveRecord>("Tests.SaveRecord")
            .Add<Listener>("Tests.Listener")
            .Add<TestApp>("Tests.TestApp")
            .Add<TestBoot>("Tests.TestBoot")
            .Add<PanelSettings>("Tests.PanelSettings");
        // Link() relies on this pairing of Tests.X with Tests.IX, so a new fake has to follow it.
        // IMissing gets an interface but no module on purpose: Beta needs a dependency that is
        // known by name and yet cannot be created.
        ModuleRegistry::Get()
            .AddInterface<IAlpha>("Tests.IAlpha")
            .AddInterface<IBeta>("Tests.IBeta")
            .AddInterface<IGamma>("Tests.IGamma")
            .AddInterface<ISlow>("Tests.ISlow")
            .AddInterface<IBroken>("Tests.IBroken")
            .AddInterface<IAfterBroken>("Tests.IAfterBroken")
            .AddInterface<ICycleA>("Tests.ICycleA")
            .AddInterface<ICycleB>("Tests.ICycleB")
            .AddInterface<IMissing>("Tests.IMissing")
            .AddInterface<IPanel>("Tests.IPanel")
            .AddModule<Alpha, IAlpha>("Tests.Alpha")
            .AddModule<Beta, IBeta>("Tests.Beta")
            .AddModule<Gamma, IGamma>("Tests.Gamma")
            .AddModule<Slow, ISlow>("Tests.Slow")
            .AddModule<Broken, IBroken>("Tests.Broken")
            .AddModule<AfterBroken, IAfterBroken>("Tests.AfterBroken")
            .AddModule<CycleA, ICycleA>("Tests.CycleA")
            .AddModule<CycleB, ICycleB>("Tests.CycleB")
            .AddModule<Panel, IPanel>("Tests.Panel")
            .AddInterface<ISaver>("Tests.ISaver")
            .AddModule<Saver, ISaver>("Tests.Saver");
    }
    void TearDown() override {
        // Runs before the base fixture is taken down, while what the application was booted in
        // still exists. Some tests never create a TestApp, so Unload is also called with nothing
        // to unload.
        TestApp::Unload();
        FrameworkFixture::TearDown();
    }
    /// Boot settings and a manifest of the core links plus `links` (YAML list items).
    void WriteManifest(const std::string& links) {
        WriteAsset("Configs/BootConfig.yaml",
                   "asset: Framework.BootConfig\nbuildNumber: 7\nmodulesManifest: {Path: Tests/Manifest.yaml}\n");
        WriteAsset("Tests/Manifest.yaml", "asset: Tests.ListManifest\nlinks:\n" + CoreLinks() + links);
    }
    // Link("Alpha") gives "  - {implementationType: Tests.Alpha, interfaceType: Tests.IAlpha}" and
    // a newline. The two leading spaces make it an item of the list that WriteManifest opens with
    // "links:".
    static std::string Link(const std::string& name) {
        return "  - {implementationType: Tests." + name + ", interfaceType: Tests.I" + name + "}\n";
    }
    // Finds the boot component through its object, which carries the class name. The result is
    // null if there is no such object, and a non-null result does not mean the boot succeeded:
    // look at booted and the application state for that.
    TestBoot* Boot() {
        booted = AppBoot<>::BootUp<TestBoot>();
        Object* o = Object::Find("TestBoot");
        return o ? o->Get<TestBoot>() : nullptr;
    }
    // Promise of the latest Boot call, replaced by the next one. It stays pending while a module
    // is still initializing, and also when the boot settings are unusable.
    IPromisePtr<> booted;
};
} // namespace

TEST_F(Application, BootsTheManifestInOrderAndSkipsWhatFails) {
    Broken::how = "reject";
    // Seven links are written, but the one with the unknown class is dropped, which leaves six.
    // Together with the four core links that makes the ten counted in the progress check below.
    WriteManifest(Link("Slow") + Link("Beta") + Link("Broken") + Link("AfterBroken") +
                  "  - {implementationType: Tests.NoSuchClass, interfaceType: Tests.IAlpha}\n" + Link("Gamma") +
                  Link("Alpha"));
    TestBoot* boot = Boot();
    ASSERT_NE(boot, nullptr);
    // Core modules first, then the manifest; Beta brings Gamma and Alpha right after itself.
    EXPECT_EQ(created, (std::vector<std::string>{"Slow", "Beta", "Gamma", "Alpha", "Broken", "AfterBroken"}));
    // Slow's promise is the one still open, so the core step is complete while the boot as a whole
    // is not.
    EXPECT_EQ(App<>::State(), AppState::CoreModulesInitialized);
    EXPECT_EQ(booted->CurrentState(), PromiseState::Pending);
    // Gamma and Alpha initialize before the module that waits for them; AfterBroken never does.
    EXPECT_EQ(initialized, (std::vector<std::string>{"Gamma", "Alpha", "Beta"}));
    EXPECT_TRUE(log.Has(
        "Cannot resolve dependency for module: Interface: IBeta, Implementation: Beta. Cannot find dependency!"));
    EXPECT_TRUE(log.Has("Core Link of type IMissing not found", LogLevel::Warning));
    EXPECT_TRUE(log.Has("Cannot resolve dependencies for module Interface: IAfterBroken", LogLevel::Error));
    EXPECT_TRUE(log.Has(
        "Cannot initialize module Interface: IBroken, Implementation: Broken. Exception was thrown. Skipping...",
        LogLevel::Error));
    EXPECT_TRUE(log.Has("refused", LogLevel::Exception));

    // The rest of the boot runs inside this call, so the checks that follow need no frame in
    // between.
    Slow::work->Resolve();
    EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
    EXPECT_EQ(TestApp::onInits, 1);
    EXPECT_EQ(booted->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(boot->hooks, std::vector<std::string>{"initialized"});
    // Ten live links (the four core ones are in the manifest too): 0, 1/10 ... 9/10, never 1.
    ASSERT_EQ(boot->progress.size(), 10u);
    EXPECT_FLOAT_EQ(boot->progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(boot->progress.back(), 0.9f);
    EXPECT_NE(TestApp::Main().GetModule<IAfterBroken>(), nullptr); // failed modules stay listed
    EXPECT_EQ(TestApp::Main().GetModule<IMissing>(), nullptr);
}

TEST_F(Application, EveryKindOfModuleFailureStillEndsTheBoot) {
    for (std::string how : {"setup", "throw", "constructor"}) {
        SCOPED_TRACE(how);
        // Clears what the previous round left behind. Unload alone does not put the application
        // state back, so without the reset the next round would start in ModulesInitialized and
        // its state check would prove nothing.
        TestApp::Unload();
        App<>::ResetClassState();
        Broken::how = how;
        WriteManifest(Link("Broken") + Link("Alpha"));
        TestBoot* boot = Boot();
        ASSERT_NE(boot, nullptr);
        // Everything settles inside the boot's own start-up: the boot promise must not miss it.
        EXPECT_EQ(booted->CurrentState(), PromiseState::Resolved);
        EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
        EXPECT_NE(TestApp::Main().GetModule<IAlpha>(), nullptr);
        EXPECT_TRUE(log.Has("Cannot initialize module Interface: IBroken"));
        // Boot looks its component up by object name, so an old TestBoot left in the scene could
        // be returned in the next round.
        Object::DestroyImmediate(boot->GetObject());
    }
    EXPECT_TRUE(log.Has("Cannot find any implementation of type <b>Interface: IBroken", LogLevel::Error));
    EXPECT_EQ(log.Count("cannot build", LogLevel::Exception), 2); // tried by the link and by the manifest
}

TEST_F(Application, TwoModulesWaitingForEachOtherAreReportedAndBothInitialize) {
    WriteManifest(Link("CycleA") + Link("CycleB"));
    Boot();
    EXPECT_TRUE(log.Has("Circular dependency detected: CycleA and CycleB depend on each other", LogLevel::Error));
    // CycleA is listed first and brings in CycleB, which finds its own dependency still waiting.
    // The circle is broken there: CycleB initializes first and CycleA follows.
    EXPECT_EQ(initialized, (std::vector<std::string>{"CycleB", "CycleA"}));
    // CycleB is reached twice, as a dependency and by its own link, but only one instance is made.
    EXPECT_EQ(std::count(created.begin(), created.end(), "CycleB"), 1);
}

TEST_F(Application, AnEmptyManifestResolvesWithoutProgress) {
    WriteManifest("");
    // Replaces the manifest just written, since WriteManifest puts the core links in even for an
    // empty argument. The call above is still needed for the boot settings.
    WriteAsset("Tests/Manifest.yaml", "asset: Tests.ListManifest\nlinks: []\n");
    TestBoot* boot = Boot();
    EXPECT_EQ(log.Count("Core Link of type ITimer not found", LogLevel::Warning), 2); // the core step walks twice
    EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
    EXPECT_TRUE(boot->progress.empty());
    EXPECT_EQ(booted->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(TestApp::Create(nullptr, nullptr, nullptr, false), App<>::InitPromise()); // a second Create does nothing
}

TEST_F(Application, StateWaitersRunAtOnceOrOnEntryAndSurviveAThrowingNeighbour) {
    std::vector<std::string> order;
    // Waiters can be added before any application exists, and they are kept until the boot reaches
    // their state.
    App<>::WaitForState(AppState::CoreModulesInitialized, [&] { order.push_back("core"); });
    // Placed ahead of the "all" waiter for the same state, so "all" is reached only if the
    // exception is caught per waiter.
    App<>::WaitForState(AppState::ModulesInitialized, [] { throw std::runtime_error("waiter failed"); });
    App<>::WaitForState(AppState::ModulesInitialized, [&] { order.push_back("all"); });
    WriteManifest(Link("Slow"));
    Boot();
    EXPECT_EQ(order, std::vector<std::string>{"core"});
    Slow::work->Resolve();
    EXPECT_EQ(order, (std::vector<std::string>{"core", "all"}));
    EXPECT_TRUE(log.Has("waiter failed"));
    // The state has already moved past the one asked for, so the callback runs during this call.
    App<>::WaitForState(AppState::CoreModulesInitialized, [&] { order.push_back("late"); });
    EXPECT_EQ(order.back(), "late");
}

TEST_F(Application, LookupsAndTheirMisses) {
    // EXPECT_THROW checks only the type, so the inner try compares the message and then throws the
    // exception on for the macro to see.
    EXPECT_THROW(
        {
            try {
                TestApp::Main();
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "TestApp is not created. Call TestApp.Create() first!");
                throw;
            }
        },
        std::logic_error);
    WriteManifest(Link("Alpha"));
    Boot();
    IApp* app = App<>::Core();
    ASSERT_NE(app, nullptr);
    EXPECT_NE(app->Timer(), nullptr);
    EXPECT_NE(app->Serializator(), nullptr);
    // Beta is not in this manifest, so the lookup finds nothing, leaves the caller with null and
    // logs the interface name.
    IBeta* cached = nullptr;
    EXPECT_EQ(app->GetCachedModule(cached), nullptr);
    EXPECT_TRUE(
        log.Has("Cannot get module <b>IBeta</b>! Not ready yet. Consider adding a dependency to calling module"));
    EXPECT_EQ(app->GetModule<IAlpha>(app->GetModuleLink<IAlpha>()), app->GetModule<IAlpha>());
    IPromisePtr<> registered;
    IModule* found = nullptr;
    // Besides its answer, HasModule hands back the module's init promise and the module itself
    // through the two pointers.
    EXPECT_TRUE(TestApp::Main().HasModule(app->GetModuleLink<IAlpha>(), &registered, &found));
    EXPECT_EQ(found, app->GetModule<IAlpha>());
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(TestApp::Main().HasModule(ModuleLink()));
    // An empty link does not throw here; the failure arrives as a rejected promise. Catch on a
    // promise that is already rejected calls the handler at once, so message can be compared on
    // the next line.
    auto missing = app->CreateModule(ModuleLink());
    std::string message;
    missing->Catch([&](const Exception& e) { message = ExceptionMessage(e); });
    EXPECT_EQ(message, "Module not found!");
}

TEST_F(Application, AComponentModuleComesFromItsTemplateWithItsSettings) {
    WriteAsset("Modules/PanelModule.yaml",
               "template:\n  name: PanelModule\n  components: [{type: Tests.Panel, shade: 3}]\n");
    WriteAsset("Configs/PanelSettings.yaml", "asset: Tests.PanelSettings\ntitle: Hello\n");
    // The links leave out the .yaml ending that the asset files above are written with.
    WriteManifest("  - {implementationType: Tests.Panel, interfaceType: Tests.IPanel, behaviourLink: {Path: "
                  "Modules/PanelModule}, configLink: {Path: Configs/PanelSettings}}\n");
    Boot();
    auto* panel = dynamic_cast<Panel*>(TestApp::Main().GetModule<IPanel>());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetObject().name, "PanelModule");
    EXPECT_EQ(panel->shade, 3);
    ASSERT_NE(panel->GetModuleConfig<PanelSettings>(), nullptr);
    EXPECT_EQ(panel->GetModuleConfig<PanelSettings>()->title, "Hello");
    // Without a template the module gets an object of its own, named after its class.
    ModuleLink bare(typeid(Panel), typeid(IPanel));
    EXPECT_EQ(bare.ToString(), "Interface: IPanel, Implementation: Panel");
    ModuleHolder made = bare.CreateModule(typeid(IPanel));
    ASSERT_TRUE(made);
    EXPECT_EQ(dynamic_cast<Panel*>(made.Get())->GetObject().name, "Panel");
    EXPECT_EQ(dynamic_cast<Panel*>(made.Get())->GetModuleConfig<PanelSettings>(), nullptr);
}

TEST_F(Application, ManifestLinksSkipUnknownClassesAndPrintTheirParts) {
    WriteManifest("  - {implementationType: Tests.Nope, interfaceType: Tests.IAlpha}\n" + Link("Alpha"));
    auto* manifest = Resources::Load<test::ListManifest>("Tests/Manifest");
    ASSERT_NE(manifest, nullptr);
    auto links = manifest->GetModuleLinks();
    // Four core links plus Alpha; the link with the unknown class is left out of the list and does
    // not become an empty entry.
    ASSERT_EQ(links.size(), 5u);
    EXPECT_EQ(links.back().implementationType, "Tests.Alpha");
    ModuleLink onlyImplementation;
    onlyImplementation.implementationType = "Tests.Alpha";
    // The separator belongs to the implementation part, so without an interface the text starts
    // with a comma. Type names are printed without the "Tests." prefix.
    EXPECT_EQ(onlyImplementation.ToString(), ", Implementation: Alpha");
    EXPECT_EQ(ModuleLink().ToString(), "empty");
    EXPECT_TRUE(ModuleLink().IsEmpty());
}

// ---- boot events --------------------------------------------------------------

TEST_F(Application, PauseAndFocusAreForwardedOnlyOnceInitialized) {
    WriteManifest(Link("Slow"));
    TestBoot* boot = Boot();
    std::vector<std::string> events;
    boot->OnPaused().Subscribe([&] { events.push_back("paused"); });
    boot->OnResumed().Subscribe([&] { events.push_back("resumed"); });
    boot->OnFocused().Subscribe([&](bool f) { events.push_back(f ? "focus" : "blur"); });
    // Slow is still pending, so these two calls must leave no trace, not even one delivered later
    // when the boot completes.
    boot->OnApplicationPause(true);
    boot->OnApplicationPause(false);
    EXPECT_TRUE(events.empty());
    Slow::work->Resolve();
    boot->hooks.clear();

    boot->OnApplicationPause(true);
    EXPECT_EQ(events, std::vector<std::string>{"paused"});
    boot->OnApplicationPause(false);
    EXPECT_EQ(events.size(), 1u); // the resume is forwarded a frame later
    Frames(1);
    EXPECT_EQ(events.back(), "resumed");

    // Focus follows the same split as pause: losing it is forwarded at once, gaining it a frame
    // later.
    boot->OnApplicationFocus(false);
    EXPECT_EQ(boot->hooks.back(), "blur hook");
    EXPECT_EQ(events.back(), "blur");
    boot->OnApplicationFocus(true);
    EXPECT_EQ(events.back(), "blur");
    Frames(1);
    EXPECT_EQ(events.back(), "focus");
    EXPECT_EQ(boot->hooks.back(), "focus hook"); // subscribers hear it first
}

TEST_F(Application, AnIgnoredPauseIsSwallowedButQuitStillCounts) {
    WriteManifest("");
    TestBoot* boot = Boot();
    int paused = 0, resumed = 0;
    boot->OnPaused().Subscribe([&] { paused++; });
    boot->OnResumed().Subscribe([&] { resumed++; });
    boot->IgnoreNextPauseEvent();
    boot->OnApplicationPause(true);
    boot->OnApplicationPause(false);
    Frames(1);
    EXPECT_EQ(paused + resumed, 0);
    EXPECT_FALSE(boot->IgnoringNextPause()); // cleared on the frame after the resume

    boot->IgnoreNextPauseEvent();
    boot->OnApplicationPause(true);
    EXPECT_EQ(paused, 0);
    // Quit delivers the pause that was held back: paused goes from 0 to 1 without another
    // OnApplicationPause.
    boot->OnApplicationQuit();
    EXPECT_EQ(paused, 1);
    // No resume follows this time, so the flag cannot be cleared the way it was above, yet it must
    // not last.
    Frames(70); // a second and more
    EXPECT_FALSE(boot->IgnoringNextPause());
}

TEST_F(Application, WithoutBootSettingsNothingStarts) {
    TestBoot* boot = Boot();
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(log.Has("BootConfig not found! Should be at Resources/Configs/BootConfig", LogLevel::Error));
    EXPECT_FALSE(TestApp::Exists());
    // Pending and not rejected: whoever waits on this promise hears nothing, and the log is the
    // only sign of the failure.
    EXPECT_EQ(booted->CurrentState(), PromiseState::Pending);

    // Now the settings can be read but their manifest path leads to no asset, which takes the boot
    // one step further and to a different error.
    WriteAsset("Configs/BootConfig.yaml", "asset: Framework.BootConfig\nmodulesManifest: {Path: Tests/None}\n");
    Boot();
    EXPECT_TRUE(log.Has("ModuleManifest not found: Tests-None", LogLevel::Error));
    EXPECT_TRUE(log.Has("Setup is invalid.", LogLevel::Error));
    EXPECT_FALSE(TestApp::Exists());
}

TEST_F(Application, StoredStateIsReadOnceOrCreatedAndSavedAtOnce) {
    WriteManifest(Link("Saver"));
    Boot();
    auto* store = dynamic_cast<test::TestSerializator*>(App<>::Core()->Serializator());
    auto* saver = dynamic_cast<Saver*>(TestApp::Main().GetModule<ISaver>());
    ASSERT_TRUE(store && saver);
    // Nothing is stored yet, so the default state with 5 coins is used and written. The second
    // State() call returns the same object and leaves writes at 1.
    SaveRecord& first = saver->State();
    EXPECT_EQ(first.coins, 5);
    EXPECT_EQ(store->writes, 1);
    EXPECT_EQ(&saver->State(), &first);
    EXPECT_EQ(store->writes, 1);
    EXPECT_EQ(store->records["SaveRecord"], R"({"coins":5,"name":"fresh"})");

    // The key is the record's class name without the registered "Tests." prefix. The name member
    // is left out here, so it has to come from the struct's own initial value.
    store->records["SaveRecord"] = R"({"coins":9})";
    // The first Saver keeps the state it already has, so a new one is needed to read the changed
    // record. It does not come from the manifest, so SetUp must be called by hand before State().
    auto* another = Object::Create("another").Add<Saver>();
    another->SetUp(*App<>::Core());
    EXPECT_EQ(another->State().coins, 9);
    EXPECT_EQ(another->State().name, "fresh"); // absent members keep their values
    EXPECT_EQ(store->writes, 1);
}

TEST_F(Application, RestartUnloadsAndBootsAgain) {
    Object::Create("listener").Add<Listener>();
    WriteManifest(Link("Alpha"));
    TestBoot* boot = Boot();
    Frames(1);
    auto* listener = Object::Find("listener")->Get<Listener>();
    EXPECT_EQ(listener->heard, 1);
    boot->hooks.clear();
    std::vector<std::string> order;
    // Subscribed after the first boot, so the single "event" can only come from the restart. The
    // same boot object carries on and keeps its subscribers.
    boot->OnInitialized().Subscribe([&] { order.push_back("event"); });
    auto restarted = boot->Restart();
    EXPECT_EQ(restarted->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(boot->hooks, std::vector<std::string>{"initialized"});
    EXPECT_EQ(order, std::vector<std::string>{"event"});
    EXPECT_EQ(std::count(created.begin(), created.end(), "Alpha"), 2);
    EXPECT_TRUE(App<>::Initialized());
}

TEST_F(Application, CallbacksPendingAtUnloadFallSilent) {
    WriteManifest(Link("Slow") + Link("Alpha"));
    Boot();
    // This is the promise the first application waits on; it is resolved only after that
    // application is gone.
    auto work = Slow::work;
    TestApp::Unload();
    EXPECT_EQ(App<>::Core(), nullptr);
    EXPECT_FALSE(App<>::Initialized()); // a new pending init promise
    work->Resolve();                    // the module and its application are gone
    EXPECT_EQ(std::count(initialized.begin(), initialized.end(), "Slow"), 0);
    EXPECT_EQ(App<>::State(), AppState::CoreModulesInitialized); // unload leaves the state
    // Resolving the old promise must not settle the new one that the next boot will use.
    EXPECT_EQ(App<>::InitPromise()->CurrentState(), PromiseState::Pending);
}

TEST_F(Application, APlaceholderModuleWarnsOnEveryInit) {
    // No application and no SetUp are needed for Init here. It resolves even though it warns, so a
    // boot would not be stopped by it.
    DummyModule dummy;
    EXPECT_EQ(dummy.Init()->CurrentState(), PromiseState::Resolved);
    dummy.Init();
    EXPECT_EQ(log.Count("Module DummyModule not implemented!", LogLevel::Warning), 2);
}

namespace {
// Records the calls a loading screen receives, in order. Show and Hide resolve at once, so the
// boot never has to wait for the screen.
class Screen : public Component, public ILoadingScreen {
public:
    std::vector<std::string> calls;
    IPromisePtr<> Show() override {
        calls.push_back("show");
        return Promise<>::Resolved();
    }
    IPromisePtr<> Hide() override {
        calls.push_back("hide");
        return Promise<>::Resolved();
    }
    // Tenths cut down to a whole number: 0.6 is recorded as "progress 6", which keeps the
    // comparisons free of float digits.
    void SetLoadProgress(float p) override { calls.push_back("progress " + std::to_string(static_cast<int>(p * 10))); }
    void SetVersion(const std::string&) override { calls.push_back("version"); }
};
// BootUp creates the component itself, so a test has no chance to fill its fields from outside.
// They are set at the start of Awake, ahead of the base call that uses them, and the wrapper is
// passed in through a static that must be set before BootUp.
class SceneBoot : public AppSceneBoot<TestApp> {
public:
    static inline Object* wrapper = nullptr;
    void Awake() override {
        mainScene.SetPath("Scenes/Arena.yaml");
        loadingScreenWrapper = Ref<Object>(wrapper);
        targetFrameRate = 90;
        AppSceneBoot::Awake();
    }
};
} // namespace

TEST_F(Application, TheSceneBootShowsItsScreenUntilTheMainSceneIsLoaded) {
    TypeRegistry::Get().Add<SceneBoot>("Tests.SceneBoot");
    WriteAsset("Scenes/Arena.yaml", "scene: Arena\nobjects:\n  - {name: Floor}\n");
    Object& w = Object::Create("LoadingScreen");
    // The screen sits on a child of the wrapper, so the boot has to look below the object it is
    // given.
    Screen* screen = Object::Create("Panel", &w).Add<Screen>();
    SceneBoot::wrapper = &w;
    WriteManifest(Link("Slow"));
    AppBoot<>::BootUp<SceneBoot>();
    EXPECT_EQ(Engine::TargetFrameRate(), 90);
    // An assertion and not an expectation, because the next check takes three elements from the
    // front.
    ASSERT_GE(screen->calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(screen->calls.begin(), screen->calls.begin() + 3),
              (std::vector<std::string>{"version", "progress 0", "show"}));
    // With five links, the one that settles as number k reports (k - 1) / 5. The four core links
    // give 0, 0.2, 0.4 and 0.6, and Slow adds 0.8 when it is resolved.
    EXPECT_EQ(screen->calls.back(), "progress 6"); // the core links settle during the boot
    Slow::work->Resolve();
    EXPECT_EQ(screen->calls.back(), "progress 8"); // the last of five links before the end
    Frames(1);                                     // the scene load takes effect in the next frame
    EXPECT_TRUE(SceneManager::IsLoaded("Arena"));
    EXPECT_EQ(screen->calls.back(), "hide");
}
