/*
 * Turns the canvas trees into what a frame shows. Layout settles sizes and positions, then a
 * recursive walk hands graphics to a callback together with the alpha, input flags and clip
 * gathered from their ancestors. Drawing is one such callback and fills a draw list with meshes.
 * The roots are collected and sorted afresh for every walk, so no order is kept from one frame to
 * the next.
 */
#include "engine/widgets/UiSystem.h"

#include "engine/scene/Engine.h"
#include "engine/scene/World.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/UiKind.h"

#include <algorithm>

namespace bm {

namespace {
/// Sort key of a canvas: its scene's place in the load order, then its tree position.
std::vector<int> TreeKey(const Object& o) {
    // Indices are gathered from the object up and then reversed, so that keys compare from the top
    // of the tree down. A child at index 1 under a top object at index 2 of the first loaded scene
    // gets {0, 2, 1}: after its parent's {0, 2}, as a prefix sorts first, and before {0, 3}.
    std::vector<int> key;
    for (const Object* p = &o; p; p = p->Parent()) key.push_back(p->SiblingIndex());
    std::reverse(key.begin(), key.end());
    int sceneIndex = 1 << 20; // the kept scene after the rest
    auto loaded = SceneManager::Loaded();
    for (size_t i = 0; i < loaded.size(); i++)
        if (loaded[i] == o.GetScene()) sceneIndex = static_cast<int>(i);
    key.insert(key.begin(), sceneIndex);
    return key;
}

// The state is passed by value, so what one branch adds never reaches its siblings. Graphics are
// collected first and reported after the component loop, so a group counts for its object's
// graphics even when it comes after them in the component list.
void Visit(Object& o, UiInherited state, const Canvas* drawRoot,
           const std::function<void(Graphic&, const UiInherited&)>& fn) {
    if (!o.ActiveInHierarchy()) return;
    // An object holds one graphic or none, nearly always: a few are kept at
    // hand, and only more than that go on the heap.
    Graphic* few[4];
    size_t count = 0;
    std::vector<Graphic*> more;
    bool maskHere = false;
    for (auto& comp : o.Components()) {
        if (comp->IsDestroyed()) continue;
        Component* c = comp.get();
        const uint8_t kind = ui::KindOf(*c);
        if (kind == 0) continue;
        if (kind & ui::CanvasKind) {
            auto* canvas = static_cast<Canvas*>(c);
            // Returning here drops the whole subtree, along with graphics already collected from
            // this object, since fn has not been called yet.
            if (!canvas->Enabled()) return;
            if (canvas != drawRoot && canvas->overrideSorting) return; // drawn as a root of its own
        }
        if (auto* g = kind & ui::GroupKind ? static_cast<CanvasGroup*>(c) : nullptr; g && g->Enabled()) {
            // What came from above is thrown away before the group's own values go in. With 0.5
            // inherited and 0.4 here the result is 0.2, or 0.4 when parent groups are ignored.
            if (g->ignoreParentGroups) state.alpha = 1, state.interactable = true, state.blocksRaycasts = true;
            state.alpha *= g->Alpha();
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        }
        if ((kind & ui::MaskKind) && c->Enabled()) maskHere = true;
        if ((kind & ui::GraphicKind) && c->Enabled()) {
            auto* g = static_cast<Graphic*>(c);
            if (count < std::size(few))
                few[count++] = g;
            else
                more.push_back(g);
        }
    }
    for (size_t i = 0; i < count; i++) fn(*few[i], state);
    for (Graphic* g : more) fn(*g, state);
    if (maskHere)
        if (auto* r = ui::Find<RectTransform>(o)) {
            // The clip is narrowed only after this object's own graphics have been reported, so a
            // mask cuts its children and not itself. Nested masks intersect, and a mask without a
            // RectTransform clips nothing.
            Rect cr = r->ScreenRect();
            state.clip = state.clipped ? Intersect(state.clip, cr) : cr;
            state.clipped = true;
        }
    for (size_t i = 0; i < o.ChildCount(); i++) Visit(o.Child(i), state, drawRoot, fn);
}
} // namespace

std::vector<Canvas*> UiSystem::DrawRoots() {
    struct Entry {
        Canvas* canvas;
        int order;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (Canvas* c : World::All<Canvas>()) {
        // A nested canvas that sorts apart gets its own entry here, and Visit skips it below its
        // parent, so it is walked once.
        if (!c->IsRoot() && !c->overrideSorting) continue;
        if (!c->IsShown()) continue;
        entries.push_back({c, c->sortOrder, TreeKey(c->GetObject())});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

void UiSystem::Walk(const std::function<void(Graphic&, const UiInherited&)>& fn) {
    for (Canvas* c : DrawRoots()) {
        UiInherited start;
        // A nested canvas still takes the state of the objects above it, though it is drawn apart
        // from them.
        if (Object* p = c->GetObject().Parent()) start = InheritedState(*p);
        if (!start.shown) continue;
        start.shown = true;
        Visit(c->GetObject(), start, c, fn);
    }
}

void UiSystem::LayoutPass() {
    for (Canvas* c : World::All<Canvas>())
        if (c->IsRoot()) c->Apply();
    // Deepest groups first, so that a parent group sees its children's sizes.
    auto groups = World::All<LayoutGroup>();
    auto depth = [](Component* c) {
        int d = 0;
        for (Object* o = c->GetObject().Parent(); o; o = o->Parent()) d++;
        return d;
    };
    std::stable_sort(groups.begin(), groups.end(), [&](auto* a, auto* b) { return depth(a) > depth(b); });
    auto fitters = World::All<ContentSizeFitter>();
    std::stable_sort(fitters.begin(), fitters.end(), [&](auto* a, auto* b) { return depth(a) > depth(b); });
    // Fitters without a group on their object are handled here; the others wait for the loop
    // below, where their group is arranged first.
    for (auto* f : fitters)
        if (!f->Get<LayoutGroup>()) f->Fit();
    for (auto* g : groups) {
        g->Arrange();
        if (auto* f = g->Get<ContentSizeFitter>(); f && f->Enabled()) {
            f->Fit();
            // The fit may change the size the children were placed against, so they are placed
            // once more.
            g->Arrange();
        }
    }
    // Rects are applied last, to take in what the groups and fitters have set.
    for (auto* r : World::All<RectTransform>()) r->Apply();
}

void UiSystem::Draw(UiDrawList& list) {
    list.Clear();
    Walk([&](Graphic& g, const UiInherited& s) {
        // Ancestors only fade a graphic: the multiplier is white and carries nothing but their
        // alpha.
        Color multiply = Color::White().WithAlpha(s.alpha);
        if (s.alpha <= 0) return;
        if (s.clipped && (s.clip.width <= 0 || s.clip.height <= 0)) return;
        UiMesh mesh(list, g.GetTransform().LocalToWorld(), multiply, s.clipped ? &s.clip : nullptr);
        Rect r = g.LocalRect();
        Guard("drawing a graphic", [&] { g.Populate(mesh, r); });
    });
}

void UiSystem::Install() {
    // A second set of hooks would run each pass twice a frame.
    static bool done = false;
    if (done) return;
    done = true;
    Engine::AddHook(Phase::Input, "widgets.events", [] { EventSystem::Process(); });
    Engine::AddHook(
        Phase::Layout, "widgets.layout", [] { UiSystem::LayoutPass(); }, 0);
    Engine::AddHook(
        Phase::Layout, "widgets.draw", [] { UiSystem::Draw(UiOverlay::Current()); }, 100);
}

} // namespace bm
