/*
 * Builds the table of callable functions and supplies the helpers they share for parameters,
 * per-player saved state and the credit balance. State is held as one JSON text per player and
 * key, so a function reads a whole value, changes it and writes it all back. The wallet, version
 * and report functions registered here are built on those helpers. Helpers throw when the player
 * is missing or a balance is out of range.
 */
#include "standin/ServerFunctions.h"

#include "standin/BackendContent.h"
#include "standin/BackendDb.h"

#include <stdexcept>

namespace bm {

const FunctionTable& ServerFunctions() {
    // The static is initialised on the first call only, and the language makes that safe across
    // threads. Entries are set by assignment, so a name registered by both helpers would keep the
    // later one.
    static const FunctionTable table = [] {
        FunctionTable t;
        AddServiceFunctions(t);
        AddRewardsFunctions(t);
        return t;
    }();
    return table;
}

Node ParameterObject(const Node& parameter) {
    if (parameter.IsMap()) return parameter;
    if (parameter.GetKind() == Node::Kind::String) {
        try {
            Node parsed = Node::ParseJson(parameter.AsString(), "FunctionParameter");
            // Text that is valid JSON but not an object, such as a list, falls through to the
            // empty object, as does text that fails to parse.
            if (parsed.IsMap()) return parsed;
        } catch (const std::exception&) {}
    }
    return Node::MakeMap();
}

Node ReadFunctionState(CallContext& c, std::string_view key) {
    auto q = c.db.Query("SELECT value FROM function_state WHERE player_id = ?1 AND key = ?2");
    q.Bind(c.playerId, key);
    // No row gives a null node, so callers check for a map before using it. Stored text that does
    // not parse throws here.
    return q.Step() ? Node::ParseJson(q.Text(0), std::string(key)) : Node();
}

void WriteFunctionState(CallContext& c, std::string_view key, const Node& value) {
    c.db.Query("INSERT INTO function_state (player_id, key, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (player_id, key) DO UPDATE SET value = ?3")
        .Bind(c.playerId, key, value.ToJson())
        .Run();
}

int64_t ReadCredits(CallContext& c) {
    auto q = c.db.Query("SELECT credits FROM players WHERE id = ?1");
    q.Bind(c.playerId);
    if (!q.Step()) throw std::runtime_error("no such player");
    return q.Int(0);
}

void WriteCredits(CallContext& c, int64_t credits) {
    // Out-of-range balances are refused, not clamped: 50 credits less 80 gives -30, which throws
    // and leaves the row as it was. The upper bound keeps the balance within a signed 32-bit
    // integer.
    if (credits < 0 || credits > INT32_MAX) throw std::runtime_error("balance out of range");
    c.db.Query("UPDATE players SET credits = ?1 WHERE id = ?2").Bind(credits, c.playerId).Run();
}

Node WalletOf(CallContext& c) {
    auto q = c.db.Query("SELECT credits, country FROM players WHERE id = ?1");
    q.Bind(c.playerId);
    if (!q.Step()) throw std::runtime_error("no such player");
    Node wallet = Node::MakeMap();
    wallet.Set("rubyCredits", q.Int(0));
    // A player without a country gets no such key, rather than an empty text.
    if (!q.IsNull(1)) wallet.Set("country", q.Text(1));
    return wallet;
}

namespace {

Node Ok() {
    Node answer = Node::MakeMap();
    answer.Set("code", 200);
    answer.Set("error", "");
    return answer;
}

// Reports are kept as running totals per player: enough to see in the
// database that they arrive, and every report answers with an object.
void AddToTotals(CallContext& c, std::string_view key, const Node& counts) {
    Node totals = ReadFunctionState(c, key);
    if (!totals.IsMap()) totals = Node::MakeMap();
    for (const auto& [name, value] : counts.Members()) {
        // Only integers can be summed; texts, flags and other kinds are skipped. A saved total of
        // 3 and a reported 2 give 5, and a name not seen before starts from 0.
        if (value.GetKind() != Node::Kind::Int) continue;
        const Node& before = totals[name];
        totals.Set(name, (before.GetKind() == Node::Kind::Int ? before.AsInt() : 0) + value.AsInt());
    }
    WriteFunctionState(c, key, totals);
}

Node Count(const char* name) {
    Node one = Node::MakeMap();
    one.Set(name, 1);
    return one;
}

} // namespace

void AddServiceFunctions(FunctionTable& t) {
    // The balance: a failure must stay a script error, never a result, or the
    // client would take it for a balance of 0.
    t["GetWallet"] = [](CallContext& c, const Node&) { return WalletOf(c); };
    t["GetVersion"] = [](CallContext& c, const Node&) {
        Node answer = Ok();
        answer.Set("version", c.content.LiveVersion());
        return answer;
    };
    t["ReportInstallReferrer"] = [](CallContext& c, const Node& parameter) {
        Node p = ParameterObject(parameter);
        Node referrer = Node::MakeMap();
        // A list or object in this field is stored as an empty text, and so the report is still
        // accepted.
        referrer.Set("referrer", p["referrer"].IsScalar() ? p["referrer"].ToText() : std::string());
        referrer.Set("buildNumber", p["buildNumber"].IsScalar() ? p["buildNumber"].ToText() : std::string());
        referrer.Set("reported", c.now);
        // A later report replaces the earlier one.
        WriteFunctionState(c, "install_referrer", referrer);
        Node answer = Node::MakeMap();
        answer.Set("code", 200);
        return answer;
    };
    t["ReportInterstitialAd"] = [](CallContext& c, const Node&) {
        AddToTotals(c, "ad_reports", Count("interstitials"));
        // An empty object still counts as a result, whereas a null node would mean the function
        // returned nothing.
        return Node::MakeMap();
    };
    t["ReportRewardedAd"] = [](CallContext& c, const Node&) {
        AddToTotals(c, "ad_reports", Count("rewarded"));
        return Node::MakeMap();
    };
    t["ReportRewardedAdRequest"] = [](CallContext& c, const Node& parameter) {
        Node p = ParameterObject(parameter);
        // The remaining integers are added to the totals, and a build number is not a count: an
        // integer 120 sent twice would otherwise show up as 240.
        p.Remove("buildNumber");
        AddToTotals(c, "ad_requests", p);
        return Ok();
    };
}

} // namespace bm
