#include "match/MatchTypes.h"

#include "engine/core/Types.h"
#include "match/ClassicFlowController.h"
#include "match/FlowHud.h"
#include "match/ResultClassicController.h"

namespace bm {

void RegisterMatchTypes() {
    TypeRegistry::Get()
        .Add<ClassicFlowController>("ClassicFlowController")
        .Add<RankUI>("RankUI")
        .Add<NavigationUI>("NavigationUI")
        .Add<ResultClassicController>("ResultClassicController");
}

} // namespace bm
