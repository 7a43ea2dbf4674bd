/*
 * Follows modules through their life: configuration, Init, the work behind GetInitPromise, OnInit,
 * and the promise callers wait on. Small modules write each step into the shared `calls` list, so
 * the tests compare whole sequences and not just end results. Composite behaviour is checked on a
 * prefab in YAML whose children succeed, fail or are switched off.
 */
#include "FrameworkFixture.h"

using namespace bm;

namespace {
class IAlpha : public virtual IModule {};
class IBeta : public virtual IModule {};

// Outlives the tests, so SetUp clears it; otherwise one test's steps would show up in the next
// one's comparison.
std::vector<std::string> calls;

class Recorder : public Module, public IAlpha {
public:
    using DependsOn = TypeList<IBeta, IAlpha>;
    // Stays pending until the test settles it, which opens a gap between the start of Init and
    // OnInit.
    PromisePtr<> work = Promise<>::Create();
    bool overrideLog = false;
    int inits = 0;
    void Say(const std::string& m) { Log(m); }

protected:
    bool EnableDebugLog() const override { return overrideLog; }
    IPromisePtr<> GetInitPromise() override {
        // Counted apart from `calls`, so a second start of the work shows even if nobody compares
        // the sequence.
        inits++;
        calls.push_back("GetInitPromise");
        return work;
    }
    void OnInit() override { calls.push_back("OnInit"); }
};

class Plain : public Module, public IBeta {};

// Fails by throwing, in contrast to Child, which hands back a rejected promise.
class Faulty : public Module, public IBeta {
public:
    bool throwInWork = false, throwInOnInit = false;

protected:
    IPromisePtr<> GetInitPromise() override {
        if (throwInWork) throw std::runtime_error("work failed");
        return Promise<>::Resolved();
    }
    void OnInit() override {
        if (throwInOnInit) throw std::runtime_error("on init failed");
    }
};

class Child : public BehaviourModule, public IBeta {
public:
    std::string label;
    bool fail = false;
    // Makes both fields readable from the prefab's YAML; `label` is what tells the children apart
    // in `calls`.
    static void Describe(Fields<Child>& f) { f("label", &Child::label)("fail", &Child::fail); }

protected:
    IPromisePtr<> GetInitPromise() override {
        calls.push_back("init " + label);
        return fail ? Promise<>::Rejected(MakeException("child failed")) : Promise<>::Resolved();
    }
};

class Group : public CompositeModule, public IAlpha {
protected:
    // The cast to a reference throws for a part that is not a Child, so prefabs for this class may
    // hold only Child parts.
    void OnSubModuleInitialized(IModule& m) override { calls.push_back("done " + dynamic_cast<Child&>(m).label); }
};

class Modules : public test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        calls.clear();
        ModuleRegistry::Get()
            .AddInterface<IAlpha>("Tests.IAlpha")
            .AddInterface<IBeta>("Tests.IBeta")
            .AddModule<Recorder, IAlpha>("Tests.Recorder")
            .AddModule<Plain, IBeta>("Tests.Plain")
            .AddModule<Child, IBeta>("Tests.Child")
            .AddModule<Group, IAlpha>("Tests.Group");
        TypeRegistry::Get().Add<ModuleConfig>("Framework.ModuleConfig");
    }
};
} // namespace

TEST_F(Modules, InitRunsTheWorkOnceAndOnInitBeforeLaterCallbacks) {
    Recorder m;
    auto first = m.Init();
    // Added after Init has returned, yet it must run after OnInit: Init hooks up OnInit before any
    // caller can get hold of the promise.
    first->Done([] { calls.push_back("caller"); });
    // A second Init hands back the same promise and does not start the work again, so several
    // callers may ask for it.
    EXPECT_EQ(m.Init(), first);
    EXPECT_EQ(m.inits, 1);
    m.work->Resolve();
    EXPECT_EQ(calls, (std::vector<std::string>{"GetInitPromise", "OnInit", "caller"}));

    Plain quick; // already resolved work: OnInit runs inside Init
    EXPECT_EQ(quick.Init()->CurrentState(), PromiseState::Resolved);
}

TEST_F(Modules, ThrowsFromTheWorkOrOnInitBecomeARejection) {
    for (bool inWork : {true, false}) {
        Faulty m;
        m.throwInWork = inWork;
        m.throwInOnInit = !inWork;
        IPromisePtr<> p;
        // Init itself must not throw in either case; a caller has only the promise to watch. The
        // Catch below is added after the rejection and still runs at once, so `message` is filled
        // before it is compared.
        EXPECT_NO_THROW(p = m.Init());
        std::string message;
        p->Catch([&](const Exception& e) { message = ExceptionMessage(e); });
        EXPECT_EQ(message, inWork ? "work failed" : "on init failed");
    }
}

TEST_F(Modules, LoggingFollowsTheSettingsAssetBeforeTheOverride) {
    WriteAsset("Configs/Quiet.yaml", "asset: Framework.ModuleConfig\nenableDebugLog: false\n");
    Recorder m;
    // With no settings asset the class's own EnableDebugLog decides, so the first line is logged.
    // Once an asset is set, its false wins over this true.
    m.overrideLog = true;
    m.Say("spoken without settings");
    m.SetConfig(Link::Create<ModuleConfigLink>("Configs/Quiet"));
    m.Say("silenced by settings");
    EXPECT_TRUE(log.Has("spoken without settings"));
    EXPECT_FALSE(log.Has("silenced by settings"));
    EXPECT_NE(m.GetModuleConfig<ModuleConfig>(), nullptr);
    // A link that finds nothing clears the earlier settings; the Quiet asset is not kept as a
    // fallback.
    m.SetConfig(Link::Create<ModuleConfigLink>("Configs/Missing"));
    EXPECT_EQ(m.GetModuleConfig<ModuleConfig>(), nullptr);
}

TEST_F(Modules, DependenciesComeFromTheClassDeclaration) {
    // Answered from the type alone, without an instance, and in the declared order. The list is
    // given as written: Recorder names its own interface, IAlpha, and that stays in. A class that
    // declares nothing gives an empty list.
    EXPECT_EQ(ModuleBase::GetDependenciesForType(typeid(Recorder)),
              (std::vector<std::type_index>{typeid(IBeta), typeid(IAlpha)}));
    EXPECT_TRUE(ModuleBase::GetDependenciesForType(typeid(Plain)).empty());
    EXPECT_TRUE(Plain().GetDependencies().empty());
}

TEST_F(Modules, ACompositeSkipsAFailingChildAndStillResolves) {
    // Child b is set to fail and `off` is inactive, so of four children three are parts and two
    // finish.
    WriteAsset("Modules/Group.yaml", R"(template:
  name: Group
  components: [{type: Tests.Group}]
  children:
    - {name: a, components: [{type: Tests.Child, label: a}]}
    - {name: b, components: [{type: Tests.Child, label: b, fail: true}]}
    - {name: c, components: [{type: Tests.Child, label: c}]}
    - {name: off, active: false, components: [{type: Tests.Child, label: off}]}
)");
    Object* group = Resources::Instantiate("Modules/Group");
    ASSERT_NE(group, nullptr);
    auto* composite = group->Get<Group>();
    // An app that has nothing to offer. It is enough here because none of the children asks for a
    // service; a part that did would get null.
    struct NoApp : IApp {
        IPromisePtr<> Ready() override { return {}; }
        IBoot* Boot() override { return nullptr; }
        ISerializator* Serializator() override { return nullptr; }
        IResourcesManager* ResourcesManager() override { return nullptr; }
        ILocalizationManager* Local() override { return nullptr; }
        IServerTime* ServerTime() override { return nullptr; }
        INetworkManager* Net() override { return nullptr; }
        ICoroutineManager* Coroutine() override { return nullptr; }
        ITimer* Timer() override { return nullptr; }
        IWindowsManager* WindowsManager() override { return nullptr; }
        IPromisePtr<IModule*> CreateModule(const ModuleLink&) override { return {}; }
        IModule* GetModuleForLink(const ModuleLink&) override { return nullptr; }
        IModule* FindModule(const std::function<bool(IModule*)>&) override { return nullptr; }
        ModuleLink GetModuleLink(std::type_index) override { return {}; }
        void ReportMissingModule(const std::string&) override {}
    } app;
    composite->SetUp(app);
    EXPECT_EQ(composite->GetSubmodules<Child>().size(), 3u); // the inactive child is not a part
    auto p = composite->Init();
    // The children's promises are settled when returned, so the whole chain finishes inside Init
    // and no frame is needed.
    EXPECT_EQ(p->CurrentState(), PromiseState::Resolved);
    // "init b" has no "done b": the failed part is not reported as initialized, c is still started
    // after it, and the group's own promise resolves all the same.
    EXPECT_EQ(calls, (std::vector<std::string>{"init a", "done a", "init b", "init c", "done c"}));
}
