/*
 * Sends named events, each with one text parameter, to the firebase service. Start asks for the
 * dependency check and puts the object in the slot Instance reads; an Available answer runs
 * Initialize, which turns collection on, sets the user and at the end opens the flag that gates
 * the event methods.
 */
#include "foundation/analytics/FireBase.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "platform/Analytics.h"

namespace bm {

namespace {

Ref<FireBase>& Slot() {
    static Ref<FireBase> r;
    return r;
}

IAnalytics& Service() { return Analytics::Service("firebase"); }

void Send(const std::string& event, const std::string& name, const std::string& value) {
    Node params = Node::MakeMap();
    params.Set(name, Node(value));
    Service().LogEvent(event, params);
}

} // namespace

FireBase* FireBase::Instance() { return Slot().Get(); }

void FireBase::Start() {
    Ref<FireBase> self(this);
    Service().CheckDependencies([self](AnalyticsStatus status) {
        // The answer may come later than Start, so it goes through the Ref and is dropped when
        // that is empty, before a member is touched.
        FireBase* f = self.Get();
        if (!f) return;
        f->dependencyStatus = static_cast<int>(status);
        if (status == AnalyticsStatus::Available)
            f->Initialize();
        else
            Log::Error(std::string("Could not resolve all Firebase dependencies: ") + AnalyticsStatusName(status));
    });
    Slot() = self;
}

void FireBase::Initialize() {
    Log::Info("Enabling data collection.");
    Service().SetCollectionEnabled(true);
    Log::Info("Set user properties.");
    Service().SetUserProperty("sign_up_method", "Google");
    Service().SetUserId("Brindlemoor3D_User" + DeviceInfo::DeviceId());
    Send("MySuperLOG", "Log1", "Logged");
    // Set last: the Send above does not test the flag, while the public event methods stay silent
    // until it is true.
    firebaseInitialized = true;
}

void FireBase::InterestialAdRequest() {
    if (firebaseInitialized) Send("InterestialAdRequest", "RequestAd", "Requested");
}

void FireBase::WinClassicLevel(int score, int killCount) {
    // The score travels in the parameter's name: score 12 with 3 kills sends one parameter, Score:
    // 12, whose value is KillCount: 3.
    if (firebaseInitialized)
        Send("WinClassicLevel", "Score: " + std::to_string(score), "KillCount: " + std::to_string(killCount));
}

void FireBase::LoseClassicLevel(int score, int killCount) {
    if (firebaseInitialized)
        Send("LoseClassicLevel", "Score: " + std::to_string(score), "KillCount: " + std::to_string(killCount));
}

void FireBase::OpenMenu(const std::string& name) {
    if (!firebaseInitialized) return;
    Send("select_content", "Menu", name);
    Send("MENUS", "OpenMenu", name);
}

void FireBase::ButtonClick(const std::string& name) {
    if (!firebaseInitialized) return;
    Send("select_item", "ClickOn", name);
    Send("CLICKS", "ClickOn", name);
}

} // namespace bm
