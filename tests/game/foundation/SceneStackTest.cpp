/*
 * Exercises the stack of additively loaded scenes, the two kinds of singleton and the effect
 * spawner, using small scenes and templates written as assets. ShowScene registers a name at once,
 * while loading, unloading and callbacks take effect in later frames, so tests step frames between
 * a request and its check. Scene singletons come and go with their scene, the other kind lives in
 * the kept scene, and the spawner lends out pooled objects that effects return by themselves.
 */
#include "FoundationFixture.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/Spawner.h"

namespace bm::test {
namespace {

class Probe : public SceneSingleton<Probe> {};
// Describe exposes value under its name, which is how a template can set it.
class Keeper : public Singleton<Keeper> {
public:
    int value = 0;
    static void Describe(Fields<Keeper>& f) { f("value", &Keeper::value); }
};

class SceneStackTest : public FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        // The scene files name components by these strings, so the types are registered before any
        // scene loads. Each scene carries a Probe, so loading two at once also makes two Probes
        // compete.
        TypeRegistry::Get().Add<Probe>("Test.Probe").Add<Keeper>("Test.Keeper");
        for (const char* name : {"Settings", "Shop", "Other"})
            WriteAsset(std::string("Scenes/") + name + ".yaml",
                       std::string("scene: ") + name +
                           "\nobjects:\n  - name: Screen\n    components: [{type: Test.Probe}]\n");
    }
    AdditiveSceneManager& Stack() { return AdditiveSceneManager::Instance(); }
    int Copies(const std::string& name) {
        int n = 0;
        for (Scene* s : SceneManager::Loaded()) n += s->Name() == name;
        return n;
    }
};

TEST_F(SceneStackTest, ShowCallsBackAFrameLaterAndRefusesASecondCopy) {
    std::vector<bool> answers;
    Stack().ShowScene("Shop", [&](bool ok, Scene* s) { answers.push_back(ok && s && s->Name() == "Shop"); });
    EXPECT_TRUE(Stack().IsSceneLoaded("Shop")) << "registered while the load is pending";
    // The refused call logs and drops its callback; had it been called, a false would show up in
    // answers.
    Stack().ShowScene("Shop", [&](bool, Scene*) { answers.push_back(false); });
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Copies("Shop"), 1);
    EXPECT_EQ(Logged("An item with the same key has already been added."), 1);
}

TEST_F(SceneStackTest, BackInTheSameFrameTurnsTheLoadIntoAFailure) {
    std::vector<bool> answers;
    Stack().ShowScene("Settings", [&](bool ok, Scene*) { answers.push_back(ok); });
    // The name is on the stack although the scene has not loaded yet, so Back succeeds. The
    // pending callback still runs, with false, and no copy of the scene stays behind.
    EXPECT_TRUE(Stack().Back());
    Frames(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Copies("Settings"), 0);
    EXPECT_FALSE(Stack().Back()) << "an empty stack";
}

TEST_F(SceneStackTest, TheOldCopysUnloadDoesNotDropANewRegistrationOfTheSameName) {
    Stack().ShowScene("Settings");
    Frames(2);
    ASSERT_TRUE(Stack().Back());
    std::vector<bool> answers;
    // The old copy is still being unloaded when the same name is registered again. When that
    // unload finishes, it must leave the new entry alone, or Back could no longer close the scene.
    Stack().ShowScene("Settings", [&](bool ok, Scene*) { answers.push_back(ok); });
    Frames(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(Stack().IsSceneLoaded("Settings"));
    ASSERT_TRUE(Stack().Back()) << "Back can still close the new copy";
    Frames(2);
    EXPECT_EQ(Copies("Settings"), 0);
}

TEST_F(SceneStackTest, DestroyAllReleasesOldestFirstAndDirectLoadsAreNotOnTheStack) {
    Stack().ShowScene("Settings");
    Stack().ShowScene("Shop");
    Frames(2);
    SceneManager::Load("Other", LoadMode::Additive);
    Frames(1);
    SceneManager::Unload("Other");
    Frames(1);
    // The stack lists names in the order they were shown, and loading or unloading Other directly
    // did not touch it.
    EXPECT_EQ(Stack().Stack(), (std::vector<std::string>{"Settings", "Shop"}));
    Stack().DestroyAll();
    // The names go at once, the scenes themselves by the next frame.
    EXPECT_TRUE(Stack().Stack().empty());
    Frames(1);
    EXPECT_EQ(Copies("Settings") + Copies("Shop"), 0);
}

TEST_F(SceneStackTest, SceneSingletonsRegisterPerSceneAndRefuseASecond) {
    SceneManager::Load("Shop", LoadMode::Additive);
    Frames(1);
    Probe* first = Probe::Instance();
    ASSERT_NE(first, nullptr);
    SceneManager::Load("Settings", LoadMode::Additive);
    Frames(1);
    EXPECT_EQ(Logged("Only one scene singleton instance can exist."), 1);
    EXPECT_EQ(Probe::Instance(), first);
    SceneManager::Unload("Shop");
    Frames(1);
    // Settings is still loaded with its Probe, but a refused instance is not tried again. Once
    // both scenes are gone the place is free, and the Probe of Other registers normally.
    EXPECT_EQ(Probe::Instance(), nullptr) << "the unregistered second does not take over";
    SceneManager::Unload("Settings");
    SceneManager::Load("Other", LoadMode::Additive);
    Frames(1);
    EXPECT_NE(Probe::Instance(), nullptr);
}

TEST_F(SceneStackTest, ASingletonComesFromItsTemplateOnceAndADuplicateIsDestroyed) {
    // The file is named after the registered type, and the first Instance call builds the object
    // from it. The 7 replaces the member's initial 0.
    WriteAsset("Singletons/Test.Keeper.yaml",
               "template:\n  name: Kept\n  components: [{type: Test.Keeper, value: 7}]\n");
    Keeper& k = Keeper::Instance();
    EXPECT_EQ(k.value, 7) << "the authored value of the template";
    EXPECT_EQ(&Keeper::Instance(), &k);
    EXPECT_EQ(k.GetObject().GetScene(), &SceneManager::Kept());

    WriteAsset("Scenes/Dup.yaml", "scene: Dup\nobjects:\n  - name: Second\n    components: [{type: Test.Keeper}]\n");
    // A single-mode load clears the ordinary scenes, but the keeper lives in the kept one. The
    // newcomer in Dup is therefore the one destroyed.
    SceneManager::Load("Dup", LoadMode::Single);
    Frames(2);
    EXPECT_EQ(Logged(" T Second"), 1);
    EXPECT_EQ(&Keeper::Instance(), &k) << "survives the single-mode load";
    EXPECT_EQ(World::FindAll<Keeper>(true).size(), 1u);
}

TEST_F(SceneStackTest, SpawnerPrewarmsHandsOutAndTakesBack) {
    WriteAsset("Effects/heart.yaml",
               "template:\n  name: Heart\n  components: [{type: ParticleDestroyer, duration: 1}]\n");
    WriteAsset("Scenes/Arena.yaml", R"(scene: Arena
objects:
  - name: Spawner
    components: [{type: Vorn.Spawner, spawnInfo: [{id: heart, template: Effects/heart, capacity: 3}]}]
  - name: Avatar
)");
    SceneManager::Load("Arena", LoadMode::Additive);
    Frames(1);
    Spawner* spawner = Spawner::Instance();
    ASSERT_NE(spawner, nullptr);
    auto hearts = [] {
        int n = 0;
        // The prototype that clones are made from carries the component too and must not be
        // counted.
        for (auto* d : World::FindAll<ParticleDestroyer>(true)) n += !d->GetObject().IsPrototype();
        return n;
    };
    EXPECT_EQ(hearts(), 3);
    EXPECT_EQ(spawner->Spawn("nothing"), nullptr);

    Object* a = spawner->Spawn("heart");
    ASSERT_NE(a, nullptr);
    a->SetParent(Object::Find("Avatar"));
    // Taking an object back detaches it from the Avatar and switches it off, ready for the next
    // Spawn.
    spawner->UnSpawn(*a);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(spawner->Spawn("heart"), a) << "the one taken back is handed out next";
    // One heart is already out, so two of these three come from the pool and the last is a new
    // clone: 3 + 1 = 4.
    for (int i = 0; i < 3; i++) spawner->Spawn("heart");
    EXPECT_EQ(hearts(), 4) << "demand past the prewarmed count clones more";

    // Each returns itself a second of game time after it was handed out.
    for (int i = 0; i < 3; i++) Engine::Frame(0.25);
    // Three frames of 0.25 s make 0.75 s, short of the duration of 1; two more bring it to 1.25 s,
    // and all four are back.
    EXPECT_EQ(spawner->HandedOutCount(), 4u);
    Engine::Frame(0.25);
    Engine::Frame(0.25);
    EXPECT_EQ(spawner->HandedOutCount(), 0u);
}

// An effect that lasts no time hands itself back while it is being handed out:
// it is back in its pool when Spawn returns, and the next Spawn gets it again.
TEST_F(SceneStackTest, AnEffectOfNoDurationIsBackAtOnce) {
    WriteAsset("Effects/flash.yaml",
               "template:\n  name: Flash\n  components: [{type: ParticleDestroyer, duration: 0}]\n");
    WriteAsset("Scenes/Arena.yaml", R"(scene: Arena
objects:
  - name: Spawner
    components: [{type: Vorn.Spawner, spawnInfo: [{id: flash, template: Effects/flash, capacity: 1}]}]
)");
    SceneManager::Load("Arena", LoadMode::Additive);
    Frames(1);
    Spawner* spawner = Spawner::Instance();
    ASSERT_NE(spawner, nullptr);
    // With a capacity of 1, a second Spawn gets the same object just because the first is already
    // back.
    Object* first = spawner->Spawn("flash");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(spawner->HandedOutCount(), 0u);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(spawner->Spawn("flash"), first) << "no second clone is needed";
    // Further frames must not return the effect a second time.
    Frames(3);
    EXPECT_EQ(spawner->HandedOutCount(), 0u);
}

TEST_F(SceneStackTest, AnEffectWithNoSpawnerToReturnToIsHidden) {
    WriteAsset("Effects/heart.yaml",
               "template:\n  name: Heart\n  components: [{type: ParticleDestroyer, duration: 0.1}]\n");
    Object* heart = Resources::Instantiate("Effects/heart");
    ASSERT_NE(heart, nullptr);
    // 12 frames are about 0.2 s, twice the duration. No scene with a Spawner is loaded, so the
    // effect can do no more than switch itself off, and that must not log an error.
    Frames(12);
    EXPECT_FALSE(heart->ActiveSelf());
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace bm::test
