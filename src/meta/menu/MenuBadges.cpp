/*
 * Runs the menu's badges from a shared start and per-frame update, which subclasses extend by
 * calling the base version first. The base finds the button and plays the wobble; the row badges
 * then switch their content on or off from daily event state or a stored buff start time. Taps go
 * through OnTap, either loading a popup scene over the menu or asking the menu controller to show
 * an event. The buff badge also clears and saves an expired start time, so it writes to the store
 * as well as reading it.
 */
#include "meta/menu/MenuBadges.h"

#include "arena/DecorDice.h"
#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/SecurePrefs.h"
#include "meta/catalogues/EventController.h"
#include "meta/daily/HolidayEventController.h"
#include "meta/menu/MenuController.h"

#include <cstdio>

namespace bm {

namespace {
// Ten minutes on the scale of DayTicks: 864,000,000,000 ticks a day is 10,000,000 a second, so
// 6,000,000,000 is 600 seconds.
constexpr int64_t BuffTicks = 6'000'000'000;
constexpr int64_t DayTicks = 864'000'000'000;

void LoadPopup(const char* scene) {
    if (SceneManager::CanLoad(scene) && !SceneManager::IsLoaded(scene)) SceneManager::Load(scene, LoadMode::Additive);
}
} // namespace

// ---- the wobble -----------------------------------------------------------------

void BadgeUI::Describe(Fields<BadgeUI>& f) {
    f.Inherit<Component>();
    f("button", &BadgeUI::button)("minShakeStart", &BadgeUI::minShakeStart)("maxShakeStart", &BadgeUI::maxShakeStart);
}

void BadgeUI::BadgeStart() {
    if (!button) button = Ref<Button>(GetObject().Get<Button>());
}

// Needs BadgeStart to have run, because without a button the handler is dropped silently.
void BadgeUI::OnTap(std::function<void()> fn) {
    if (Button* b = button.Get()) b->onClick.Subscribe(this, std::move(fn));
}

void BadgeUI::BadgeUpdate() {
    shakeTimer -= Time::Delta();
    if (shakeTimer > 0) return;
    // The timer starts at 0, so the first frame wobbles; after that the gap is drawn anew each
    // time.
    shakeTimer = DecorDice().Range(minShakeStart, maxShakeStart);
    // Finishing the old punch puts the child back at rest, so the new one does not start from a
    // half-scaled or tilted pose.
    if (Tween* old = shakeSequence.Get()) old->Complete();
    if (GetObject().ChildCount() == 0) return;
    Object& first = GetObject().Child(0);
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(&first);
    s.Insert(0, Tweens::PunchScale(first, Vec3(0.2f), 0.15f, 10, 1));
    s.Insert(0, Tweens::PunchRotation(first, Vec3(0, 0, 10), 0.5f, 10, 1));
    shakeSequence = Ref<Tween>(&s);
}

void BadgeUI::OnDestroy() {
    if (Tween* s = shakeSequence.Get()) s->Kill();
}

// ---- badges in a row --------------------------------------------------------------

void RowBadge::Describe(Fields<RowBadge>& f) {
    f.Inherit<BadgeUI>();
    f("content", &RowBadge::content)("textTimer", &RowBadge::textTimer)("layoutElement", &RowBadge::layoutElement);
}

void RowBadge::BadgeStart() {
    BadgeUI::BadgeStart();
    if (!layoutElement) layoutElement = Ref<LayoutElement>(GetObject().Get<LayoutElement>());
}

void RowBadge::Enable() {
    if (LayoutElement* l = layoutElement.Get()) l->ignoreLayout = false;
    if (content) content->GetObject().SetActive(true);
}

// Switches off the content and not the badge's own object, so Update keeps running and can bring
// the badge back.
void RowBadge::Disable() {
    if (LayoutElement* l = layoutElement.Get()) l->ignoreLayout = true;
    if (content) content->GetObject().SetActive(false);
}

bool RowBadge::Shown() const { return content && content->GetObject().ActiveSelf(); }

// ---- the daily challenge badge ------------------------------------------------------

void BadgeEventLimitedUI::Describe(Fields<BadgeEventLimitedUI>& f) {
    f.Inherit<RowBadge>();
    f("notificationIcon", &BadgeEventLimitedUI::notificationIcon);
}

void BadgeEventLimitedUI::BadgeStart() {
    RowBadge::BadgeStart();
    HolidayEventController::Instance();
    OnTap([] { LoadPopup("DailyChallenge"); });
}

void BadgeEventLimitedUI::BadgeUpdate() {
    BadgeUI::BadgeUpdate();
    HolidayEventController* daily = HolidayEventController::Existing();
    if (!daily || !daily->isActive) {
        Disable();
        return;
    }
    Enable();
    if (textTimer) textTimer->text = daily->NextResetDurationString();
    if (notificationIcon)
        notificationIcon->SetActive(HolidayEventController::MissionStatus() == HolidayEventController::Completed);
}

// ---- the reward buff badge ----------------------------------------------------------

std::string BadgeBuffLimitedUI::TimeLeft(int64_t remaining) {
    if (remaining >= DayTicks) return std::to_string(remaining / DayTicks) + " Day(s)";
    // Expired time is clamped to 00:00; 75 seconds left gives 01:15.
    int64_t s = std::max<int64_t>(0, remaining / WallClock::TicksPerSecond);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return text;
}

void BadgeBuffLimitedUI::BadgeStart() {
    RowBadge::BadgeStart();
    OnTap([] { LoadPopup("Buff"); });
    Disable();
}

void BadgeBuffLimitedUI::BadgeUpdate() {
    BadgeUI::BadgeUpdate();
    int64_t start = SecurePrefs::ReadLong("user_buff_start");
    int64_t remaining = start + BuffTicks - WallClock::UtcTicks();
    if (!Shown()) {
        if (start <= 0) {
            Disable();
        } else if (remaining <= 0) {
            SecurePrefs::SetLong("user_buff_start", 0);
            if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
            Disable();
        } else {
            Enable();
        }
    } else if (remaining <= 0) {
        // The stored start is left alone here. On the next frame the badge is no longer Shown, so
        // the branch above resets it to 0 and saves, once.
        Disable();
    }
    if (textTimer) textTimer->text = TimeLeft(start + BuffTicks - WallClock::UtcTicks());
}

// ---- the event badge ----------------------------------------------------------------

void BadgeEventUI::BadgeStart() {
    BadgeUI::BadgeStart();
    // Checked once, at start: an inactive event switches off the badge's whole object, and no
    // later frame looks again.
    GetObject().SetActive(EventController::IsEventActive(id));
    std::string event = id;
    OnTap([event] {
        if (MenuController* menu = MenuController::Instance()) menu->ShowEventReward(event);
    });
}

} // namespace bm
