#pragma once
// The server functions that ExecuteCloudScript runs, by name. A function gets
// the call's context and its parameter as sent (absent, an object, or a text,
// which may hold JSON) and returns its result object; a null result means that
// it returned nothing. A function that fails throws, and the call answers with
// a script error instead of a result; its writes are rolled back.
#include "standin/BackendCalls.h"

#include <functional>
#include <map>
#include <string>

namespace bm {

using ServerFunction = std::function<Node(CallContext& context, const Node& parameter)>;
using FunctionTable = std::map<std::string, ServerFunction, std::less<>>;

/// Every function the back end offers, built once.
const FunctionTable& ServerFunctions();

/// Ad and referrer reports, the wallet and the live version.
void AddServiceFunctions(FunctionTable& table);
/// The rewards client's functions: quests and achievements, lotteries,
/// offers and spending.
void AddRewardsFunctions(FunctionTable& table);

/// The parameter as an object: an object as it is, a text that holds a JSON
/// object parsed, anything else an empty object.
Node ParameterObject(const Node& parameter);

/// The player's stored state of one kind, as JSON (a null node when none).
Node ReadFunctionState(CallContext& context, std::string_view key);
void WriteFunctionState(CallContext& context, std::string_view key, const Node& value);

/// The player's balance; a change never takes it below zero.
int64_t ReadCredits(CallContext& context);
void WriteCredits(CallContext& context, int64_t credits);
/// The answer form of the wallet: {"rubyCredits", "country"}.
Node WalletOf(CallContext& context);

} // namespace bm
