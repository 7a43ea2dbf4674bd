#pragma once
// A few events sent straight to the analytics service, beside the tracker.
// It sets the service up once when it starts; until the dependency answer has
// come back Available every event call does nothing. The service here is a
// stand-in that records each call to "firebase.jsonl" in the data folder.
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bm {

/// The analytics service behind the wrapper.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Answers a dependency status (0 = Available) later, on the main thread.
    virtual void CheckDependencies(std::function<void(int status)> answer) = 0;
    virtual void SetCollectionEnabled(bool on) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) = 0;

    static AnalyticsService& Current();
    /// Replaces the service (tests); null restores the recording stand-in.
    static void Use(AnalyticsService* service);
    /// The stand-in's dependency answer, by name ("Available", "UnavailableOther"...).
    static void SetStandInStatus(const std::string& statusName);
    static const char* StatusName(int status);
};

class FireBase : public Component {
public:
    static FireBase* Instance();

    void Start() override;
    void InterestialAdRequest();
    void WinClassicLevel(int score, int killCount);
    void LoseClassicLevel(int score, int killCount);
    void OpenMenu(const std::string& name);
    void ButtonClick(const std::string& name);
    bool IsInitialized() const { return firebaseInitialized; }

    static void Describe(Fields<FireBase>& f) {
        f.Op("OpenMenu", &FireBase::OpenMenu);
        f.Op("ButtonClick", &FireBase::ButtonClick);
    }

private:
    void Initialize();
    bool firebaseInitialized = false;
    int dependencyStatus = 7;
};

} // namespace bm
