#pragma once
// Helpers shared by the rewards server functions: answers in the shape the
// client reads (`code`, `error`, the wallet), title-data look-ups and a
// random source of the server's own. Every function judges the request
// against the player's stored state, so nothing is paid twice.
#include "standin/ServerFunctions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bm {

/// The quest and achievement functions.
void AddProgressFunctions(FunctionTable& table);
/// The instant and daily lotteries and the slot machine.
void AddLotteryFunctions(FunctionTable& table);
/// The offer wall.
void AddOfferFunctions(FunctionTable& table);

/// An answer with its code, error text and the player's wallet.
Node RewardsAnswer(CallContext& context, int code, const std::string& error);
/// A title-data entry parsed; an empty object when there is none.
Node TitleRecord(CallContext& context, std::string_view key);
/// An integer member, or the fallback when it is absent or not a whole number.
int64_t IntOf(const Node& node, std::string_view key, int64_t fallback = 0);
/// A text member, or empty.
std::string TextOf(const Node& node, std::string_view key);
/// The entry of a list whose `id` member is the given text; none when absent.
const Node* FindById(const Node& list, std::string_view id);
Node* FindById(Node& list, std::string_view id);
/// Adds to the balance; the sum may not pass the wallet's 32-bit range.
void Credit(CallContext& context, int64_t amount);
/// A uniform whole number in [min, max].
int64_t RandomBetween(int64_t min, int64_t max);

} // namespace bm
