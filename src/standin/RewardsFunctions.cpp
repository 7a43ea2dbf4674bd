/*
 * Gives the rewards functions tolerant reads of title data, bounded payments and random numbers,
 * and fills the table they are called through. AddRewardsFunctions enters the spending function
 * itself and hands the same table to the progress, lottery and offer groups. A member that is
 * absent or of the wrong kind reads as a fallback, so callers need no kind checks of their own.
 */
#include "standin/BackendContent.h"
#include "standin/RewardsCommon.h"

#include "engine/core/Crypto.h"
#include "engine/core/Encoding.h"

#include <random>
#include <stdexcept>

namespace bm {

// The wallet is taken at the moment of the call, so a function that pays must credit first and
// build its answer afterwards.
Node RewardsAnswer(CallContext& c, int code, const std::string& error) {
    Node answer = Node::MakeMap();
    answer.Set("code", code);
    answer.Set("error", error);
    answer.Set("wallet", WalletOf(c));
    return answer;
}

Node TitleRecord(CallContext& c, std::string_view key) {
    auto data = c.content.TitleData();
    auto it = data.find(std::string(key));
    if (it == data.end()) return Node::MakeMap();
    Node parsed = Node::ParseJson(it->second, std::string(key));
    return parsed.IsMap() ? parsed : Node::MakeMap();
}

int64_t IntOf(const Node& node, std::string_view key, int64_t fallback) {
    const Node* value = node.IsMap() ? node.Find(key) : nullptr;
    return value && value->GetKind() == Node::Kind::Int ? value->AsInt() : fallback;
}

std::string TextOf(const Node& node, std::string_view key) {
    const Node* value = node.IsMap() ? node.Find(key) : nullptr;
    return value && value->GetKind() == Node::Kind::String ? value->AsString() : std::string();
}

// The first match wins. The pointer leads into the list itself, so the list must outlive it and
// stay unchanged while it is used.
const Node* FindById(const Node& list, std::string_view id) {
    if (!list.IsList()) return nullptr;
    for (const Node& item : list.Items())
        if (TextOf(item, "id") == id) return &item;
    return nullptr;
}

Node* FindById(Node& list, std::string_view id) {
    if (!list.IsList()) return nullptr;
    for (Node& item : list.Items())
        if (TextOf(item, "id") == id) return &item;
    return nullptr;
}

void Credit(CallContext& c, int64_t amount) {
    // Throws before the balance is touched; an amount of 0 passes.
    if (amount < 0 || amount > INT32_MAX) throw std::runtime_error("reward out of range");
    WriteCredits(c, ReadCredits(c) + amount);
}

int64_t RandomBetween(int64_t min, int64_t max) {
    // One engine per thread, seeded at its first use, so concurrent calls need no lock.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    // The distribution requires min <= max; an empty range such as (5, 3) gives 5.
    if (max <= min) return min;
    return std::uniform_int_distribution<int64_t>(min, max)(engine);
}

namespace {

// The client checks neither sign nor balance, so the server does.
Node SpendGlimmets(CallContext& c, const Node& parameter) {
    Node amount = ParameterObject(parameter)["amount"];
    int64_t balance = ReadCredits(c);
    // Spending the whole balance is allowed: 50 of 50 leaves 0, while 51 is refused below.
    if (amount.GetKind() != Node::Kind::Int || amount.AsInt() <= 0)
        return RewardsAnswer(c, 400, "The amount must be a whole number above 0");
    if (amount.AsInt() > balance) return RewardsAnswer(c, 400, "Not enough Glimmets");
    WriteCredits(c, balance - amount.AsInt());
    return RewardsAnswer(c, 200, "");
}

} // namespace

void AddRewardsFunctions(FunctionTable& t) {
    t["SpendGlimmets"] = &SpendGlimmets;
    AddProgressFunctions(t);
    AddLotteryFunctions(t);
    AddOfferFunctions(t);
}

} // namespace bm
