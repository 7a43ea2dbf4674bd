#pragma once
// A fresh framework for each test: engine and assets from SceneFixture, the
// framework's types, a new promise pool and dispatcher, a clean application
// state, test core modules and a log recorder.
#include "support/SceneFixture.h"

#include "engine/scene/Time.h"
#include "framework/FrameworkTypes.h"
#include "framework/app/AppBoot.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bm::test {

/// Waits on the frame: next-frame waits resolve at the timer's next update.
class TestTimer : public BehaviourModule, public ITimer {
public:
    Event<>& OnUpdate() override { return update; }
    IPromisePtr<> WaitFor(float seconds) override {
        // The end time is fixed at the call, and the condition is then polled once per Update. The
        // small tolerance lets a wait end on the frame whose summed time falls a hair short of the
        // target through rounding.
        return Add([t = Time::TimeSinceStart() + seconds] { return Time::TimeSinceStart() >= t - 1e-6; });
    }
    IPromisePtr<> WaitForUnscaled(float seconds) override { return WaitFor(seconds); }
    IPromisePtr<> WaitForNextFrame() override {
        // The condition holds at once, but conditions are looked at only in Update, so the promise
        // is still pending when it is returned.
        return Add([] { return true; });
    }
    IPromisePtr<> WaitUntil(std::function<bool()> c) override { return Add(std::move(c)); }
    // Waits for the duration only; the per-step callback is never called.
    IPromisePtr<> Evaluate(float d, std::function<void(float)>) override { return WaitFor(d); }
    // Nothing can be cancelled: a wait stays in the list and resolves when its condition holds.
    bool Cancel(const IPromisePtr<>&) override { return false; }
    IPromisePtr<> WaitForMainThread() override { return WaitForNextFrame(); }
    void Update() override {
        // The list is moved out first because Resolve may run callbacks that ask for new waits,
        // and adding to a vector while looping over it would break the loop. Waits added that way
        // are first looked at in the next Update; those not yet due are put back.
        auto due = std::move(waits);
        waits.clear();
        for (auto& [p, c] : due)
            if (c())
                p->Resolve();
            else
                waits.emplace_back(p, c);
        // Raised after the waits, so update handlers see the effects of promises resolved in the
        // same frame.
        update.Raise();
    }

private:
    IPromisePtr<> Add(std::function<bool()> c) {
        auto p = Promise<>::Create();
        waits.emplace_back(p, std::move(c));
        return p;
    }
    // Holds each promise until it resolves, so a wait survives a caller that keeps only its
    // callbacks.
    std::vector<std::pair<PromisePtr<>, std::function<bool()>>> waits;
    Event<> update;
};

/// Records in memory.
class TestSerializator : public Module, public ISerializator {
public:
    // Records are keyed by the short type name, so two types that share one also share a record. A
    // missing record gives nullopt, which differs from a stored empty text.
    std::optional<std::string> ReadRecord(const TypeId& t) override {
        auto it = records.find(t.shortName);
        return it == records.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void WriteRecord(const TypeId& t, const std::string& json, bool) override {
        writes++;
        records[t.shortName] = json;
    }
    bool Exists(const TypeId& t) override { return records.count(t.shortName) > 0; }
    void Delete(const TypeId& t) override { records.erase(t.shortName); }
    std::map<std::string, std::string> records;
    // Counts every write, even of unchanged text, so a test can tell a skipped save from a
    // repeated one.
    int writes = 0;
};

class TestServerTime : public Module, public IServerTime {
public:
    IPromisePtr<int64_t> GetUnixNow() override { return Promise<int64_t>::Resolved(now.Value()); }
    IStatefulEvent<int64_t>& Now() override { return now; }
    // Fixed, unlike GetUnixNow: changing `now` does not move it.
    IPromisePtr<DateTime> GetNow() override { return Promise<DateTime>::Resolved(0); }
    // Not clamped: with `now` at 1000, a time of 1060 gives 60 and a time of 900 gives -100.
    int64_t GetSecondsLeft(int64_t t) override { return t - now.Value(); }
    StatefulEvent<int64_t> now{1000};
};

class TestLocalization : public Module, public ILocalizationManager {
public:
    std::vector<SystemLanguage> GetAvailableLanguages() override { return {"English"}; }
    SystemLanguage CurrentLanguage() const override { return "English"; }
    // Gives the key back, so a test can see which text was asked for; the overload with arguments
    // drops them.
    std::string GetText(const std::string& key) override { return key; }
    std::string GetText(const std::string& key, const std::vector<Node>&) override { return key; }
    Event<>& OnLanguageChanged() override { return changed; }
    // Changes nothing and raises nothing; a test that needs the language event raises `changed`
    // itself.
    void SetLanguage(const SystemLanguage&) override {}
    IPromisePtr<std::string> Download(INetworkManager&) override { return Promise<std::string>::Resolved(""); }
    Ref<Sprite> GetLanguageIcon(const SystemLanguage&) override { return {}; }
    Event<> changed;
};

/// A manifest whose links are a list, in order; each link's interface names its field.
class ListManifest : public BaseModuleManifest {
public:
    std::vector<ModuleLink> links;
    static void Describe(Fields<ListManifest>& f) { f("links", &ListManifest::links); }
    std::vector<ManifestEntry> Entries() const override {
        std::vector<ManifestEntry> out;
        for (auto& l : links) {
            auto* i = l.InterfaceType();
            // The entry points into `links`, so entries must not be used after that vector grows,
            // shrinks or is destroyed. An interface name that finds no type is still listed, with
            // the type of void in its place.
            out.push_back({l.interfaceType, i ? i->type : std::type_index(typeid(void)), &l});
        }
        return out;
    }
};

/// Writes each line the engine log gets, with its level.
struct LogRecorder {
    LogRecorder() {
        // The sink keeps `this`, so the recorder must stay where it was built, and the destructor
        // must remove the sink before `lines` is gone.
        id = Log::AddSink(
            [this](LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
    }
    ~LogRecorder() { Log::RemoveSink(id); }
    bool Has(std::string_view part, std::optional<LogLevel> level = {}) const { return Count(part, level) > 0; }
    // An empty part is found in every line, so Count("", LogLevel::Error) counts all errors
    // whatever their text. Leaving out the level counts all levels.
    int Count(std::string_view part, std::optional<LogLevel> level = {}) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](auto& l) {
            return l.second.find(part) != std::string::npos && (!level || l.first == *level);
        }));
    }
    std::vector<std::pair<LogLevel, std::string>> lines;
    int id = 0;
};

class FrameworkFixture : public SceneFixture {
protected:
    // Order matters: the base prepares the engine, then types and modules get their names, then
    // leftovers of an earlier test are cleared, and only then does the framework start. A reset
    // after StartFramework would undo part of what it had just set up.
    void SetUp() override {
        SceneFixture::SetUp();
        Log::SetConsoleLevel(LogLevel::Exception);
        RegisterFrameworkTypes();
        TypeRegistry::Get().Add<ListManifest>("Tests.ListManifest");
        ModuleRegistry::Get()
            .AddModule<TestTimer, ITimer>("Tests.TestTimer")
            .AddModule<TestSerializator, ISerializator>("Tests.TestSerializator")
            .AddModule<TestServerTime, IServerTime>("Tests.TestServerTime")
            .AddModule<TestLocalization, ILocalizationManager>("Tests.TestLocalization");
        Dispatcher::Reset();
        App<>::ResetClassState();
        StartFramework();
    }
    void TearDown() override {
        // The framework's static state goes first, while the engine beneath it is still up.
        Dispatcher::Reset();
        App<>::ResetClassState();
        SceneFixture::TearDown();
    }
    /// The four core links, in YAML, for a ListManifest's `links:`.
    static std::string CoreLinks() {
        // The interfaces are spelled in three ways: with a namespace, by short name, and with
        // assembly and version after commas. Each must lead to the same kind of registered
        // interface. The text starts indented and ends with a line break, so it fits right below
        // `links:` and more entries can follow.
        return R"(  - {implementationType: Tests.TestTimer, interfaceType: Brindle.Framework.ITimer}
  - {implementationType: Tests.TestSerializator, interfaceType: ISerializator}
  - {implementationType: Tests.TestServerTime, interfaceType: "IServerTime, Brindle.Framework, Version=1.0"}
  - {implementationType: Tests.TestLocalization, interfaceType: ILocalizationManager}
)";
    }
    // A member of the fixture, so it is listening before SetUp runs and until after TearDown;
    // lines logged by the start-up are in it too.
    LogRecorder log;
};

} // namespace bm::test
