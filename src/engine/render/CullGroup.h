#pragma once
// A bound for a whole subtree of renderers. A crowd of thousands has four or
// five renderers a member, most of them off screen: with a group on each
// member, the visibility pass tests one box for all of them, and the box
// answers for them all, in view or out. A group that keeps meeting the same
// views, with nothing in its subtree switched, moved between layers, added or
// removed, keeps its renderers' answers without looking at them at all.
#include "engine/render/Renderer.h"

#include <vector>

namespace bm {

class CullGroup : public Component {
public:
    /// The box about the object, in its own space: its centre and half its
    /// size along each axis. It must hold every renderer beneath the object
    /// (including nested parts and effects that are parented to it); a
    /// renderer found sticking out of it while in view grows it. A box rather
    /// than a sphere: a follower is tall and thin, and a sphere round it would
    /// leave a wide band along the edges of the view where neither answer is sure.
    Vec3 centre{0};
    Vec3 extents{1};
    static void Describe(Fields<CullGroup>& f) {
        f.Inherit<Component>();
        f("centre", &CullGroup::centre)("extents", &CullGroup::extents);
    }
    CullGroup();
    ~CullGroup() override;
    /// Passes between two full tests of the parts of a group in view.
    static constexpr uint64_t AuditEvery = 16;
    /// The box in world space, axis-aligned: it holds the turned and scaled own box.
    void WorldBox(Vec3& worldCentre, Vec3& worldHalf) const;
    /// Takes in a renderer's world sphere, growing the box if it sticks out.
    void Cover(Vec3 rendererCentre, float rendererRadius);
    void OnDisable() override;

private:
    friend class Visibility;
    /// Lets its renderers go: they answer for themselves until it gathers
    /// them again, and those it showed are checked at the next pass.
    void Release();
    /// Gives the members back to the pass's list of renderers of no group.
    void LetGo();
    /// Gathers the renderers of the subtree again if it has changed since the
    /// last time, and says whether it did; a nested group keeps its own.
    bool Refresh();
    void Gather(Object& o);
    /// Works out `layers` from the parts' objects.
    void GatherLayers();
    // What every pass reads of every group comes first, beside the box, so
    // that a group that keeps its answer costs as few cache lines as it can.
    uint64_t gatheredAt = 0; // the tree version the members were gathered at
    uint64_t stateAt = 0;    // the state version of the last pass that looked at the parts
    uint64_t handledPass = 0;
    uint64_t metBy = 0;   // the views the box met at that pass, by bit
    uint64_t auditPhase;  // spreads the groups' full tests over the passes
    uint32_t layers = 0;  // the layers of its parts, by bit, as of stateAt
    bool settled = false; // every part draws something exactly when it has a mesh
    std::vector<Ref<Renderer>> members;
    // The same renderers as plain pointers, for the pass: they stay valid as
    // long as the tree version has not moved, since every renderer that goes
    // leaves its object's list and moves the version of the whole branch.
    std::vector<Renderer*> parts;
    // The renderers the last pass that looked at them found in view; they
    // stand while the group keeps its answer.
    std::vector<Ref<Renderer>> shown;
};

} // namespace bm
