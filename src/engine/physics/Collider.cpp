/*
 * Works out where each kind of collider stands in the world and answers closest-point, ray and
 * bounding-box questions about it. Sizes come from the transform's scale on every call, whereas
 * Now stores them in a ShapeNow that answers through the same helpers without asking the transform
 * again. Creation and loss of contact are not handled here: switching or destroying a collider is
 * passed on to the physics side as a notice.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BodyNotices.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

#include <cmath>
#include <limits>

namespace bm {

// The derived shape is already destroyed when this runs, so the receiver must not call the
// collider's shape methods.
Collider::~Collider() { physics::ColliderGone(*this); }
void Collider::OnEnable() { physics::ColliderSwitched(*this); }
void Collider::OnDisable() { physics::ColliderSwitched(*this); }

// The search starts at the collider's own object and climbs. A disabled body is passed over, so
// the collider then belongs to the next enabled one above, or to none.
Rigidbody* Collider::AttachedBody() const {
    for (Object* o = &GetObject(); o; o = o->Parent())
        for (auto* rb : o->GetAll<Rigidbody>())
            if (rb->Enabled()) return rb;
    return nullptr;
}

Vec3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center); }

// For scale (1, -3, 2), axis 1 gives 2; axis -1 matches no index and gives 3.
float Collider::ScaleAcross(int axis) const {
    Vec3 s = glm::abs(GetTransform().LossyScale());
    float m = 0;
    for (int i = 0; i < 3; i++)
        if (i != axis) m = std::max(m, s[i]);
    return m;
}

namespace {
// Solves for the nearer crossing and needs d of unit length. From the origin along x, a ball at x
// = 5 with radius 1 gives b = -5, cc = 24, disc = 1 and distance 4. A start outside and heading
// away misses; a start inside gives 0.
float RaySphere(Vec3 o, Vec3 d, Vec3 c, float r) {
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc > 0 && b > 0) return -1;
    float disc = b * b - cc;
    if (disc < 0) return -1;
    return std::max(0.f, -b - std::sqrt(disc));
}
Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A capsule no longer than its two round ends has a core of zero length, and the guard then
    // returns a.
    float t = len2 > 0 ? Clamp01(glm::dot(p - a, ab) / len2) : 0.f;
    return a + ab * t;
}

// The point of a ball (centre c, radius r) nearest p: p itself inside it.
Vec3 NearestInBall(Vec3 p, Vec3 c, float r) {
    Vec3 d = p - c;
    float len = glm::length(d);
    return len <= r ? p : c + d * (r / len);
}

// The point of a box (centre c, turned by q, whose inverse is unturn, half
// size h) nearest p.
Vec3 NearestInBox(Vec3 p, Vec3 c, Quat q, Quat unturn, Vec3 h) {
    // In the box's own axes the nearest point is a plain clamp: with half size 1, (3, 0.5, 0)
    // becomes (1, 0.5, 0), which is then turned back.
    Vec3 local = unturn * (p - c);
    return c + q * glm::clamp(local, -h, h);
}
} // namespace

// ---- The shape as it stands ---------------------------------------------------
// Each kind answers through the same arithmetic as its collider's
// ClosestPoint, from the pose taken once.

ShapeNow Collider::Now() const {
    // The fallback keeps a pointer to the collider, so the collider must outlive the result.
    ShapeNow s;
    s.other = this;
    return s;
}

Vec3 ShapeNow::ClosestPoint(Vec3 p) const {
    switch (kind) {
    case Kind::Sphere:
        return NearestInBall(p, centre, radius);
    case Kind::Box:
        return NearestInBox(p, centre, turn, unturn, half);
    case Kind::Capsule:
        return NearestInBall(p, ClosestOnSegment(a, b, p), radius);
    case Kind::Other:
        break;
    }
    return other ? other->ClosestPoint(p) : p;
}

// ---- Sphere -----------------------------------------------------------------

float SphereCollider::WorldRadius() const { return radius * ScaleAcross(-1); }

// The centre is taken as given, so it must be the current one; the radius is still read from the
// transform.
Vec3 SphereCollider::ClosestPoint(Vec3 p, Vec3 c) const { return NearestInBall(p, c, WorldRadius()); }

ShapeNow SphereCollider::Now() const {
    ShapeNow s;
    s.kind = ShapeNow::Kind::Sphere;
    s.centre = WorldCenter();
    s.radius = WorldRadius();
    return s;
}

float SphereCollider::RayDistance(Vec3 origin, Vec3 direction) const {
    return RaySphere(origin, direction, WorldCenter(), WorldRadius());
}

// ---- Box --------------------------------------------------------------------

Vec3 BoxCollider::WorldHalfSize() const { return glm::abs(size * GetTransform().LossyScale()) * 0.5f; }

Vec3 BoxCollider::ClosestPoint(Vec3 p) const {
    Quat q = GetTransform().Rotation();
    return NearestInBox(p, WorldCenter(), q, glm::inverse(q), WorldHalfSize());
}

ShapeNow BoxCollider::Now() const {
    ShapeNow s;
    s.kind = ShapeNow::Kind::Box;
    s.turn = GetTransform().Rotation();
    s.unturn = glm::inverse(s.turn);
    s.centre = WorldCenter();
    s.half = WorldHalfSize();
    return s;
}

float BoxCollider::RayDistance(Vec3 origin, Vec3 direction) const {
    Quat inv = glm::inverse(GetTransform().Rotation());
    Vec3 o = inv * (origin - WorldCenter());
    // A rotation keeps lengths, so distances found in the box's axes hold in the world for a unit
    // direction.
    Vec3 d = inv * direction;
    Vec3 h = WorldHalfSize();
    // Each axis narrows the stretch of ray inside the box. Starting at 0 makes a ray from inside
    // return 0 and a box behind the origin miss.
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; i++) {
        // A ray parallel to this pair of faces would divide by almost zero; it misses unless it
        // already runs between them.
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < -h[i] || o[i] > h[i]) return -1;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    return tmin;
}

Vec3 BoxCollider::WorldHalfExtents() const {
    Mat4 m = glm::toMat4(GetTransform().Rotation());
    Vec3 h = WorldHalfSize();
    Vec3 out(0);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) out[i] += std::abs(m[j][i]) * h[j];
    return out;
}

// ---- Capsule ----------------------------------------------------------------

float CapsuleCollider::WorldRadius() const { return radius * ScaleAcross(std::clamp(direction, 0, 2)); }

void CapsuleCollider::Segment(Vec3& a, Vec3& b) const {
    int axis = std::clamp(direction, 0, 2);
    float along = std::abs(GetTransform().LossyScale()[axis]) * height * 0.5f;
    // Radius 0.5 and height 2 give 1 - 0.5 = 0.5 to each side of the centre. A capsule shorter
    // than its ends gets 0, so a and b coincide.
    float half = std::max(0.f, along - WorldRadius());
    Vec3 dir(0);
    dir[axis] = 1;
    Vec3 w = GetTransform().Rotation() * dir;
    Vec3 c = WorldCenter();
    a = c - w * half;
    b = c + w * half;
}

Vec3 CapsuleCollider::ClosestPoint(Vec3 p) const {
    Vec3 a, b;
    Segment(a, b);
    return NearestInBall(p, ClosestOnSegment(a, b, p), WorldRadius());
}

ShapeNow CapsuleCollider::Now() const {
    ShapeNow s;
    s.kind = ShapeNow::Kind::Capsule;
    Segment(s.a, s.b);
    s.radius = WorldRadius();
    return s;
}

float CapsuleCollider::RayDistance(Vec3 origin, Vec3 dir) const {
    Vec3 a, b;
    Segment(a, b);
    float r = WorldRadius();
    // The nearest point of the core to the ray, then the sphere there: exact
    // for the round ends, and close enough along the side for picking.
    Vec3 ab = b - a;
    float best = -1;
    const int samples = 9;
    for (int i = 0; i < samples; i++) {
        // Nine balls from end to end, an eighth of the core apart: 0.5 for a core of length 4.
        Vec3 c = a + ab * (static_cast<float>(i) / (samples - 1));
        float t = RaySphere(origin, dir, c, r);
        if (t >= 0 && (best < 0 || t < best)) best = t;
    }
    return best;
}

Vec3 CapsuleCollider::WorldHalfExtents() const {
    Vec3 a, b;
    Segment(a, b);
    // The core's half span plus the radius: an upright capsule of radius 0.5 and height 2 gives
    // (0.5, 1, 0.5).
    return glm::abs(b - a) * 0.5f + Vec3(WorldRadius());
}

} // namespace bm
