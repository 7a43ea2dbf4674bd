/*
 * Builds and maintains the tree of objects: their poses, their place under a parent or among a
 * scene's roots, whether they are active, and the components they own. Parents and scenes own
 * objects through unique pointers, so each move detaches an object and hands it at once to a new
 * owner. Poses are cached as matrices and checked against version numbers along the parent chain,
 * while changes to the tree or to state raise counters up to the root. Life-cycle calls go through
 * World, and only for objects in a loaded scene that does not hold prototypes.
 */
#include "engine/scene/Object.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>

namespace bm {

// ---- Transform ------------------------------------------------------------

uint64_t Transform::Version() const {
    // The highest version on the way to the root, so a moved ancestor shows here without anyone
    // having visited its descendants.
    uint64_t v = version;
    for (const Object* o = owner->parent; o; o = o->parent) v = std::max(v, o->transform.version);
    return v;
}

// Setting what is already there moves nothing: the subtree keeps its cached
// matrices and versions. Crowds set poses every frame, mostly unchanged.
void Transform::SetLocalPosition(Vec3 p) {
    if (p == localPosition) return;
    localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
    if (q == localRotation) return;
    localRotation = q;
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    if (s == localScale) return;
    localScale = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    uint64_t chain;
    return WorldMatrix(chain);
}

// Works from the root down by recursion and hands back the highest version met, so each level
// compares a single number. With an own version of 5 and 9 above, chain is 9, and a matrix cached
// at 9 is returned as it stands.
const Mat4& Transform::WorldMatrix(uint64_t& chain) const {
    const Mat4* parentWorld = nullptr;
    chain = version;
    if (const Object* p = owner->parent) {
        uint64_t above;
        parentWorld = &p->transform.WorldMatrix(above);
        chain = std::max(chain, above);
    }
    if (chain != worldChain) {
        // Translation * rotation * scale, put together column by column: the
        // same numbers as multiplying the three matrices, at a fraction of the work.
        const glm::mat3 r = glm::mat3_cast(localRotation);
        Mat4 local(Vec4(r[0] * localScale.x, 0), Vec4(r[1] * localScale.y, 0), Vec4(r[2] * localScale.z, 0),
                   Vec4(localPosition, 1));
        world = parentWorld ? *parentWorld * local : local;
        worldChain = chain;
    }
    return world;
}

Mat4 Transform::WorldToLocal() const {
    // A parent scaled to zero has no inverse; answer the translation-only inverse
    // rather than NaN, so children keep a sane position.
    const Mat4& m = LocalToWorld();
    float det = glm::determinant(m);
    // The determinant is the product of the three scales, so very small ones land here as well as
    // zero: a uniform 0.00005 gives about 1.25e-13.
    if (std::fabs(det) < 1e-12f) return glm::translate(Mat4(1), -Vec3(m[3]));
    return glm::inverse(m);
}

Vec3 Transform::Position() const {
    // A root's world position is its local one (the matrix's last column is
    // exactly that), with no matrix to build again after each move.
    if (!owner->parent) return localPosition;
    return Vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(Vec3 p) {
    // The point is taken into the parent's space first, because only the local position is stored.
    SetLocalPosition(owner->parent ? owner->parent->transform.InverseTransformPoint(p) : p);
}

Quat Transform::Rotation() const {
    // Multiplied from the stored rotations, parent on the left, rather than read from the world
    // matrix, where scale is mixed in.
    Quat q = localRotation;
    for (Object* o = owner->parent; o; o = o->parent) q = o->transform.localRotation * q;
    return q;
}

// World rotation is parent times local, so the parent's part is undone from the left: a parent
// turned 90 degrees and a wanted 120 about the same axis leave 30.
Quat Transform::LocalRotationFor(Quat q) const {
    return owner->parent ? glm::inverse(owner->parent->transform.Rotation()) * q : q;
}

void Transform::SetRotation(Quat q) { SetLocalRotation(LocalRotationFor(q)); }

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    // A plain product per axis that leaves rotation out, so under a turned parent with uneven
    // scale it only approximates the true world scale.
    Vec3 s = localScale;
    for (Object* o = owner->parent; o; o = o->parent) s *= o->transform.localScale;
    return s;
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(WorldToLocal() * Vec4(p, 1)); }
// Directions are turned but neither moved nor scaled, so they keep their length; points go through
// the whole matrix.
Vec3 Transform::TransformDirection(Vec3 d) const { return Rotation() * d; }
Vec3 Transform::InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - Position();
    // A target closer than about a millionth of a unit gives no direction to face, so the rotation
    // stays as it was.
    if (glm::dot(dir, dir) > 1e-12f) SetRotation(LookRotation(dir, up));
}

// ---- Object ---------------------------------------------------------------

Object& Object::Create(std::string name, Object* parent, Scene* scene) {
    std::unique_ptr<Object> o(new Object());
    o->name = std::move(name);
    Object& ref = *o;
    if (parent) {
        parent->Adopt(std::move(o), -1);
    } else {
        // The scene argument counts only for a root. Without one the object joins the active
        // scene, or the kept scene when none is active.
        Scene* s = scene ? scene : SceneManager::Active();
        if (!s) s = &SceneManager::Kept();
        ref.scene = s;
        s->roots.push_back(std::move(o));
    }
    // Comes after linking, because it reads the scene and the parent. A root has nothing above it
    // to switch it off, hence true.
    ref.RefreshActive(ref.parent ? ref.parent->activeInHierarchy : true);
    return ref;
}

Object::~Object() {
    // Children first, then own components, in reverse order of attachment.
    children.clear();
    while (!components.empty()) components.pop_back();
}

bool Object::IsPrototype() const { return scene && scene->prototypes; }

// The child must already be out of its old list. An index below zero or past the end appends, and
// the whole subtree takes on this object's scene.
void Object::Adopt(std::unique_ptr<Object> child, int index) {
    child->parent = this;
    child->SetSceneRecursive(scene);
    if (index < 0 || index > static_cast<int>(children.size()))
        children.push_back(std::move(child));
    else
        children.insert(children.begin() + index, std::move(child));
    TouchTree();
}

// Raises both counters on this object and all its ancestors, so comparing a root's number is
// enough to notice a change anywhere below. TouchState leaves treeVersion alone, for changes that
// keep children and components in place.
void Object::TouchTree() {
    const uint64_t v = ++treeClock;
    for (Object* o = this; o; o = o->parent) o->treeVersion = o->stateVersion = v;
}

void Object::TouchState() {
    const uint64_t v = ++treeClock;
    for (Object* o = this; o; o = o->parent) o->stateVersion = v;
}

void Object::SetSceneRecursive(Scene* s) {
    scene = s;
    for (auto& c : children) c->SetSceneRecursive(s);
}

void Object::Detach() {
    // The caller takes ownership of the released pointer. Looked for from the
    // end: what leaves a long list (an effect moving under a follower, say)
    // was most often just put there.
    auto& list = parent ? parent->children : scene->roots;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].get() == this) {
            (void)list[i].release();
            // The pointer was released just before, so erasing the slot does not delete the
            // object.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    // Needs the old parent, so it comes before the link is cleared. The scene pointer is left as
    // it was.
    if (parent) parent->TouchTree();
    parent = nullptr;
}

void Object::SetParent(Object* newParent, bool keepWorldPose) {
    if (newParent == parent) return;
    // Hanging an object below itself would make a ring cut off from every scene, and the walks up
    // to the root would never end.
    for (Object* o = newParent; o; o = o->parent)
        if (o == this) {
            Log::Error("An object cannot become a child of its own descendant.");
            return;
        }
    // Read while the old parent is still linked, since all three depend on it.
    Vec3 wp = transform.Position();
    Quat wr = transform.Rotation();
    Vec3 ws = transform.LossyScale();
    Scene* oldScene = scene;
    Detach();
    // Nothing owns the object between Detach and this line.
    std::unique_ptr<Object> self(this);
    if (newParent) {
        newParent->Adopt(std::move(self), -1);
    } else {
        scene = oldScene;
        scene->roots.push_back(std::move(self));
    }
    transform.MarkDirty(); // a new parent: the cached matrices are stale whatever the local pose
    if (keepWorldPose) {
        transform.SetPosition(wp);
        transform.SetRotation(wr);
        Vec3 ps = parent ? parent->transform.LossyScale() : Vec3(1);
        // Divides the wanted world scale by the parent's: 6 under a parent of 2 gives 3. Where the
        // parent's scale is nearly zero no local value could restore it, so the world value is
        // used undivided.
        auto safe = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
        transform.SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    }
    // The new parent may differ from the old one in being active, which can switch the whole
    // subtree on or off.
    RefreshActive(parent ? parent->activeInHierarchy : true);
}

// Follows a path such as "a/b" one level at a time, inactive children included. The first child
// with a matching name is taken and never reconsidered: if two are called "a", only the first is
// searched for "b". An empty path gives this object.
Object* Object::FindChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(cur);
}

int Object::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->roots;
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : scene->roots;
    int cur = SiblingIndex();
    std::unique_ptr<Object> self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    // The index is the place after removal: in A, B, C, moving A to 1 gives B, A, C. Values out of
    // range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

// An object counts as a child of itself.
bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->parent)
        if (o == &ancestor) return true;
    return false;
}

Object& Object::Root() {
    Object* o = this;
    while (o->parent) o = o->parent;
    return *o;
}

void Object::SetActive(bool on) {
    if (activeSelf == on) return;
    // The object's own wish is kept even under an inactive parent, and takes effect once
    // everything above is active.
    activeSelf = on;
    RefreshActive(parent ? parent->activeInHierarchy : true);
}

void Object::RefreshActive(bool parentActive) {
    bool now = activeSelf && parentActive;
    // If the result is unchanged, the children's flags are right already and the walk stops here.
    if (now == activeInHierarchy) return;
    TouchState();
    // Prototypes and objects in scenes not yet loaded get their flags set but no life-cycle calls.
    bool live = scene && scene->loaded && !scene->prototypes;
    if (!now) {
        if (live) World::Deactivate(*this); // OnDisable runs while still active
        SetActiveInHierarchy(false);
        for (size_t i = 0; i < children.size(); i++) children[i]->RefreshActive(false);
        return;
    }
    SetActiveInHierarchy(true);
    if (live) World::Activate(*this);
    if (!activeInHierarchy) return; // an Awake or OnEnable switched it off again
    // Goes by index because a callback may add children, which would break iterators into the
    // list.
    for (size_t i = 0; i < children.size(); i++) children[i]->RefreshActive(true);
}

void Object::SetActiveInHierarchy(bool on) {
    activeInHierarchy = on;
    for (auto& c : components) c->objectActive = on;
}

void Object::SetLayer(int l) {
    if (layer == l) return;
    layer = l;
    TouchState();
}

void Object::SetLayerRecursively(int l) {
    SetLayer(l);
    for (auto& c : children) c->SetLayerRecursively(l);
}

void Object::KeepAcrossLoads() {
    if (parent) {
        Log::Warning("Only root objects can be kept across loads: " + name);
        return;
    }
    Scene& kept = SceneManager::Kept();
    if (scene == &kept) return;
    Detach();
    std::unique_ptr<Object> self(this);
    // Detach changes only the list, so the subtree's scene pointers are switched here.
    SetSceneRecursive(&kept);
    kept.roots.push_back(std::move(self));
}

void Object::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The back pointer and the active flag must be in place before World hears of the component,
    // since its Awake or OnEnable may use both.
    ref.object = this;
    ref.objectActive = activeInHierarchy;
    components.push_back(std::move(c));
    TouchTree();
    World::Register(ref);
    // Asks for the object as a whole, so World::Activate can be called again on an object whose
    // other components are already running.
    if (activeInHierarchy && scene && scene->loaded && !scene->prototypes) World::Activate(*this);
}

Component& Object::AddComponent(const TypeEntry& type) {
    if (!type.create) throw DataError("type " + type.fullName + " cannot be created");
    std::unique_ptr<EngineObject> made = type.create();
    auto* comp = dynamic_cast<Component*>(made.get());
    // Until the release below, the unique pointer still owns the object, so this throw frees it.
    if (!comp) throw DataError(type.fullName + " is not a component");
    (void)made.release();
    Attach(std::unique_ptr<Component>(comp));
    return *comp;
}

// Only queued: the object stays usable until World::RunDestroys at the end of the frame.
void Object::Destroy(Object& o) { World::QueueDestroy(o); }
void Object::Destroy(Component& c) { World::QueueDestroy(c); }

// Takes effect before returning, so the caller must not touch the object or its subtree
// afterwards, nor be looping over the list that holds it.
void Object::DestroyImmediate(Object& o) {
    World::Deactivate(o);
    o.Detach();
    delete &o;
}

Object* Object::Find(std::string_view n) {
    std::function<Object*(Object&)> search = [&](Object& o) -> Object* {
        // Skipping an object skips all below it. The search goes depth first, through the loaded
        // scenes and then the kept one.
        if (!o.activeInHierarchy || o.IsDestroyPending()) return nullptr;
        if (o.name == n) return &o;
        for (auto& c : o.children)
            if (Object* f = search(*c)) return f;
        return nullptr;
    };
    std::vector<Scene*> scenes = SceneManager::Loaded();
    scenes.push_back(&SceneManager::Kept());
    for (Scene* s : scenes)
        for (auto& r : s->Roots())
            if (Object* f = search(*r)) return f;
    return nullptr;
}

// ---- Component ------------------------------------------------------------

Component::~Component() { World::Unregister(*this); }

Ref<Object> Component::ObjectRef() const { return Ref<Object>(object); }
Transform& Component::GetTransform() const { return object->GetTransform(); }
const std::string& Component::Name() const { return object->name; }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    BM_ASSERT(object, "a component switched on or off before it was added to an object");
    if (!object) return;
    object->TouchState();
    bool live =
        object->ActiveInHierarchy() && object->GetScene() && object->GetScene()->IsLoaded() && !object->IsPrototype();
    // Elsewhere only the flag changes; it is consulted when the object becomes active.
    if (!live) return;
    if (on) {
        World::Activate(*object);
    } else if (enabledCalled) {
        // Cleared before the call, so an OnDisable that switches the component again finds the
        // flag already settled.
        enabledCalled = false;
        Guard("OnDisable", [&] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    startedRoutines = true;
    return Routines::Start(std::move(routine), HandleId().index, HandleId().generation);
}
void Component::StopRoutine(RoutineHandle handle) { Routines::Stop(handle); }
void Component::StopAllRoutines() {
    // Most components never start one, and every switch-off asks.
    if (startedRoutines) Routines::StopAllOf(HandleId().index, HandleId().generation);
}

// ---- Layers ---------------------------------------------------------------

namespace {
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[2] = "Ignore Raycast";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& n = LayerNames();
    // When two layers share a name, the lower number wins.
    for (int i = 0; i < 32; i++)
        if (n[i] == name) return i;
    return -1;
}
std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < 32 ? LayerNames()[layer] : std::string(); }
void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) LayerNames()[layer] = std::move(name);
}
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    // Each known name sets the bit of its layer and unknown names add nothing: "Default" and "UI",
    // on 0 and 5 at first, give 1 + 32 = 33.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

} // namespace bm
