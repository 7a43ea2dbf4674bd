#pragma once
// The social network's sign-in as the game sees it: sign this device's player
// in and get an access token, an id and a name back. There is no outside
// social network: the sign-in service is the game's own back end, at the
// back-end client's address, so nothing leaves the machine. Every sign-in ends
// exactly once, on the main thread in a later frame.
#include <functional>
#include <optional>
#include <string>

namespace bm {

struct SocialAccount {
    std::string accessToken;
    std::string id;
    std::string name;
};

struct SocialSignInAnswer {
    std::optional<SocialAccount> account;
    /// Why there is no account; empty on success.
    std::string error;
};

class SocialSignIn {
public:
    using Callback = std::function<void(const SocialSignInAnswer&)>;
    /// Signs in at the back end whose base address is given ("http://127.0.0.1:PORT").
    static void SignIn(const std::string& backendAddress, const std::string& deviceId, Callback done);
    /// Reads the sign-in service's answer body; an error for anything else.
    static SocialSignInAnswer ReadAnswer(long status, const std::string& body, const std::string& transportError);
};

} // namespace bm
