/*
 * Pages through the sub-events of the active events and shows for each its reward, its mission's
 * progress and either Play or the completed marks. Show starts Opening, which flattens the events
 * into allSubEvents, picks eventIndex, plays the frame in and then lets UpdateEventUI bring up the
 * bubble. Paging changes eventIndex and calls UpdateEventUI again. Back and PlayEvent both end in
 * Closing, which rewinds the opening sequence, removes the scene and goes to the menu or, after
 * Play, to loading.
 */
#include "meta/event/EventRewardController.h"

#include "arena/catalogues/Cosmetics.h"
#include "arena/missions/MissionSet.h"
#include "engine/widgets/WidgetTweens.h"
#include "foundation/app/Navigation.h"
#include "foundation/core/AdditiveSceneManager.h"
#include "foundation/core/Extensions.h"
#include "foundation/kit/ScreenKit.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/SecurePrefs.h"
#include "meta/preview/AvatarView.h"

namespace bm {

void EventRewardController::Describe(Fields<EventRewardController>& f) {
    using C = EventRewardController;
    f.Inherit<Component>();
    f("overlay", &C::overlay)("buttonBack", &C::buttonBack)("panelCoins", &C::panelCoins);
    f("buttonPreviousEvent", &C::buttonPreviousEvent)("buttonNextEvent", &C::buttonNextEvent);
    f("canvasGroupButtonBack", &C::canvasGroupButtonBack)("canvasGroupPanelCoins", &C::canvasGroupPanelCoins);
    f("canvasGroupPreviousEvent", &C::canvasGroupPreviousEvent)("canvasGroupNextEvent", &C::canvasGroupNextEvent);
    f("panelBubble", &C::panelBubble)("canvasGroupBubble", &C::canvasGroupBubble)("textMission", &C::textMission);
    f("textPercentage", &C::textPercentage)("sliderPercentage", &C::sliderPercentage)("buttonPlay", &C::buttonPlay);
    f("canvasGroupButtonPlay", &C::canvasGroupButtonPlay)("textComplete", &C::textComplete);
    f("buttonCheckmark", &C::buttonCheckmark)("canvasGroupCheckmark", &C::canvasGroupCheckmark)("icon", &C::icon);
    f("preview", &C::preview);
    f.Op("NextReward", &C::NextReward).Op("PreviousReward", &C::PreviousReward);
    f.Op("PlayEvent", &C::PlayEvent).Op("Back", &C::Back);
}

// Counts through active events in the same order in which Opening fills allSubEvents, and the two
// must stay in step for the index to fit. Say A has two rewards, the first owned, and B has one: A
// opens at 1 and B at 2, even if B's reward is owned. When all of A's rewards are owned the result
// is 0.
int EventRewardController::OpeningIndex(const std::vector<std::shared_ptr<EventController::EventData>>& events,
                                        const std::string& eventId) {
    int at = 0;
    for (const auto& e : events) {
        if (!EventController::IsEventActive(e->id)) continue;
        for (const auto& sub : e->subEvents) {
            bool qualifies = e->subEvents.size() <= 1 || !Cosmetics::IsUnlocked(sub.rewardId);
            if (e->id == eventId && qualifies) return at;
            at++;
        }
    }
    return 0;
}

void EventRewardController::Show(const std::string& eventId) {
    screen::PressOnBackKey(*this, buttonBack);
    StartRoutine(Opening(eventId));
}

Routine EventRewardController::Opening(std::string eventId) {
    screen::BlockInput();
    auto events = EventController::GetAllEvents();
    allSubEvents.clear();
    for (const auto& e : events)
        if (EventController::IsEventActive(e->id))
            allSubEvents.insert(allSubEvents.end(), e->subEvents.begin(), e->subEvents.end());
    eventIndex = OpeningIndex(events, eventId);
    if (allSubEvents.size() <= 1)
        for (auto& arrow : {buttonPreviousEvent, buttonNextEvent})
            if (arrow) arrow->GetObject().SetActive(false);
    // Fills in the content and switches pieces on or off at full size. It must run before the
    // resets below, which take the scale back to zero for the opening.
    UpdateEventUI(false);
    if (CanvasGroup* o = overlay.Get()) o->alpha = 0;
    reward::Piece pieces[] = {{buttonBack, canvasGroupButtonBack, {}},
                              {panelCoins, canvasGroupPanelCoins, {}},
                              {buttonPreviousEvent, canvasGroupPreviousEvent, {}},
                              {buttonNextEvent, canvasGroupNextEvent, {}}};
    for (const reward::Piece& p : pieces) p.Reset();
    Play().Reset();
    for (const reward::Piece& p : {Bubble(), Complete(), Check()})
        if (p) p.rect->GetObject().GetTransform().SetLocalScale(Vec3(0));
    float ring = 0;
    if (AvatarView* p = preview.Get()) {
        ring = p->AuthoredRingRadius();
        p->Stage();
    }

    Sequence& s = Tweens::NewSequence();
    s.SetTarget(this);
    // A finished sequence must stay alive, because Closing plays it backwards.
    s.SetAutoKill(false);
    if (CanvasGroup* o = overlay.Get()) s.Insert(0, WidgetTweens::Fade(*o, 1, 0.25f));
    float at = 0.25f;
    for (const reward::Piece& p : pieces) {
        // Show switches its object on, so an arrow turned off above has to be skipped here or it
        // would come back.
        if (p && p.rect->GetObject().ActiveSelf()) s.Insert(at, p.Show());
        // The time moves on for a skipped piece too, so the starts stay at 0.25, 0.30, 0.35 and
        // 0.40.
        at += 0.05f;
    }
    if (AvatarView* p = preview.Get()) s.Insert(0.45f, p->TweenRing(ring, 0.25f));
    animationSequence = Ref<Tween>(&s);
    // The ring is the last to finish, at 0.45 + 0.25 = 0.70, and the bubble comes up after it.
    co_await Wait::For(0.7f);
    UpdateEventUI(true);
    screen::UnblockInput();
}

void EventRewardController::UpdateEventUI(bool animated) {
    if (allSubEvents.empty() || eventIndex >= static_cast<int>(allSubEvents.size())) {
        // Nothing to show: the bubble stays empty and Back still works.
        if (panelBubble) panelBubble->GetObject().SetActive(false);
        return;
    }
    const EventController::SubEventData& sub = allSubEvents[eventIndex];
    bool owned = Cosmetics::IsUnlocked(sub.rewardId);
    DressPreview(sub.rewardId);
    if (Image* i = icon.Get()) i->color = owned ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    if (panelBubble) panelBubble->GetObject().SetActive(true);
    MissionSet* set = MissionSet::Current();
    Mission::Data* data = set ? set->GetData(sub.rewardId) : nullptr;
    if (textMission) textMission->text = set ? set->ToString(sub.rewardId) : std::string();
    if (textPercentage)
        textPercentage->text =
            data ? Extensions::Format(data->value) + "/" + Extensions::Format(data->target) : std::string();
    if (Slider* bar = sliderPercentage.Get()) {
        // The bar fills from empty on each page. The target check avoids a division by zero; a
        // value of 3 with a target of 10 runs to 0.3.
        bar->SetValue(0, false);
        if (data && data->target > 0) WidgetTweens::Value(*bar, data->value / data->target, 0.25f);
    }
    for (const reward::Piece& p : {Complete(), Check(), Play()})
        if (p) p.rect->GetObject().SetActive(false);
    std::vector<reward::Piece> shown = owned ? std::vector<reward::Piece>{Complete(), Check()} : std::vector{Play()};
    for (const reward::Piece& p : shown)
        if (p) p.rect->GetObject().SetActive(true);
    if (!animated) {
        for (const reward::Piece& p : {Bubble(), Check(), Complete(), Play()})
            if (p) {
                p.rect->GetObject().GetTransform().SetLocalScale(Vec3(1));
                p.SetAlpha(1);
            }
        return;
    }
    if (AvatarView* p = preview.Get()) p->Hop();
    for (const reward::Piece& p : {Bubble(), Complete(), Check(), Play()}) {
        // Show would switch on the pieces that were just turned off, so those are passed over.
        if (!p || !p.rect->GetObject().ActiveSelf()) continue;
        // Fast paging can catch a pop halfway; it is stopped before the scale goes back to half.
        Tweens::KillAll(p.rect->GetObject());
        p.rect->GetObject().GetTransform().SetLocalScale(Vec3(0.5f));
        p.Show();
    }
}

void EventRewardController::DressPreview(const std::string& rewardId) const {
    AvatarView* p = preview.Get();
    if (!p) return;
    // Starts from the default looks each time, so a part changed by the reward shown before does
    // not stay on.
    p->Dress("cosmetic_1", "face_1", "circle_1");
    // Only the part of the reward's own kind changes.
    p->Dress(rewardId, rewardId, rewardId);
}

void EventRewardController::Page(int step) {
    int n = static_cast<int>(allSubEvents.size());
    if (n == 0) return;
    // Wraps both ways. C++ keeps the sign of a remainder, hence the added n: with 4 entries,
    // stepping back from 0 gives -1, then 3.
    eventIndex = ((eventIndex + step) % n + n) % n;
    UpdateEventUI(true);
}

void EventRewardController::PlayEvent() {
    if (closing) return;
    if (eventIndex < static_cast<int>(allSubEvents.size()) && !allSubEvents[eventIndex].eligibleGameModes.empty()) {
        // The mode is stored and saved before the screen closes, so it is in place when Closing
        // heads for loading. A sub-event without modes leaves the stored one alone.
        SecurePrefs::SetInt("user_game_mode", static_cast<int>(allSubEvents[eventIndex].eligibleGameModes.front()));
        if (MobileController* shell = MobileController::Shell()) shell->SaveProgress();
    }
    buttonPlayClicked = true;
    Back();
}

void EventRewardController::Back() {
    // One exit only: a second press would start a second Closing, and a late Play could no longer
    // be told from Back.
    if (closing) return;
    closing = true;
    StartRoutine(Closing());
}

Routine EventRewardController::Closing() {
    screen::BlockInput();
    float length = 0.7f;
    if (Tween* s = animationSequence.Get()) {
        length = s->Duration();
        s->SmoothRewind();
    }
    if (AvatarView* p = preview.Get()) p->ShrinkAvatars();
    // These pieces are not part of the opening sequence, so its rewind does not take them away.
    for (const reward::Piece& p : {Bubble(), Play(), Complete(), Check()}) p.Shrink();
    co_await Wait::For(length);
    screen::UnblockInput();
    // Copied before the scene is destroyed, since this object goes with it.
    bool play = buttonPlayClicked;
    // By name, not the top of the stack: a screen opened over this one while
    // it closed (the shop from the coin counter) must not be closed instead.
    AdditiveSceneManager::Instance().DestroyScene("EventReward");
    if (play)
        Navigation::ToLoading();
    else
        Navigation::ShowMenu();
}

void EventRewardController::OnDestroy() {
    // With auto-kill off, the sequence has to be ended by hand before its targets go.
    if (Tween* s = animationSequence.Get()) s->Kill();
    SceneSingleton<EventRewardController>::OnDestroy();
}

} // namespace bm
