/*
 * Keeps a player's offers moving from accepted through completed to claimed, with deletion as a
 * flag that hides an offer for good. Each call handler starts with Load, which joins the
 * configured offers with the saved states and applies completion by elapsed time. Handlers change
 * the loaded states in place through pointers, then write the whole map back under one key.
 * Completing an offer pays nothing; credits move only when the completed offer is claimed.
 */
#include "standin/RewardsCommon.h"

namespace bm {

namespace {

// The player's state of each offer, by "titleId/id". An accepted offer is
// completed either by "CompleteOfferWallAction" (the oldest one in progress)
// or, when the offer wall's settings give `completeAfterSeconds`, once that
// long has passed since it was accepted, within its hours limit.
constexpr std::string_view OffersKey = "offers";

std::string KeyOf(const std::string& titleId, const std::string& id) { return titleId + "/" + id; }

struct OfferBook {
    Node configs;          // list of Offer
    int64_t completeAfter; // 0: only by the completion call
    Node states;           // map key -> OfferData.Data
};

// A missing key or a value of another kind reads as false, so a partial state record counts as not
// completed, claimed or deleted.
bool Flag(const Node& node, std::string_view key) {
    const Node* v = node.Find(key);
    return v && v->GetKind() == Node::Kind::Bool && v->AsBool();
}

// Tests a given moment, not the current time, so callers choose which moment must fall within the
// limit. The end is inclusive: with a start of 1000 and a limit of 1 hour, 4600 is in time and
// 4601 is not. A limit of zero or less means no limit.
bool InTime(const Node& config, const Node& data, int64_t at) {
    int64_t hours = IntOf(config, "hoursLimit");
    return hours <= 0 || at <= IntOf(data, "startTimestamp") + hours * 3600;
}

OfferBook Load(CallContext& c) {
    Node wall = TitleRecord(c, "OfferWallConfig");
    OfferBook book{wall["offers"].IsList() ? wall["offers"] : Node::MakeList(), IntOf(wall, "completeAfterSeconds"),
                   ReadFunctionState(c, OffersKey)};
    // A player with nothing saved yet gets a null node here, and the look-ups below need a map.
    if (!book.states.IsMap()) book.states = Node::MakeMap();
    for (const Node& config : book.configs.Items()) {
        std::string key = KeyOf(TextOf(config, "titleId"), TextOf(config, "id"));
        Node* data = book.states.Find(key);
        if (!data) {
            Node fresh = Node::MakeMap();
            fresh.Set("id", TextOf(config, "id"));
            fresh.Set("titleId", TextOf(config, "titleId"));
            fresh.Set("completed", false);
            fresh.Set("claimed", false);
            // Zero means not accepted yet; the time rule below and the completion call both skip
            // such offers.
            fresh.Set("startTimestamp", int64_t{0});
            fresh.Set("deleted", false);
            book.states.Set(key, fresh);
            continue;
        }
        int64_t start = IntOf(*data, "startTimestamp");
        // The limit is checked at the moment the offer became due, so a player who returns late
        // still gets it. Accepted at 1000 with 600 seconds to wait and a 1 hour limit, it was due
        // at 1600, within 4600, and completes even if first loaded at 9000. With 7200 seconds it
        // is due at 8200 and never completes this way.
        if (book.completeAfter > 0 && start > 0 && !Flag(*data, "completed") && !Flag(*data, "deleted") &&
            c.now >= start + book.completeAfter && InTime(config, *data, start + book.completeAfter))
            data->Set("completed", true);
    }
    return book;
}

const Node* ConfigOf(const OfferBook& book, const std::string& titleId, const std::string& id) {
    for (const Node& config : book.configs.Items())
        if (TextOf(config, "id") == id && TextOf(config, "titleId") == titleId) return &config;
    return nullptr;
}

Node Answer(CallContext& c, int code, const std::string& error, const Node* data, bool wallet) {
    Node answer = Node::MakeMap();
    answer.Set("error", error);
    answer.Set("code", code);
    if (wallet) answer.Set("wallet", WalletOf(c));
    if (data) answer.Set("offer", *data);
    return answer;
}

Node GetOfferWalls(CallContext& c, const Node&) {
    OfferBook book = Load(c);
    // Saves the entries and timed completions that Load has just made.
    WriteFunctionState(c, OffersKey, book.states);
    Node offers = Node::MakeList();
    for (const Node& config : book.configs.Items()) {
        const Node& data = book.states[KeyOf(TextOf(config, "titleId"), TextOf(config, "id"))];
        if (Flag(data, "deleted")) continue;
        Node entry = Node::MakeMap();
        entry.Set("config", config);
        entry.Set("data", data);
        offers.Push(entry);
    }
    Node answer = Node::MakeMap();
    answer.Set("offers", offers);
    return answer;
}

// Accept, delete and claim share the look-up; `change` answers with a
// refusal text, or empty after changing the offer's state.
template <typename Change>
Node OnOffer(CallContext& c, const Node& parameter, bool wallet, Change change) {
    Node p = ParameterObject(parameter);
    OfferBook book = Load(c);
    std::string id = TextOf(p, "offerId"), titleId = TextOf(p, "titleId");
    const Node* config = ConfigOf(book, titleId, id);
    Node* data = book.states.Find(KeyOf(titleId, id));
    // A state can outlive its configuration, so both are required. Returning without a write loses
    // nothing, since Load derives the same changes again next time.
    if (!config || !data) return Answer(c, 404, "No such offer", nullptr, wallet);
    // This changes the entry inside book.states, so it must run before the write. After a refusal
    // the write still saves what Load changed.
    std::string refusal = change(*config, *data);
    WriteFunctionState(c, OffersKey, book.states);
    return Answer(c, refusal.empty() ? 200 : 400, refusal, data, wallet);
}

Node AcceptOffer(CallContext& c, const Node& parameter) {
    return OnOffer(c, parameter, false, [&](const Node&, Node& data) -> std::string {
        if (Flag(data, "deleted")) return "The offer was removed";
        // Accepting again keeps the first timestamp, so it cannot restart the hours limit.
        if (IntOf(data, "startTimestamp") == 0) data.Set("startTimestamp", c.now);
        return {};
    });
}

Node DeleteOffer(CallContext& c, const Node& parameter) {
    return OnOffer(c, parameter, false, [&](const Node&, Node& data) -> std::string {
        data.Set("deleted", true);
        return {};
    });
}

Node ClaimOfferReward(CallContext& c, const Node& parameter) {
    return OnOffer(c, parameter, true, [&](const Node& config, Node& data) -> std::string {
        if (Flag(data, "deleted")) return "The offer was removed";
        if (!Flag(data, "completed")) return "The offer is not completed";
        if (Flag(data, "claimed")) return "The reward was already claimed";
        data.Set("claimed", true);
        // A negative configured reward pays 0 instead of taking credits. The answer's wallet is
        // read after this, so it shows the new balance.
        Credit(c, std::max<int64_t>(0, IntOf(config, "reward")));
        return {};
    });
}

Node CompleteOfferWallAction(CallContext& c, const Node&) {
    OfferBook book = Load(c);
    Node* oldest = nullptr;
    for (const Node& config : book.configs.Items()) {
        Node* data = book.states.Find(KeyOf(TextOf(config, "titleId"), TextOf(config, "id")));
        int64_t start = data ? IntOf(*data, "startTimestamp") : 0;
        if (!data || start == 0 || Flag(*data, "completed") || Flag(*data, "deleted") || !InTime(config, *data, c.now))
            continue;
        // The strict comparison leaves ties to the earlier configured offer: starts of 500, 300
        // and 300 pick the second.
        if (!oldest || start < IntOf(*oldest, "startTimestamp")) oldest = data;
    }
    Node answer = Node::MakeMap();
    answer.Set("code", oldest ? 200 : 404);
    answer.Set("error", oldest ? "" : "No offer in progress");
    answer.Set("reward", 0); // paid by the offer's claim
    // Points into book.states, so the flag has to be set before the map is written.
    if (oldest) oldest->Set("completed", true);
    WriteFunctionState(c, OffersKey, book.states);
    return answer;
}

} // namespace

void AddOfferFunctions(FunctionTable& t) {
    t["GetOfferWalls"] = &GetOfferWalls;
    t["AcceptOffer"] = &AcceptOffer;
    t["DeleteOffer"] = &DeleteOffer;
    t["ClaimOfferReward"] = &ClaimOfferReward;
    t["CompleteOfferWallAction"] = &CompleteOfferWallAction;
}

} // namespace bm
