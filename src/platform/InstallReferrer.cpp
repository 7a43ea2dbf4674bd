/*
 * Keeps one replaceable service behind a mutex, made at the first Get; the built-in one posts a
 * fixed answer to the main thread.
 */
#include "platform/InstallReferrer.h"

#include "engine/core/Clock.h"
#include "engine/device/MainThread.h"

#include <mutex>

namespace bm {

namespace {

class LocalReferrer : public IInstallReferrer {
public:
    void Fetch(std::function<void(const InstallReferrerAnswer&)> done) override {
        if (!done) return;
        MainThread::Post([done = std::move(done)] {
            InstallReferrerAnswer a;
            a.referrer = "organic";
            a.clickUtcTicks = WallClock::UtcTicks();
            a.installUtcTicks = WallClock::UtcTicks();
            done(a);
        });
    }
};

std::mutex serviceMutex;
std::unique_ptr<IInstallReferrer> service;

} // namespace

IInstallReferrer& InstallReferrer::Get() {
    // The lock covers finding or making the service, not its use: a reference from Get dangles
    // once Replace destroys the object.
    std::lock_guard lock(serviceMutex);
    if (!service) service = std::make_unique<LocalReferrer>();
    return *service;
}

void InstallReferrer::Replace(std::unique_ptr<IInstallReferrer> s) {
    std::lock_guard lock(serviceMutex);
    // A null pointer makes the next Get build a LocalReferrer again.
    service = std::move(s);
}

} // namespace bm
