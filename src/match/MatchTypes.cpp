/*
 * Enters the mode flows, head-up pieces and result screens in the shared type registry.
 */
#include "match/MatchTypes.h"

#include "engine/core/Types.h"
#include "match/ClassicFlowController.h"
#include "match/FlowHud.h"
#include "match/ResultClassicController.h"
#include "match/ResultSoloController.h"
#include "match/SoloFlowController.h"

namespace bm {

void RegisterMatchTypes() {
    // Each string is the key its class is registered under, so it must keep matching whatever
    // looks the type up by name, even if the class itself is renamed.
    TypeRegistry::Get()
        .Add<ClassicFlowController>("ClassicFlowController")
        .Add<RankUI>("RankUI")
        .Add<NavigationUI>("NavigationUI")
        .Add<SoloFlowController>("SoloFlowController")
        .Add<StayFlowController>("StayFlowController")
        .Add<ResultClassicController>("ResultClassicController")
        .Add<ResultSoloController>("ResultSoloController");
}

} // namespace bm
