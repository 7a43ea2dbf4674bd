#include "meta/MetaTypes.h"

#include "engine/core/Types.h"
#include "meta/catalogues/EventController.h"
#include "meta/missions/MissionSet.h"

namespace bm {

void RegisterMetaTypes() {
    TypeRegistry::Get()
        .Add<Mission::Data>("Meta.MissionData")
        .Add<Mission>("Meta.Mission")
        .Add<MissionSet>("Meta.MissionSet")
        .Add<EventBase>("Meta.EventBase");
}

} // namespace bm
