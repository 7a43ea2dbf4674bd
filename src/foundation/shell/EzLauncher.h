#pragma once
// Launches the outside SDKs and reports their summed progress every frame
// until all of them are done. The launchers here stand for SDKs this build
// does not carry, so they do only what their interface promises.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace bm {

class ILauncher {
public:
    virtual ~ILauncher() = default;
    virtual float GetProgress() = 0;
    virtual void Launch(Object& host) = 0;
};

class FacebookLauncher : public ILauncher {
public:
    float GetProgress() override { return progress; }
    void Launch(Object&) override {}
    void InitCallback() { progress = 1; }

private:
    float progress = 0;
};

class FirebaseLauncher : public ILauncher {
public:
    static inline bool IsAvailable = false;
    static inline bool IsInitialized = false;
    float GetProgress() override { return 0; }
    void Launch(Object&) override {}
};

class MaxLauncher : public ILauncher {
public:
    explicit MaxLauncher(std::string key) : sdkKey(std::move(key)) {}
    static inline bool IsLaunched = false;
    float GetProgress() override { return 1; }
    void Launch(Object&) override { IsLaunched = true; }

private:
    std::string sdkKey;
};

class EzLauncher : public Component {
public:
    static void Launch(std::vector<std::shared_ptr<ILauncher>> launchers);
    static Event<float>& OnProgress();
    static float CurrentProgress();
    static float TotalProgress();
    static EzLauncher* Instance();

    void Update() override;
    bool IsCompleted() const { return isCompleted; }

private:
    std::vector<std::shared_ptr<ILauncher>> launchers;
    bool isCompleted = false;
};

} // namespace bm
