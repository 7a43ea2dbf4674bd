#include "standin/ServerFunctions.h"

namespace bm {

namespace {

Node Answer(int code, const std::string& error, CallContext& c) {
    Node answer = Node::MakeMap();
    answer.Set("code", code);
    answer.Set("error", error);
    answer.Set("wallet", WalletOf(c));
    return answer;
}

// The client checks neither sign nor balance, so the server does.
Node SpendGlimmets(CallContext& c, const Node& parameter) {
    const Node params = ParameterObject(parameter); // a copy: its members are read below
    const Node& amount = params["amount"];
    int64_t balance = ReadCredits(c);
    if (amount.GetKind() != Node::Kind::Int || amount.AsInt() <= 0)
        return Answer(400, "The amount must be a whole number above 0", c);
    if (amount.AsInt() > balance) return Answer(400, "Not enough Glimmets", c);
    WriteCredits(c, balance - amount.AsInt());
    return Answer(200, "", c);
}

} // namespace

// The rewards client's functions, each keeping its per-player state with
// ReadFunctionState / WriteFunctionState and answering every success with its
// full record and the wallet. Still to come here: quests and achievements
// (GetProgressSummary, GetProgress, UploadProgress, ClaimQuestReward,
// ClaimAchievementReward), lotteries (GetInstantLotteries, EnrollInstantLottery,
// GetDailyLotteryData, RegisterDailyLottery, ClaimDailyLotteryReward,
// RollSlotMachine) and offers (GetOfferWalls, AcceptOffer, DeleteOffer,
// ClaimOfferReward, CompleteOfferWallAction).
void AddRewardsFunctions(FunctionTable& t) { t["SpendGlimmets"] = &SpendGlimmets; }

} // namespace bm
