/*
 * Lets a test drive the rewards client step by step without a server or real time. Most promises
 * here come back already resolved, while cloud calls stay queued until the test calls Flush, so
 * the state between request and reply can be examined. A test sets replies and public fields
 * first, runs the client, then reads the recorded calls or stored values.
 */
#pragma once
// Test doubles of the services the rewards client stands on: server
// functions answered by handlers on the next Flush (as they arrive on a
// later frame in the game), title data, wallet, record cache and clock.
#include "framework/contracts/ServiceModules.h"
#include "framework/modules/Module.h"

#include <deque>
#include <map>

namespace bm::test {

// Each call is logged at once in calls and its reply is queued in pending. Count and LastArgs
// therefore see a request even before Flush has answered it.
class FakeCloudScript : public Module, public ICloudScriptManager {
public:
    using Reply = std::pair<std::string, CloudScriptResponseCode>;
    using Handler = std::function<Reply(const Node& args)>;
    std::map<std::string, Handler> handlers;
    std::vector<std::pair<std::string, Node>> calls;
    std::deque<std::function<void()>> pending;

    IPromisePtr<Reply> ExecuteCloudScriptJson(const std::string& method, const Node& args, bool, bool) override {
        calls.emplace_back(method, args);
        auto answer = Promise<Reply>::Create();
        // The handler is chosen when the call is made, so an Answer given between the call and
        // Flush affects later calls, not this one. The count check keeps operator[] from adding an
        // empty handler.
        Handler handler = handlers.count(method) ? handlers[method] : Handler{};
        // Everything is captured by value, as the closure outlives this call. A method without a
        // handler gets an empty body and NoInternet.
        pending.push_back([answer, handler, args] {
            answer->Resolve(handler ? handler(args) : Reply{"", CloudScriptResponseCode::NoInternet});
        });
        return answer;
    }
    // Each reply is taken off the queue before it runs, because it may cause further calls. Those
    // land at the back and are answered in the same Flush.
    void Flush() {
        while (!pending.empty()) {
            auto next = std::move(pending.front());
            pending.pop_front();
            next();
        }
    }
    int Count(const std::string& method) const {
        int n = 0;
        for (auto& c : calls) n += c.first == method ? 1 : 0;
        return n;
    }
    // Searches from the newest call backwards; a method that was not called gives an empty Node.
    Node LastArgs(const std::string& method) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->first == method) return it->second;
        return {};
    }
    // Replaces any earlier handler for the method with one that ignores its arguments and gives
    // the same reply each time.
    void Answer(const std::string& method, std::string json,
                CloudScriptResponseCode code = CloudScriptResponseCode::OK) {
        handlers[method] = [json, code](const Node&) { return std::pair{json, code}; };
    }
};

class FakeCloudConfig : public Module, public ICloudConfigManager {
public:
    std::string json;
    IPromisePtr<std::string> LoadConfigJson(const TypeId&) override { return Promise<std::string>::Resolved(json); }
    IPromisePtr<std::string> LoadNewConfigJson(const TypeId&) override { return Promise<std::string>::Resolved(json); }
};

class FakeWallet : public Module, public IWalletManager {
public:
    StatefulEvent<int32_t> credits{0};
    IPromisePtr<> Refresh() override { return Promise<>::Resolved(); }
    // The amount is the new balance, not a sum added to the old one.
    void ForceRefresh(int32_t amount) override { credits.SetValue(amount); }
    IStatefulEvent<int32_t>& Credits() override { return credits; }
    std::string Country() const override { return country; }
    std::string country;
};

class FakeSerializator : public Module, public ISerializator {
public:
    std::map<std::string, std::string> records;
    std::optional<std::string> ReadRecord(const TypeId& t) override {
        auto it = records.find(t.shortName);
        return it == records.end() ? std::nullopt : std::optional(it->second);
    }
    void WriteRecord(const TypeId& t, const std::string& json, bool) override { records[t.shortName] = json; }
    bool Exists(const TypeId& t) override { return records.count(t.shortName) > 0; }
    void Delete(const TypeId& t) override { records.erase(t.shortName); }
};

class FakeClock : public Module, public IServerTime {
public:
    // Time stands still until a test sets a new value, which also reaches the listeners of Now().
    // GetNow does not follow it.
    StatefulEvent<int64_t> now{1'800'000'000};
    IPromisePtr<int64_t> GetUnixNow() override { return Promise<int64_t>::Resolved(now.Value()); }
    IStatefulEvent<int64_t>& Now() override { return now; }
    IPromisePtr<DateTime> GetNow() override { return Promise<DateTime>::Resolved(DateTime{0}); }
    // Turns negative once the moment has passed: a stamp 90 ahead gives 90, and after the clock
    // moves on by 100 it gives -10.
    int64_t GetSecondsLeft(int64_t timeStamp) override { return timeStamp - now.Value(); }
};

} // namespace bm::test
