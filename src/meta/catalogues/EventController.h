#pragma once
// The timed events: one winter event whose sub-event rewards the festive
// costume for Classic matches. Built once in code; nothing changes an event's
// progress afterwards.
#include "arena/Difficulty.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace bm {

class EventController {
public:
    enum class Progress : int { NotStarted = 0, InProgress = 1, Completed = 2 };
    struct SubEventData {
        std::string rewardId;
        std::vector<GameMode> eligibleGameModes;
    };
    struct EventData {
        std::string id;
        Progress progress = Progress::NotStarted;
        std::vector<SubEventData> subEvents;
    };
    static constexpr const char* WinterEvent = "winter_2018";

    static void Init();
    static std::vector<std::shared_ptr<EventData>> GetAllEvents();
    static bool IsEventActive(const std::string& id);
};

/// Base of the scene objects that belong to an event.
class EventBase : public Component {
public:
    std::string eventId;
    bool isActive = false;
    static void Describe(Fields<EventBase>& f) {
        f.Inherit<Component>();
        f("eventId", &EventBase::eventId)("isActive", &EventBase::isActive);
    }
};

} // namespace bm
