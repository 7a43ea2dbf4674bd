#include "standin/RewardsCommon.h"

#include "engine/core/Crypto.h"
#include "engine/core/Encoding.h"

#include <algorithm>
#include <stdexcept>

namespace bm {

namespace {

// The stored copy of the player's progress, as the client last uploaded it
// and as claims have changed it since; the ledger of what has been paid is
// kept apart, so that an old record sent again cannot be paid a second time.
constexpr std::string_view ProgressKey = "progress";
constexpr std::string_view LedgerKey = "progress_paid";

Node EmptyProgress() {
    Node p = Node::MakeMap();
    p.Set("achievements", Node::MakeList());
    p.Set("quests", Node::MakeList());
    p.Set("totalProgress", 0);
    p.Set("md5", "");
    p.Set("bundle", "");
    p.Set("version", 0);
    return p;
}

Node StoredProgress(CallContext& c) {
    Node stored = ReadFunctionState(c, ProgressKey);
    return stored.IsMap() ? stored : EmptyProgress();
}

Node Ledger(CallContext& c) {
    Node ledger = ReadFunctionState(c, LedgerKey);
    if (!ledger.IsMap()) ledger = Node::MakeMap();
    if (!ledger.Find("quests")) ledger.Set("quests", Node::MakeMap());
    if (!ledger.Find("achievements")) ledger.Set("achievements", Node::MakeMap());
    return ledger;
}

// The same sum as the client's, in 64 bits and then wrapped to 32 as the
// client's 32-bit sum wraps.
int32_t TotalProgress(const Node& progress, const Node& questConfigs) {
    int64_t total = 0;
    for (const Node& a : progress["achievements"].Items())
        for (const Node& step : a["steps"].Items())
            total += IntOf(step, "progress") +
                     (step["rewardClaimed"].GetKind() == Node::Kind::Bool && step["rewardClaimed"].AsBool() ? 1 : 0) +
                     1;
    for (const Node& q : progress["quests"].Items()) {
        const Node* config = FindById(questConfigs, TextOf(q, "id"));
        if (!config) continue;
        total += IntOf(q, "progress") + IntOf(q, "completedTimesAmount") * IntOf(*config, "targetAmount") + 10;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(total)));
}

std::string Checksum(const Node& progress) {
    Node record = Node::MakeMap();
    record.Set("achievements", progress["achievements"]);
    record.Set("quests", progress["quests"]);
    std::string json = record.ToJson();
    return Base64Encode(Md5(ByteView(reinterpret_cast<const uint8_t*>(json.data()), json.size())));
}

// Puts the changed item into the stored copy (by id, appended when new) and
// recomputes its total and checksum, so that a later download does not bring
// the unclaimed state back.
void StoreItem(CallContext& c, std::string_view list, const Node& item, const Node& questConfigs) {
    Node stored = StoredProgress(c);
    Node* items = stored.Find(list);
    if (!items || !items->IsList()) {
        stored.Set(std::string(list), Node::MakeList());
        items = stored.Find(list);
    }
    if (Node* old = FindById(*items, TextOf(item, "id")))
        *old = item;
    else
        items->Push(item);
    stored.Set("totalProgress", TotalProgress(stored, questConfigs));
    stored.Set("md5", Checksum(stored));
    WriteFunctionState(c, ProgressKey, stored);
}

bool IsTrue(const Node& node, std::string_view key) {
    const Node* v = node.IsMap() ? node.Find(key) : nullptr;
    return v && v->GetKind() == Node::Kind::Bool && v->AsBool();
}

Node Refuse(CallContext& c, const std::string& error) { return RewardsAnswer(c, 400, error); }

Node GetProgressSummary(CallContext& c, const Node&) {
    Node stored = StoredProgress(c);
    Node answer = Node::MakeMap();
    answer.Set("totalProgress", IntOf(stored, "totalProgress"));
    answer.Set("md5", TextOf(stored, "md5"));
    return answer;
}

Node GetProgress(CallContext& c, const Node&) { return StoredProgress(c); }

// Kept as sent: the client decides from the totals which side is further.
Node UploadProgress(CallContext& c, const Node& parameter) {
    Node p = ParameterObject(parameter);
    if (!p["achievements"].IsList() || !p["quests"].IsList()) {
        Node answer = Node::MakeMap();
        answer.Set("code", 400);
        answer.Set("error", "Progress needs achievements and quests lists");
        return answer;
    }
    Node stored = EmptyProgress();
    stored.Set("achievements", p["achievements"]);
    stored.Set("quests", p["quests"]);
    stored.Set("totalProgress", IntOf(p, "totalProgress"));
    stored.Set("md5", TextOf(p, "md5"));
    stored.Set("bundle", TextOf(p, "bundle"));
    stored.Set("version", IntOf(p, "version"));
    WriteFunctionState(c, ProgressKey, stored);
    Node answer = Node::MakeMap();
    answer.Set("code", 200);
    answer.Set("error", "");
    return answer;
}

// Judges the record in the request (the stored copy may lag behind the
// client's) against the ledger of claims already paid.
Node ClaimQuestReward(CallContext& c, const Node& parameter) {
    Node quest = ParameterObject(parameter)["data"];
    std::string id = TextOf(quest, "id");
    Node configs = TitleRecord(c, "ProgressTrackerConfig")["quests"];
    const Node* config = FindById(configs, id);
    if (!quest.IsMap() || !config) return Refuse(c, "No such quest");

    Node ledger = Ledger(c);
    Node& paid = *ledger.Find("quests");
    const Node& before = paid[id];
    int64_t timesPaid = IntOf(before, "times");
    int64_t lockedUntil = IntOf(before, "unlockTimestamp");
    bool repeatable = IsTrue(*config, "repeatable");

    if (!repeatable && timesPaid > 0) return Refuse(c, "The reward was already claimed");
    if (IsTrue(quest, "rewardClaimed")) return Refuse(c, "The reward was already claimed");
    if (IntOf(quest, "completedTimesAmount") != timesPaid) return Refuse(c, "The quest record is out of date");
    int64_t unlock = std::max(lockedUntil, IntOf(quest, "unlockTimestamp"));
    if (unlock != 0 && unlock >= c.now) return Refuse(c, "The quest is cooling down");
    int64_t target = IntOf(*config, "targetAmount");
    if (target <= 0 || IntOf(quest, "progress") < target) return Refuse(c, "The quest is not complete");

    Node after = Node::MakeMap();
    if (repeatable) {
        int64_t hours = IntOf(*config, "cooldownHours");
        quest.Set("unlockTimestamp", hours > 0 ? c.now + hours * 3600 : int64_t{0});
        quest.Set("rewardClaimed", false);
        quest.Set("progress", 0);
        quest.Set("completedTimesAmount", timesPaid + 1);
        after.Set("unlockTimestamp", IntOf(quest, "unlockTimestamp"));
    } else {
        quest.Set("rewardClaimed", true);
    }
    after.Set("times", timesPaid + 1);
    paid.Set(id, after);
    WriteFunctionState(c, LedgerKey, ledger);
    Credit(c, IntOf(*config, "reward"));
    StoreItem(c, "quests", quest, configs);

    Node answer = Node::MakeMap();
    answer.Set("code", 200);
    answer.Set("quest", quest);
    answer.Set("wallet", WalletOf(c));
    return answer;
}

// Pays one step: the earliest completed one, up to the current step, that is
// neither in the ledger nor marked claimed. With overshoot the record may have
// moved past it, so it may lie before the current step; the player claims each
// waiting step in turn. Paying the current step opens the next one at its
// start amount.
Node ClaimAchievementReward(CallContext& c, const Node& parameter) {
    Node achievement = ParameterObject(parameter)["data"];
    std::string id = TextOf(achievement, "id");
    Node tracker = TitleRecord(c, "ProgressTrackerConfig");
    const Node* config = FindById(tracker["achievements"], id);
    if (!achievement.IsMap() || !config || !(*config)["steps"].IsList()) return Refuse(c, "No such achievement");
    const auto& stepConfigs = (*config)["steps"].Items();

    Node ledger = Ledger(c);
    Node& paid = *ledger.Find("achievements");
    int64_t stepsPaid = std::max<int64_t>(IntOf(paid, id), 0);
    int64_t current = IntOf(achievement, "currentStep", -1);
    Node* steps = achievement.Find("steps");
    if (current < 0 || current >= static_cast<int64_t>(stepConfigs.size()) || !steps || !steps->IsList() ||
        current >= static_cast<int64_t>(steps->Size()))
        return Refuse(c, "No step to claim");
    int64_t claim = stepsPaid;
    while (claim <= current && IsTrue(steps->Items()[static_cast<size_t>(claim)], "rewardClaimed")) claim++;
    if (claim > current) return Refuse(c, "The reward was already claimed");
    Node& step = steps->Items()[static_cast<size_t>(claim)];
    const Node& stepConfig = stepConfigs[static_cast<size_t>(claim)];
    if (IntOf(step, "progress") < IntOf(stepConfig, "targetAmount")) return Refuse(c, "The step is not complete");

    step.Set("rewardClaimed", true);
    if (claim == current) {
        int64_t next = current + 1;
        if (next < static_cast<int64_t>(stepConfigs.size())) {
            Node opened = Node::MakeMap();
            opened.Set("rewardClaimed", false);
            opened.Set("progress", IntOf(stepConfigs[static_cast<size_t>(next)], "startAmount"));
            while (static_cast<int64_t>(steps->Size()) > next) steps->Items().pop_back();
            steps->Push(opened);
        }
        achievement.Set("currentStep", next);
    }
    paid.Set(id, claim + 1);
    WriteFunctionState(c, LedgerKey, ledger);
    Credit(c, IntOf(stepConfig, "reward"));
    StoreItem(c, "achievements", achievement, tracker["quests"]);

    Node answer = Node::MakeMap();
    answer.Set("code", 200);
    answer.Set("achievement", achievement);
    answer.Set("wallet", WalletOf(c));
    return answer;
}

} // namespace

void AddProgressFunctions(FunctionTable& t) {
    t["GetProgressSummary"] = &GetProgressSummary;
    t["GetProgress"] = &GetProgress;
    t["UploadProgress"] = &UploadProgress;
    t["ClaimQuestReward"] = &ClaimQuestReward;
    t["ClaimAchievementReward"] = &ClaimAchievementReward;
}

} // namespace bm
