#pragma once
// The menu's badges: small buttons that wobble now and then and decide for
// themselves, each frame, whether they show. The daily challenge badge
// counts down to the next day and lights a dot while a gift waits; the buff
// badge shows the time left of a running reward buff; the event badge leads
// to the event screen while its event is on.
#include "engine/tween/Tween.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"

#include <cstdint>
#include <string>

namespace bm {

class BadgeUI : public Component {
public:
    Ref<Button> button;
    float minShakeStart = 1, maxShakeStart = 3;
    float shakeTimer = 0;

    void Start() override { BadgeStart(); }
    void Update() override { BadgeUpdate(); }
    void OnDestroy() override;

    static void Describe(Fields<BadgeUI>& f);

protected:
    virtual void BadgeStart();
    /// The wobble; every badge's frame runs it first.
    virtual void BadgeUpdate();
    /// Calls `fn` on each tap of the badge's button.
    void OnTap(std::function<void()> fn);

private:
    Ref<Tween> shakeSequence;
};

/// Shows and hides a badge's content and its place in the row.
class RowBadge : public BadgeUI {
public:
    Ref<RectTransform> content;
    Ref<Text> textTimer;
    Ref<LayoutElement> layoutElement;

    void Enable();
    void Disable();
    bool Shown() const;

    static void Describe(Fields<RowBadge>& f);

protected:
    void BadgeStart() override;
};

class BadgeEventLimitedUI : public RowBadge {
public:
    Ref<Object> notificationIcon;
    static void Describe(Fields<BadgeEventLimitedUI>& f);

protected:
    void BadgeStart() override;
    void BadgeUpdate() override;
};

class BadgeBuffLimitedUI : public RowBadge {
public:
    static void Describe(Fields<BadgeBuffLimitedUI>& f) { f.Inherit<RowBadge>(); }
    /// The time left of a buff: "N Day(s)" from a day on, else "MM:SS".
    static std::string TimeLeft(int64_t remainingTicks);

protected:
    void BadgeStart() override;
    void BadgeUpdate() override;
};

class BadgeEventUI : public BadgeUI {
public:
    std::string id;
    void Enable() { GetObject().SetActive(true); }
    void Disable() { GetObject().SetActive(false); }
    static void Describe(Fields<BadgeEventUI>& f) {
        f.Inherit<BadgeUI>();
        f("id", &BadgeEventUI::id);
    }

protected:
    void BadgeStart() override;
};

} // namespace bm
