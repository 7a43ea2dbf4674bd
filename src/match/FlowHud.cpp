/*
 * Implements the HUD pieces that a match flow sets up once and then steps every frame: countdown,
 * end warning, steering hint, size icons, ranking and off-screen markers. Panels are put into
 * their starting state by hud::Stage and then moved by PopIn and PopOut, while flags such as busy,
 * fadingOut and isShowing keep a per-frame call from starting the same animation again.
 * LiveRanking::Update rebuilds the sorted list that UpdateMarks and HumanPosition read, so it has
 * to run before them. OffscreenMarkers ties markers to players by index alone, which makes the
 * order of the player list part of its contract.
 */
#include "match/FlowHud.h"

#include "arena/avatar/Looks.h"
#include "arena/input/CameraController.h"
#include "engine/scene/Input.h"
#include "engine/scene/Resources.h"
#include "engine/tween/Tween.h"
#include "foundation/kit/PopIn.h"
#include "foundation/kit/ScreenRules.h"
#include "match/MatchRules.h"

#include <algorithm>
#include <cmath>

namespace bm {

namespace {
// Turns an unset reference into a null object, so the callers below need no test of their own
// before they pass a panel on.
Object* ObjectOf(const Ref<RectTransform>& r) { return r ? &r->GetObject() : nullptr; }
Object* ObjectOf(const Ref<Text>& t) { return t ? &t->GetObject() : nullptr; }
} // namespace

// ---- warm-up ---------------------------------------------------------------

void WarmUpCountdown::Stage() {
    hud::Stage(ObjectOf(panel), group.Get());
    if (text) text->text = Grouped(static_cast<int64_t>(std::lround(timer)));
}

void WarmUpCountdown::Show() { hud::PopIn(ObjectOf(panel), group.Get()); }

// Returns true once the time has run out. The caller must stop calling then, because each further
// call would pop the panel out again and return true again.
bool WarmUpCountdown::Tick(float dt) {
    if (timer > 0) {
        // Rounded up, so 2.1 seconds show as 3 and 0.4 as 1; the 0 is written only when the
        // countdown is over.
        if (text) text->text = std::to_string(static_cast<int>(std::ceil(timer)));
        timer -= dt;
        pulseCounter += dt;
        if (pulseCounter >= 1) {
            // Takes off one second and keeps the rest, so 1.02 carries 0.02 over and the pulses do
            // not drift with the frame rate.
            pulseCounter -= 1;
            hud::Pulse(ObjectOf(text));
        }
        // The frame that uses up the timer falls through and finishes at once, without waiting for
        // another call.
        if (timer > 0) return false;
    }
    if (text) text->text = "0";
    hud::PopOut(ObjectOf(panel), group.Get());
    return true;
}

// ---- end-time warning ------------------------------------------------------

void EndTimeWarning::Update(float gameTimer, float dt) {
    Object* p = ObjectOf(panel);
    if (!thresholds.empty() && index < thresholds.size() && gameTimer <= thresholds[index]) {
        bool last = index + 1 >= thresholds.size();
        if (!last) {
            // Moves on even when the panel is still busy, so a threshold reached during another
            // notice is used up without one of its own.
            index++;
            if (p && !p->ActiveSelf() && !busy) {
                busy = true;
                p->SetActive(true);
                if (text) text->text = Grouped(match::ClockSeconds(gameTimer)) + "s";
                hud::Stage(p, group.Get());
                hud::PopIn(p, group.Get());
                Ref<Object> ref(p);
                // The close is queued right behind the opening, delayed by 0.3 seconds plus
                // showDuration.
                hud::PopOut(p, group.Get(), 0.3f + showDuration, true);
                // This tween changes nothing and serves as a timer: for a showDuration of 2 it
                // completes after 2.6 seconds, when the closing animation has had its 0.3 seconds
                // too, and frees the panel for the next notice.
                Tweens::To<float>([] { return 0.f; }, [](const float&) {}, 1, 0.3f + showDuration + 0.3f)
                    .SetTarget(p)
                    .OnComplete([this, ref] { busy = false; });
            }
        } else {
            // index stays on the last threshold, so this branch runs on every further frame: the
            // panel opens once, the text follows the clock and pulses once a second.
            if (p && !p->ActiveSelf()) {
                p->SetActive(true);
                hud::Stage(p, group.Get());
                hud::PopIn(p, group.Get());
            }
            if (text) text->text = Grouped(match::ClockSeconds(gameTimer)) + "s";
            pulseCounter += dt;
            if (pulseCounter >= 1) {
                pulseCounter -= 1;
                hud::Pulse(ObjectOf(text));
            }
        }
    }
    // The timer can stay at or below zero for many frames; fadingOut lets the closing start once.
    if (gameTimer <= 0 && !fadingOut) {
        fadingOut = true;
        hud::PopOut(p, group.Get(), 1);
    }
}

// ---- steering hint ---------------------------------------------------------

void SteeringHint::Stage() {
    hud::Stage(ObjectOf(panel), group.Get());
    hud::Stage(ObjectOf(arrow), arrowGroup.Get());
    hud::Stage(ObjectOf(hand), handGroup.Get());
}

void SteeringHint::Show() {
    hud::PopIn(ObjectOf(panel), group.Get(), 0.05f);
    hud::PopIn(ObjectOf(arrow), arrowGroup.Get(), 0.1f);
    hud::PopIn(ObjectOf(hand), handGroup.Get(), 0.15f);
}

// Goes away at the first held pointer after the start. Touches before it do not count, and
// fadingOut keeps later ones from repeating the animation.
void SteeringHint::Update(bool started) {
    if (!started || fadingOut || !Input::PointerHeld()) return;
    fadingOut = true;
    hud::PopOut(ObjectOf(panel), group.Get());
}

// ---- size icons ------------------------------------------------------------

void SizeIcons::Bind(Player& human, const EngineObject* owner) {
    // The handlers capture copies of the references and not this object, so they do not depend on
    // its lifetime; an icon that is gone reaches Play as null and is ignored.
    Ref<RectTransform> u = up, d = down;
    Ref<CanvasGroup> ug = upGroup, dg = downGroup;
    human.OnLevelUp.Subscribe(owner, [u, ug] { Play(u.Get(), ug.Get()); });
    human.OnLevelDown.Subscribe(owner, [d, dg] { Play(d.Get(), dg.Get()); });
}

void SizeIcons::Play(RectTransform* icon, CanvasGroup* group) {
    if (!icon) return;
    Object& o = icon->GetObject();
    // A level change can come while the icon still animates. The earlier sequence has this object
    // as its target, so it is stopped here, and scale and alpha start again from 0.
    Tweens::KillAll(o);
    o.GetTransform().SetLocalScale(Vec3(0));
    if (group) group->alpha = 0;
    o.SetActive(true);
    Ref<CanvasGroup> g(group);
    auto fade = [g](float to, float seconds) -> Tween& {
        return Tweens::To<float>([g] { return g ? g->alpha : 0.f; },
                                 [g](const float& v) {
                                     if (g) g->alpha = v;
                                 },
                                 to, seconds);
    };
    Sequence& s = Tweens::NewSequence();
    s.SetTarget(&o);
    // Timeline in seconds: the icon grows to full size by 0.5 and is opaque by 0.25, holds until
    // 1.1, then swells towards 1.5 while it fades out by 1.35. The object stays active at alpha 0.
    s.Insert(0, Tweens::Scale(o, 1.f, 0.5f).SetEase(Ease::OutBack));
    s.Insert(0, fade(1, 0.25f));
    s.Insert(1.1f, Tweens::Scale(o, 1.5f, 0.5f));
    s.Insert(1.1f, fade(0, 0.25f));
}

// ---- ranking rows ----------------------------------------------------------

void RankUI::Initialize() {
    if (isInitialized || !rect) return;
    isInitialized = true;
    showXPos = rect->anchoredPosition.x;
    // Hidden is wholly past the parent's right edge: one width to the right,
    // and the margin the row keeps from that edge on top, or a strip of it
    // would stay in view.
    Rect parent = rect->ParentRect();
    Rect local = rect->LocalRect();
    // The anchor point in the parent's space, between anchorMin and anchorMax by the pivot. Say
    // the parent spans -200 to 200 and both anchors are 1: anchorX is 200. A row at -10 with local
    // x -100 and width 100 has its right edge at 190, a margin of 10, and so hides at -10 + 100 +
    // 10 = 100, where its left edge is exactly at 200.
    float anchorX =
        parent.x + parent.width * (rect->anchorMin.x + (rect->anchorMax.x - rect->anchorMin.x) * rect->pivot.x);
    float right = anchorX + showXPos + local.x + local.width;
    // A row that already reaches past the parent's edge counts as having no margin, not a negative
    // one.
    float margin = std::max(0.f, parent.x + parent.width - right);
    hideXPos = showXPos + local.width + margin;
}

void RankUI::Set(int rankNumber, int score, const std::string& name, bool isBot, Color color) {
    if (textValue) {
        // A name is shown as typed: no markup in this row.
        textValue->richText = false;
        textValue->text = std::to_string(rankNumber) + " - " + Grouped(score) + " - " + ShownName(name);
        textValue->color = color;
    }
    if (background) background->color = isBot ? defaultColor : playerColor;
}

void RankUI::Show(bool force) {
    // Set at the start of the slide and not at its end, because LiveRanking::Update asks on every
    // frame and would otherwise start the slide over and over.
    isShowing = true;
    GetObject().SetActive(true);
    if (!rect) return;
    Ref<RectTransform> r = rect;
    float to = showXPos;
    if (force) {
        r->SetAnchoredPosition({to, r->anchoredPosition.y});
        return;
    }
    Tweens::To<float>([r] { return r ? r->anchoredPosition.x : 0.f; },
                      [r](const float& x) {
                          if (r) r->SetAnchoredPosition({x, r->anchoredPosition.y});
                      },
                      to, 0.25f)
        .SetEase(Ease::OutBack, 0.9f)
        .SetTarget(this);
}

// A forced hide uses the same tween with a duration of 0, so the completion step that may
// deactivate the object serves both cases. The object is held by reference in case it is destroyed
// during the slide.
void RankUI::Hide(bool force, bool disableAfterCompletion) {
    isShowing = false;
    if (!rect) return;
    Ref<RectTransform> r = rect;
    Ref<Object> self = ObjectRef();
    Tweens::To<float>([r] { return r ? r->anchoredPosition.x : 0.f; },
                      [r](const float& x) {
                          if (r) r->SetAnchoredPosition({x, r->anchoredPosition.y});
                      },
                      hideXPos, force ? 0.f : 0.25f)
        .SetEase(Ease::InBack, 0.9f)
        .SetTarget(this)
        .OnComplete([self, disableAfterCompletion] {
            if (self && disableAfterCompletion) self->SetActive(false);
        });
}

void NavigationUI::Init(const std::string& name, Color color) {
    if (textName) {
        textName->richText = false;
        textName->text = name;
        textName->color = color;
        textName->outlineColor = NameOutline(color);
    }
    if (arrow) arrow->color = color;
}

// ---- live ranking ----------------------------------------------------------

namespace {
bool Alive(const Player* p) { return p && p->GetObject().ActiveSelf(); }
} // namespace

// Fills row i from player i in the order of the list; sorting begins with the first Update.
void LiveRanking::Begin(const std::vector<Ref<Player>>& all, bool slide) {
    for (size_t i = 0; i < rows.size(); i++) {
        RankUI* row = rows[i].Get();
        if (!row) continue;
        row->GetObject().SetActive(false);
        if (i >= all.size()) break;
        // Must come while the row stands at its authored place, since that is what gets recorded.
        if (slide) row->Initialize();
        row->GetObject().SetActive(true);
        if (Player* p = all[i].Get())
            row->Set(static_cast<int>(i) + 1, p->FollowersCount(), p->PlayerName(), p->IsBot(), p->RankColor());
        // The row already stands in its shown position, so the flag is set directly and no slide
        // is run.
        if (slide) row->SetShowing(true);
    }
    // The own row keeps its authored place in both modes; only a sliding
    // ranking parks it off to the side until the human drops out of the rows.
    if (own) {
        own->Initialize();
        // Parked but left active, so a later Show only has to slide it in.
        if (slide) own->Hide(true, false);
    }
}

// Sorts the players by followers, refreshes the rows and decides whether the human needs the
// separate own row. A sliding ranking moves rows in and out as players live or die; a fixed one
// just rewrites the rows that are active.
void LiveRanking::Update(const std::vector<Ref<Player>>& all, const Player* human, bool slide) {
    sorted.clear();
    std::vector<int> counts;
    for (auto& p : all) {
        sorted.push_back(p);
        // An empty reference keeps its slot with a count of 0, so that the indices returned by
        // RankByFollowers fit sorted as well as counts.
        counts.push_back(p ? p->FollowersCount() : 0);
    }
    std::vector<Ref<Player>> order;
    for (size_t i : match::RankByFollowers(counts)) order.push_back(sorted[i]);
    sorted = std::move(order);

    bool humanInRows = false;
    for (size_t i = 0; i < rows.size(); i++) {
        RankUI* row = rows[i].Get();
        if (!row || i >= sorted.size()) continue;
        Player* p = sorted[i].Get();
        if (!p) continue;
        // A fixed ranking never reopens a row that was switched off.
        if (!slide && !row->GetObject().ActiveSelf()) continue;
        if (slide) {
            if (Alive(p)) {
                if (!row->IsShowing()) row->Show(false);
            } else if (row->IsShowing()) {
                row->Hide(false, true);
            }
        }
        row->Set(static_cast<int>(i) + 1, p->FollowersCount(), p->PlayerName(), p->IsBot(), p->RankColor());
        if (p == human) humanInRows = true;
    }
    RankUI* mine = own.Get();
    if (!mine || !human) return;
    // The own row is shown only while the human is missing from the rows, so the same player does
    // not appear twice. With three rows and the human in sixth place, it reads 6.
    if (humanInRows) {
        if (mine->IsShowing()) mine->Hide(false, false);
        return;
    }
    auto pos = HumanPosition();
    mine->Set(static_cast<int>(pos.value_or(0)) + 1, human->FollowersCount(), human->PlayerName(), false,
              human->RankColor());
    // A sliding ranking takes the own row away when the human is out; a fixed one keeps it.
    bool showIt = slide ? Alive(human) : true;
    if (showIt && !mine->IsShowing()) mine->Show(false);
    if (!showIt && mine->IsShowing()) mine->Hide(false, false);
}

// Needs the order left by Update. The leader gets the trophy from level 1 on, others get a skull
// if they outrank the human. With the human at level 2, a leader at level 3 has the trophy, a
// second player at level 3 the skull, and one at level 2 neither.
void LiveRanking::UpdateMarks(const Player* human) {
    if (sorted.empty() || !human) return;
    for (size_t i = 0; i < sorted.size(); i++) {
        Player* p = sorted[i].Get();
        if (!p) continue;
        if (i == 0 && p->CurrentLevel() >= 1) {
            p->ShowTrophy();
        } else if (p->CurrentLevel() > human->CurrentLevel()) {
            p->ShowSkull();
        } else {
            p->HideSkull();
            p->HideTrophy();
        }
    }
}

// The human is found as the first entry that is not a bot; nullopt means there is none in the
// list.
std::optional<size_t> LiveRanking::HumanPosition() const {
    for (size_t i = 0; i < sorted.size(); i++)
        if (Player* p = sorted[i].Get(); p && !p->IsBot()) return i;
    return std::nullopt;
}

// ---- off-screen markers ----------------------------------------------------

void OffscreenMarkers::Create(const std::vector<Ref<Player>>& all, const std::string& markerTemplate, Object* parent,
                              const std::function<void(Object&)>& created) {
    for (auto& ref : all) {
        Player* p = ref.Get();
        if (!p || !p->IsBot()) continue;
        Object* made = Resources::Instantiate(markerTemplate, parent);
        if (!made) {
            // An empty slot takes the place of a marker that could not be made, so the markers
            // after it still match their players.
            markers.emplace_back();
            continue;
        }
        made->GetTransform().SetLocalScale(Vec3(1));
        auto* nav = made->GetInChildren<NavigationUI>(true);
        if (nav) nav->Init(p->PlayerName(), p->RadiusColor());
        markers.emplace_back(nav);
        // Starts hidden; Update shows it once the bot is out of view.
        made->SetActive(false);
        created(*made);
    }
}

namespace {
// A marker's extent around its centre: its own rect joined with its name's.
Rect MarkerBox(NavigationUI& m) {
    // Used when the marker has no rect of its own: a square of 180 around its centre.
    Rect box{-90, -90, 180, 180};
    if (auto* rect = m.GetObject().Get<RectTransform>()) box = rect->LocalRect();
    if (Text* name = m.textName.Get())
        if (auto* r = name->GetObject().Get<RectTransform>()) {
            // The name's rect is moved by its offset and joined to the box. A name 40 high,
            // centred 110 below the marker, spans -130 to -90, so the box grows from 180 to 220 in
            // height and starts at -130.
            Rect n = r->LocalRect();
            n.x += r->anchoredPosition.x;
            n.y += r->anchoredPosition.y;
            Vec2 lo{std::min(box.x, n.x), std::min(box.y, n.y)};
            Vec2 hi{std::max(box.x + box.width, n.x + n.width), std::max(box.y + box.height, n.y + n.height)};
            box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        }
    return box;
}
} // namespace

// Runs in two passes: the first hides markers of visible bots and collects a wanted position for
// the others, the second spreads those positions so that markers do not pile up.
void OffscreenMarkers::Update(const std::vector<Ref<Player>>& all) {
    CameraController* controller = CameraController::Instance();
    Camera* cam = controller ? controller->MainCamera() : nullptr;
    std::vector<NavigationUI*> shown;
    std::vector<Vec2> wanted;
    Object* parent = nullptr;
    for (size_t i = 1; i < all.size() && i - 1 < markers.size(); i++) {
        Player* p = all[i].Get();
        NavigationUI* m = markers[i - 1].Get();
        if (!p || !m || !Alive(p)) continue;
        Object& mo = m->GetObject();
        // Judged by where the avatar stands, with a little give at the edges,
        // so that no marker sits beside an avatar the player can see.
        Vec3 v = cam ? cam->WorldToViewportPoint(p->GetTransform().Position()) : Vec3(0.5f, 0.5f, 1);
        // Without a camera there is no direction to point in, so the marker is hidden as well.
        if (!cam || match::InView(v, 0.02f)) {
            mo.SetActive(false);
            continue;
        }
        Vec3 dir = v.z <= 0 ? -v : v;
        Vec2 at = match::MarkerViewportPoint(v);
        Vec2 screen = Input::ScreenSize();
        mo.SetActive(true);
        // Turned in the screen plane towards the target; the arrow is drawn along -y.
        float angle = std::atan2(dir.y - 0.5f, dir.x - 0.5f) * Rad2Deg + 90.f;
        if (m->arrowRect) m->arrowRect->SetRotationZ(angle);
        Vec2 local;
        parent = mo.Parent();
        // The viewport point times the screen size gives pixels, which are then converted to the
        // parent's space. A marker that cannot be converted keeps its old position and takes no
        // part in the spreading.
        if (!parent || !mo.Get<RectTransform>() || !ScreenToLocalOf(*parent, at * screen, local)) continue;
        // shown and wanted grow together, so index k means the same marker in both and in placed
        // below.
        shown.push_back(m);
        wanted.push_back(local);
    }
    if (shown.empty() || !parent) return;
    auto* area = parent->Get<RectTransform>();
    if (!area) return;
    Rect bounds = area->LocalRect();
    const float inset = 24;
    // Keeps markers 24 units off each edge: a width of 800 starting at -400 becomes 752 starting
    // at -376.
    bounds = {bounds.x + inset, bounds.y + inset, bounds.width - 2 * inset, bounds.height - 2 * inset};
    // The first marker's box stands for all of them, as they are made from one template, and the
    // last parent read serves as their common area.
    std::vector<Vec2> placed = match::SpreadMarkers(wanted, MarkerBox(*shown[0]), bounds);
    for (size_t k = 0; k < shown.size(); k++)
        shown[k]->GetObject().Get<RectTransform>()->SetAnchoredPosition(placed[k]);
}

// Update skips players who are out without touching their markers, so the marker is hidden here.
// Its slot stays in the list, because removing it would shift the markers of the bots after it.
void OffscreenMarkers::Remove(const std::vector<Ref<Player>>& all, const Player& eliminated) {
    if (all.empty() || !eliminated.IsBot()) return;
    for (size_t i = 1; i < all.size(); i++)
        if (all[i].Get() == &eliminated && i - 1 < markers.size())
            if (NavigationUI* m = markers[i - 1].Get()) m->GetObject().SetActive(false);
}

} // namespace bm
