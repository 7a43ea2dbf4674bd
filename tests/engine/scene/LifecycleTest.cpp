/*
 * Follows objects and components from creation or loading through frames to destruction, and
 * checks the order of their callbacks, how scene data is resolved and how transforms follow their
 * parents. Probes write each callback as "label.Step" into one shared list, so the tests can
 * compare order as plain strings. Tests that use data write YAML first and then load it at once,
 * which relies on the probe types having been registered during set-up.
 */
#include "support/Misuse.h"
#include "support/SceneFixture.h"

#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

using namespace bm;

namespace {
// Shared by every probe in the program, in the order the callbacks ran. The label is read at the
// time of the call, so a label set after Add does not show in that probe's Awake or OnEnable
// entries.
std::vector<std::string> calls;

// Records its callbacks and carries one field of each kind the data tests need: a plain value, a
// reference to an object and a reference to a component.
struct Probe : Component {
    std::string label = "p";
    Ref<Object> other;
    Ref<Probe> peer;
    int count = 0;
    // The names given here are the keys that scene data may use; a key not listed, such as
    // "colour" in a test below, makes the load fail. Op makes Bump callable by name. Inherit
    // brings in the base type's entries.
    static void Describe(Fields<Probe>& f) {
        f.Inherit<Component>();
        f("label", &Probe::label)("other", &Probe::other)("peer", &Probe::peer)("count", &Probe::count);
        f.Op("Bump", &Probe::Bump);
    }
    void Bump() { count++; }
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

/// A probe of a richer kind, as a template may use where scenes name the plain one.
struct LoudProbe : Probe {
    // The default of 0 differs from the 7 in the template, so a test can tell a kept value from a
    // freshly made component.
    int volume = 0;
    static void Describe(Fields<LoudProbe>& f) {
        f.Inherit<Probe>();
        f("volume", &LoudProbe::volume);
    }
};

// Throws on every frame, to show that the frame loop contains the exception.
struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
};

class Lifecycle : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Registered as "Tests.Probe" but written in the data as plain "Probe": the part after the
        // dot is enough to find the type.
        TypeRegistry::Get().Add<Probe>("Tests.Probe").Add<LoudProbe>("Tests.LoudProbe").Add<Thrower>("Thrower");
        // Cleared last, so that each test starts with an empty list and may use fixed positions
        // such as calls[2].
        calls.clear();
    }
};
// GoogleTest runs suites whose names end in DeathTest before the others.
class LifecycleDeathTest : public Lifecycle {};
} // namespace

TEST_F(LifecycleDeathTest, SwitchingAComponentThatIsOnNoObjectStops) {
    EXPECT_MISUSE(
        {
            Probe loose;
            loose.SetEnabled(false);
        },
        "before it was added to an object");
}

TEST_F(Lifecycle, StepsRunInOrderAndDestroyWaitsForFrameEnd) {
    Object& o = Object::Create("a");
    auto* p = o.Add<Probe>();
    // Both callbacks run inside Add, before any frame. Start waits for the first frame, where it
    // comes just ahead of the first Update, as entries 2 and 3.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Ref<Probe> ref(p);
    Frames(1);
    EXPECT_EQ(calls.back(), "p.Update");
    EXPECT_EQ(calls[2], "p.Start");
    Object::Destroy(o);
    EXPECT_TRUE(ref); // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls.back(), "p.OnDestroy");
}

TEST_F(Lifecycle, InactiveObjectsWakeOnFirstActivation) {
    Object& parent = Object::Create("parent");
    // Switched off before the child exists, so the child is inactive through its parent from the
    // start and Add has no cause to wake the probe.
    parent.SetActive(false);
    Object& child = Object::Create("child", &parent);
    child.Add<Probe>();
    EXPECT_TRUE(calls.empty());
    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(calls.back(), "p.OnDisable");
}

TEST_F(Lifecycle, AnExceptionInOneUpdateLeavesTheOthersRunning) {
    // The thrower is created first, so its Update runs ahead of the probe's in both frames; an
    // exception that ended the walk would leave the probe with no updates.
    Object::Create("t").Add<Thrower>();
    Object::Create("p").Add<Probe>();
    Frames(2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.Update"), 2);
}

TEST_F(Lifecycle, SceneFromDataResolvesReferencesBeforeAwake) {
    // A refers to B and to B's child, which come later in the file, so references can be resolved
    // only once all the objects exist. "B/Inner" is a path down the tree, and "B:Probe" names a
    // component on an object.
    WriteAsset("Scenes/Demo.yaml", R"(scene: Demo
objects:
  - name: A
    components:
      - type: Probe
        label: a
        other: B/Inner
        peer: B:Probe
  - name: B
    children:
      - name: Inner
    components:
      - type: Probe
        label: b
)");
    Scene* s = SceneManager::LoadNow("Demo", LoadMode::Additive);
    ASSERT_NE(s, nullptr);
    auto* a = s->Roots()[0]->Get<Probe>();
    ASSERT_TRUE(a->other);
    EXPECT_EQ(a->other->name, "Inner");
    EXPECT_EQ(a->peer->label, "b");
    // The entry says "a", not the default "p", so the fields had been filled in before Awake ran.
    EXPECT_EQ(calls[0], "a.Awake");
    SceneManager::UnloadNow("Demo");
    // No frame runs in between: unloading destroys the objects at once, unlike Object::Destroy.
    EXPECT_EQ(calls.back(), "b.OnDestroy");
}

TEST_F(Lifecycle, BadDataNamesFileAndLine) {
    // The unknown key stands on the sixth line of this text, which is where the 6 in the expected
    // message comes from.
    WriteAsset("Scenes/Bad.yaml",
               "scene: Bad\nobjects:\n  - name: A\n    components:\n      - type: Probe\n        colour: red\n");
    std::string logged;
    // Each message overwrites the one before, so the checks see the last one logged. The sink
    // holds a reference to a local string and has to be removed before that string goes away.
    int sink = Log::AddSink([&](LogLevel, std::string_view t) { logged = std::string(t); });
    EXPECT_EQ(SceneManager::LoadNow("Bad", LoadMode::Additive), nullptr);
    Log::RemoveSink(sink);
    EXPECT_NE(logged.find("Scenes/Bad.yaml:6"), std::string::npos) << logged;
    EXPECT_NE(logged.find("colour"), std::string::npos);
}

TEST_F(Lifecycle, IncludedTemplateIsOverriddenAndClonesRemapReferences) {
    WriteAsset("UI/Thing.yaml", R"(template:
  name: Thing
  components:
    - type: Probe
      label: base
      other: Part
  children:
    - name: Part
)");
    // Entries are matched with the template's, the component by type and the child by name. A
    // match changes only the fields it gives: the probe gets a new label but keeps its reference
    // to Part.
    WriteAsset("Scenes/Use.yaml", R"(scene: Use
objects:
  - include: UI/Thing
    name: Custom
    components:
      - type: Probe
        label: changed
    children:
      - name: Part
        position: [1, 2, 3]
)");
    Scene* s = SceneManager::LoadNow("Use", LoadMode::Additive);
    ASSERT_NE(s, nullptr);
    Object& root = *s->Roots()[0];
    auto* p = root.Get<Probe>();
    EXPECT_EQ(root.name, "Custom");
    EXPECT_EQ(p->label, "changed");
    EXPECT_EQ(p->other.Get(), root.FindChild("Part")); // remapped into this copy
    EXPECT_EQ(root.FindChild("Part")->GetTransform().LocalPosition(), Vec3(1, 2, 3));

    Object& copy = Object::Instantiate(root);
    // The clone's reference must lead to its own Part; one copied as it stood would still point
    // into the original tree.
    EXPECT_EQ(copy.Get<Probe>()->other.Get(), copy.FindChild("Part"));
    EXPECT_TRUE(TypeRegistry::Get().Find<Probe>()->table->Invoke(copy.Get<Probe>(), "Bump"));
    // Bump was called by name on the clone, whose count started at 0.
    EXPECT_EQ(copy.Get<Probe>()->count, 1);
}

TEST_F(Lifecycle, DataNamingABaseTypeFindsTheTemplatesDerivedComponent) {
    WriteAsset("UI/Loud.yaml", R"(template:
  name: Loud
  components:
    - {type: LoudProbe, label: base, volume: 7}
)");
    // The include names the base type Probe, although the template holds a LoudProbe. Matching by
    // exact type would add a second component instead of changing the first.
    WriteAsset("Scenes/UseLoud.yaml", R"(scene: UseLoud
objects:
  - include: UI/Loud
    name: Custom
    components:
      - {type: Probe, label: changed}
  - name: Plain
    components:
      - {type: Probe, label: plain, peer: "Custom:Probe"}
)");
    Scene* s = SceneManager::LoadNow("UseLoud", LoadMode::Additive);
    ASSERT_NE(s, nullptr);
    Object& custom = *s->Roots()[0];
    ASSERT_EQ(custom.Components().size(), 1u) << "overridden, not added beside it";
    auto* loud = dynamic_cast<LoudProbe*>(custom.Get<Probe>());
    ASSERT_NE(loud, nullptr);
    EXPECT_EQ(loud->label, "changed");
    EXPECT_EQ(loud->volume, 7) << "the template's own fields stay";
    EXPECT_EQ(s->Roots()[1]->Get<Probe>()->peer.Get(), loud) << "a reference by the base's name finds it";
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPose) {
    Object& a = Object::Create("a");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalScale(Vec3(2));
    Object& b = Object::Create("b");
    b.GetTransform().SetPosition({4, 4, 4});
    b.SetParent(&a);
    EXPECT_NEAR(glm::distance(b.GetTransform().Position(), Vec3(4, 4, 4)), 0, 1e-4);
    // The parent sits at x = 10 with scale 2, so world x = 4 becomes (4 - 10) / 2 = -3 locally.
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -3, 1e-4);
    // A scale of zero has no inverse, so the child's world pose cannot be worked back through it.
    // Only the absence of NaN is checked, not where the child ends up.
    a.GetTransform().SetLocalScale(Vec3(0));
    b.SetParent(nullptr); // through a singular parent: no NaN
    EXPECT_FALSE(std::isnan(b.GetTransform().Position().x));
}

// A part works out its matrix when asked: it must follow every move above it,
// however many moves came in between and whichever ancestor made them.
TEST_F(Lifecycle, APartFollowsEveryMoveAboveItAndItsVersionMovesWithThem) {
    Object& root = Object::Create("root");
    Object& body = Object::Create("body", &root);
    Object& head = Object::Create("head", &body);
    head.GetTransform().SetLocalPosition({0, 1, 0});
    // Reading the position here lets the matrix be cached, so that the moves below have something
    // to make stale.
    EXPECT_EQ(head.GetTransform().Position(), Vec3(0, 1, 0));

    uint64_t seen = head.GetTransform().Version();
    root.GetTransform().SetPosition({5, 0, 0}); // twice, unread in between
    root.GetTransform().SetPosition({7, 0, 0});
    EXPECT_NE(head.GetTransform().Version(), seen);
    body.GetTransform().SetLocalEulerAngles({0, 0, 90}); // the middle one turns: up becomes -x
    // The root stands at x = 7 and the head's offset (0, 1, 0) is turned to (-1, 0, 0), which
    // gives 6.
    EXPECT_NEAR(glm::distance(head.GetTransform().Position(), Vec3(6, 0, 0)), 0, 1e-5);

    // Read, then only the root moves: the cached matrices below it are stale.
    seen = head.GetTransform().Version();
    root.GetTransform().SetPosition({0, 0, 0});
    EXPECT_NE(head.GetTransform().Version(), seen);
    EXPECT_NEAR(glm::distance(head.GetTransform().Position(), Vec3(-1, 0, 0)), 0, 1e-5);
    seen = head.GetTransform().Version();
    EXPECT_EQ(head.GetTransform().Version(), seen) << "nothing moved, so the version stays";

    // Under another parent with the same local pose, it is where that parent puts it.
    Object& other = Object::Create("other");
    other.GetTransform().SetPosition({0, 0, 9});
    // Passing false keeps the local pose instead of the world pose. The offset (0, 1, 0) is no
    // longer turned by the body, so the head lands at (0, 1, 9).
    head.SetParent(&other, false);
    EXPECT_NE(head.GetTransform().Version(), seen);
    EXPECT_NEAR(glm::distance(head.GetTransform().Position(), Vec3(0, 1, 9)), 0, 1e-5);
}

TEST_F(Lifecycle, UpdatesKeepCreationOrderAsComponentsComeAndGo) {
    struct Quiet : Component {}; // no per-frame step: it drops out of the frame's walk
    std::vector<Object*> objects;
    for (const char* label : {"a", "b", "c", "d"}) {
        Object& o = Object::Create(label);
        o.Add<Quiet>();
        o.Add<Probe>()->label = label;
        objects.push_back(&o);
    }
    Frames(1);
    // Takes b out of the middle of the order. Disabling c's Quiet next must not stop the Probe on
    // the same object, and e joins at the end.
    Object::DestroyImmediate(*objects[1]);
    objects[2]->Get<Quiet>()->SetEnabled(false);
    Object::Create("e").Add<Probe>()->label = "e";
    // Drops the first frame's entries and e's Awake and OnEnable. The filter below then leaves out
    // e's Start, so that two full rounds of updates remain.
    calls.clear();
    Frames(2);
    std::vector<std::string> updates;
    for (auto& c : calls)
        if (c.ends_with(".Update")) updates.push_back(c);
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "e.Update", "a.Update", "c.Update",
                                                 "d.Update", "e.Update"}));
}
