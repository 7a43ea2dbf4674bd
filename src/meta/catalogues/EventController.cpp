/*
 * Holds the event list in one function-local static filled by Init; until Init has run, the list
 * is empty and IsEventActive answers false for every id.
 */
#include "meta/catalogues/EventController.h"

#include <map>

namespace bm {

namespace {
struct EventCatalogue {
    std::vector<std::shared_ptr<EventController::EventData>> allEvents;
    std::map<std::string, EventController::EventData*> eventDict;
};
EventCatalogue& Cat() {
    static EventCatalogue c;
    return c;
}
} // namespace

void EventController::Init() {
    EventCatalogue& c = Cat();
    if (!c.allEvents.empty()) return;
    auto winter = std::make_shared<EventData>();
    winter->id = WinterEvent;
    winter->progress = Progress::InProgress;
    winter->subEvents.push_back({"cosmetic_40", {GameMode::Classic}});
    c.allEvents.push_back(winter);
    // The dictionary's raw pointers stay valid because allEvents shares ownership of the same
    // objects and nothing here removes them.
    for (auto& e : c.allEvents) c.eventDict.emplace(e->id, e.get());
}

std::vector<std::shared_ptr<EventController::EventData>> EventController::GetAllEvents() { return Cat().allEvents; }

bool EventController::IsEventActive(const std::string& id) {
    auto it = Cat().eventDict.find(id);
    return it != Cat().eventDict.end() && it->second->progress == Progress::InProgress;
}

} // namespace bm
