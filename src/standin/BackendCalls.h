#pragma once
// The client API of the local back end: one handler per call of
// POST /Client/<Call>. A handler reads the request object, works inside the
// call's transaction and returns the answer's `data`, or throws BackendFault.
#include "engine/core/Node.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bm {

class BackendDb;
class BackendContent;

struct CallContext {
    BackendDb& db;
    const BackendContent& content;
    /// The player that the session ticket names; empty for the login calls.
    std::string playerId;
    /// Unix seconds of this call.
    int64_t now = 0;
};

using CallHandler = Node (*)(CallContext& context, const Node& request);

struct CallEntry {
    CallHandler handler;
    /// False only for the calls that create a session.
    bool needsSession;
};

/// The social network's sign-in, served beside the client API at
/// POST /Social/SignIn: {"DeviceId"} gives {"AccessToken", "Id", "Name"}.
const CallEntry& SocialSignInCall();

/// None for a call the back end does not offer.
const CallEntry* FindCall(std::string_view name);

/// The player whose live session this ticket is; empty when there is none.
std::string PlayerOfTicket(BackendDb& db, std::string_view ticket, int64_t now);

/// Seconds that a session ticket stays valid.
inline constexpr int64_t SessionLifetimeSeconds = 24 * 3600;

} // namespace bm
