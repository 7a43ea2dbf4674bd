#pragma once
// A few events sent straight to the analytics service "firebase", beside the
// tracker. It sets the service up once when it starts; until the dependency
// answer has come back Available every event call does nothing.
#include "engine/scene/Component.h"

#include <string>

namespace bm {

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
