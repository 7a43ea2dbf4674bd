#include "standin/ServerFunctions.h"

namespace bm {

// The rewards client's functions go here, each keeping its per-player state
// with ReadFunctionState / WriteFunctionState and answering every success with
// its full record and the wallet: quests and achievements (GetProgressSummary,
// GetProgress, UploadProgress, ClaimQuestReward, ClaimAchievementReward),
// lotteries (GetInstantLotteries, EnrollInstantLottery, GetDailyLotteryData,
// RegisterDailyLottery, ClaimDailyLotteryReward, RollSlotMachine), offers
// (GetOfferWalls, AcceptOffer, DeleteOffer, ClaimOfferReward,
// CompleteOfferWallAction) and spending (SpendGlimmets).
void AddRewardsFunctions(FunctionTable&) {}

} // namespace bm
