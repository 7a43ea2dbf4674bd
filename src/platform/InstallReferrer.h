#pragma once
// Where the installation came from. There is no store on this platform, so the
// stand-in answers "organic", with now as both click and install time, in a
// later frame on the main thread, once per request.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bm {

struct InstallReferrerAnswer {
    std::string referrer;
    int64_t clickUtcTicks = 0;
    int64_t installUtcTicks = 0;
    std::string error; // empty on success
};

class IInstallReferrer {
public:
    virtual ~IInstallReferrer() = default;
    virtual void Fetch(std::function<void(const InstallReferrerAnswer&)> done) = 0;
};

class InstallReferrer {
public:
    static IInstallReferrer& Get();
    static void Replace(std::unique_ptr<IInstallReferrer> service);
};

} // namespace bm
