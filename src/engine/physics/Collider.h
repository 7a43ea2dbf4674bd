#pragma once
// Colliders give an object a shape for bodies, triggers, overlaps and rays.
// A collider belongs to the nearest rigid body on its object or above it;
// with none it is static. Switching a collider off (disabling it) takes it
// out of every contact and query.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace bm {

class Collider;
class Rigidbody;

/// A collider's shape where it stands now, taken once for many closest-point
/// questions in a row (a pass over the bodies around it): the same answers
/// as the collider's ClosestPoint, without working out its pose each time.
/// It holds while nothing moves or reshapes the collider.
class ShapeNow {
public:
    Vec3 ClosestPoint(Vec3 p) const;

private:
    friend class SphereCollider;
    friend class BoxCollider;
    friend class CapsuleCollider;
    friend class Collider;
    enum class Kind : uint8_t { Other, Sphere, Box, Capsule };
    Kind kind = Kind::Other;
    const Collider* other = nullptr;           // asked each time, for a shape of no kind above
    Vec3 centre{0};                            // a sphere's or a box's, in world space
    Vec3 half{0};                              // a box's half size
    Quat turn{1, 0, 0, 0}, unturn{1, 0, 0, 0}; // a box's rotation and its inverse
    Vec3 a{0}, b{0};                           // a capsule's core segment
    float radius = 0;                          // a sphere's or a capsule's
};

class Collider : public Component {
public:
    ~Collider() override;
    /// Reports overlaps as trigger notices and never pushes anything.
    bool isTrigger = false;
    /// Offset of the shape in the object's own space.
    Vec3 center{0};

    static void Describe(Fields<Collider>& f) {
        f.Inherit<Component>();
        f("isTrigger", &Collider::isTrigger)("center", &Collider::center);
    }
    /// The body this collider moves with, or null for a static one.
    Rigidbody* AttachedBody() const;
    /// The shape's centre in world space.
    Vec3 WorldCenter() const;
    /// The point of the shape nearest to p (p itself when inside).
    virtual Vec3 ClosestPoint(Vec3 p) const = 0;
    /// The same, for a caller that has the world centre at hand already.
    virtual Vec3 ClosestPoint(Vec3 p, Vec3 /*worldCenter*/) const { return ClosestPoint(p); }
    /// The shape as it stands, for asking ClosestPoint many times over.
    virtual ShapeNow Now() const;
    /// Distance along the ray to the first surface, or a negative value.
    virtual float RayDistance(Vec3 origin, Vec3 direction) const = 0;
    /// Half extents of the world-space box around the shape.
    virtual Vec3 WorldHalfExtents() const = 0;
    /// The radius a crowd body uses (the circle in the ground plane).
    virtual float GroundRadius() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Largest absolute scale of the two axes other than `axis` (-1: all three).
    float ScaleAcross(int axis) const;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void Describe(Fields<SphereCollider>& f) {
        f.Inherit<Collider>();
        f("radius", &SphereCollider::radius);
    }
    float WorldRadius() const;
    Vec3 ClosestPoint(Vec3 p) const override { return ClosestPoint(p, WorldCenter()); }
    Vec3 ClosestPoint(Vec3 p, Vec3 worldCenter) const override;
    ShapeNow Now() const override;
    float RayDistance(Vec3 origin, Vec3 direction) const override;
    Vec3 WorldHalfExtents() const override { return Vec3(WorldRadius()); }
    float GroundRadius() const override { return WorldRadius(); }
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};
    static void Describe(Fields<BoxCollider>& f) {
        f.Inherit<Collider>();
        f("size", &BoxCollider::size);
    }
    Vec3 WorldHalfSize() const;
    Vec3 ClosestPoint(Vec3 p) const override;
    ShapeNow Now() const override;
    float RayDistance(Vec3 origin, Vec3 direction) const override;
    Vec3 WorldHalfExtents() const override;
};

/// A cylinder with round ends along one axis of the object (0 x, 1 y, 2 z);
/// the height includes both ends.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    static void Describe(Fields<CapsuleCollider>& f) {
        f.Inherit<Collider>();
        f("radius", &CapsuleCollider::radius)("height", &CapsuleCollider::height)("direction",
                                                                                  &CapsuleCollider::direction);
    }
    float WorldRadius() const;
    /// The end points of the core segment, in world space.
    void Segment(Vec3& a, Vec3& b) const;
    Vec3 ClosestPoint(Vec3 p) const override;
    ShapeNow Now() const override;
    float RayDistance(Vec3 origin, Vec3 direction) const override;
    Vec3 WorldHalfExtents() const override;
    float GroundRadius() const override { return WorldRadius(); }
};

} // namespace bm
