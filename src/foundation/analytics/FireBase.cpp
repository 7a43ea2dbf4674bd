#include "foundation/analytics/FireBase.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "foundation/analytics/AppInfo.h"
#include "foundation/analytics/JsonLines.h"

namespace bm {

namespace {

constexpr const char* Names[] = {"Available",
                                 "UnavailableDisabled",
                                 "UnavailableInvalid",
                                 "UnavailableMissing",
                                 "UnavailablePermission",
                                 "UnavailableUpdating",
                                 "UnavailableUpdaterequired",
                                 "UnavailableOther"};

/// Records every call on the machine; answers the dependency check in the next frame.
class StandIn : public AnalyticsService {
public:
    int status = 0;
    void CheckDependencies(std::function<void(int)> answer) override {
        int s = status;
        auto id = std::make_shared<int>(0);
        *id = Engine::AddHook(Phase::Update, "analytics-answer", [answer, s, id] {
            Engine::RemoveHook(*id);
            answer(s);
        });
    }
    void SetCollectionEnabled(bool on) override { Record("collection", on ? "true" : "false"); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        TextMap m;
        m.Set("call", "userProperty");
        m.Set("name", name);
        m.Set("value", value);
        JsonLines::Append("firebase.jsonl", m);
    }
    void SetUserId(const std::string& id) override { Record("userId", id); }
    void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) override {
        TextMap m;
        m.Set("call", "event");
        m.Set("name", name);
        for (auto& [k, v] : params) m.Set(k, v);
        JsonLines::Append("firebase.jsonl", m);
    }

private:
    void Record(const char* call, const std::string& value) {
        TextMap m;
        m.Set("call", call);
        m.Set("value", value);
        JsonLines::Append("firebase.jsonl", m);
    }
};

StandIn& Stand() {
    static StandIn s;
    return s;
}
AnalyticsService*& Used() {
    static AnalyticsService* s = nullptr;
    return s;
}
Ref<FireBase>& Slot() {
    static Ref<FireBase> r;
    return r;
}

} // namespace

AnalyticsService& AnalyticsService::Current() { return Used() ? *Used() : Stand(); }
void AnalyticsService::Use(AnalyticsService* service) { Used() = service; }

void AnalyticsService::SetStandInStatus(const std::string& statusName) {
    for (int i = 0; i < 8; i++)
        if (statusName == Names[i]) Stand().status = i;
}

const char* AnalyticsService::StatusName(int status) {
    return status >= 0 && status < 8 ? Names[status] : "UnavailableOther";
}

FireBase* FireBase::Instance() { return Slot().Get(); }

void FireBase::Start() {
    Ref<FireBase> self(this);
    AnalyticsService::Current().CheckDependencies([self](int status) {
        FireBase* f = self.Get();
        if (!f) return;
        f->dependencyStatus = status;
        if (status == 0)
            f->Initialize();
        else
            Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                       AnalyticsService::StatusName(status));
    });
    Slot() = self;
}

void FireBase::Initialize() {
    auto& s = AnalyticsService::Current();
    Log::Info("Enabling data collection.");
    s.SetCollectionEnabled(true);
    Log::Info("Set user properties.");
    s.SetUserProperty("sign_up_method", "Google");
    s.SetUserId("Brindlemoor3D_User" + AppInfo::DeviceUniqueIdentifier());
    s.LogEvent("MySuperLOG", {{"Log1", "Logged"}});
    firebaseInitialized = true;
}

void FireBase::InterestialAdRequest() {
    if (firebaseInitialized) AnalyticsService::Current().LogEvent("InterestialAdRequest", {{"RequestAd", "Requested"}});
}

void FireBase::WinClassicLevel(int score, int killCount) {
    if (firebaseInitialized)
        AnalyticsService::Current().LogEvent(
            "WinClassicLevel", {{"Score: " + std::to_string(score), "KillCount: " + std::to_string(killCount)}});
}

void FireBase::LoseClassicLevel(int score, int killCount) {
    if (firebaseInitialized)
        AnalyticsService::Current().LogEvent(
            "LoseClassicLevel", {{"Score: " + std::to_string(score), "KillCount: " + std::to_string(killCount)}});
}

void FireBase::OpenMenu(const std::string& name) {
    if (!firebaseInitialized) return;
    AnalyticsService::Current().LogEvent("select_content", {{"Menu", name}});
    AnalyticsService::Current().LogEvent("MENUS", {{"OpenMenu", name}});
}

void FireBase::ButtonClick(const std::string& name) {
    if (!firebaseInitialized) return;
    AnalyticsService::Current().LogEvent("select_item", {{"ClickOn", name}});
    AnalyticsService::Current().LogEvent("CLICKS", {{"ClickOn", name}});
}

} // namespace bm
