/*
 * Times the same moving crowds twice, first through the engine's own components and then in a
 * plain Bullet world, and returns the median step time of both. MakeLayout fixes the start
 * positions and crowd centres that the two runs share. Before a step, Pull turns a body's current
 * position into a velocity toward its centre, outside the timed span, so only the stepping is
 * measured.
 */
#include "engine/physics/CrowdBenchmark.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace bm {
namespace {
constexpr float Radius = 0.3f;
constexpr float Step = 1.f / 60;

struct Layout {
    std::vector<Vec3> start;
    std::vector<Vec3> centre; // of each body's crowd
};

// Crowds on a ring, bodies scattered around their centre; a fixed seed keeps
// runs comparable.
Layout MakeLayout(int bodies, int crowds) {
    Layout l;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value from 0 up to but not including 1, which a float
        // holds exactly.
        return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
    };
    for (int i = 0; i < bodies; i++) {
        // Bodies are dealt out in turn: with 8 crowds, bodies 0, 8 and 16 share crowd 0. The max
        // keeps a count of 0 from dividing by zero.
        int c = i % std::max(1, crowds);
        float a = 6.2831853f * static_cast<float>(c) / static_cast<float>(std::max(1, crowds));
        Vec3 centre(25 * std::cos(a), 0, 25 * std::sin(a));
        // The square root spreads bodies evenly over the disc's area; a plain random radius would
        // bunch them at the centre.
        float r = 8 * std::sqrt(next()), t = 6.2831853f * next();
        l.start.push_back(centre + Vec3(r * std::cos(t), 0, r * std::sin(t)));
        l.centre.push_back(centre);
    }
    return l;
}

// What the formation code does each step: head for the crowd's centre.
Vec3 Pull(Vec3 at, Vec3 centre) {
    Vec3 d = centre - at;
    d.y = 0;
    float len = glm::length(d);
    // Speed equals the distance, capped at 4: a body 10 away gets 4, one 2 away gets 2. At the
    // centre it is zero, which avoids dividing by a vanishing length.
    return len > 1e-4f ? d * (std::min(len, 4.f) / len) : Vec3(0);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // With an even count this is the upper of the middle two: 1, 2, 3, 4 gives 3.
    return v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
} // namespace

CrowdBenchmarkResult RunCrowdBenchmark(int bodies, int crowds, int steps) {
    CrowdBenchmarkResult result;
    Layout layout = MakeLayout(bodies, crowds);

    // The grid path, through the real components.
    {
        Object& root = Object::Create("CrowdBenchmark");
        std::vector<Rigidbody*> rbs;
        for (int i = 0; i < bodies; i++) {
            Object& o = Object::Create("body", &root);
            o.GetTransform().SetPosition(layout.start[static_cast<size_t>(i)]);
            o.Add<SphereCollider>()->radius = Radius;
            auto* rb = o.Add<Rigidbody>();
            rb->constraints = FreezePositionY | FreezeRotation;
            rb->useGravity = false;
            rb->interpolate = false;
            rbs.push_back(rb);
        }
        std::vector<double> times;
        for (int s = 0; s < 2 * steps; s++) {
            for (size_t i = 0; i < rbs.size(); i++) rbs[i]->SetVelocity(Pull(rbs[i]->Position(), layout.centre[i]));
            auto t0 = Clock::now();
            Physics::Step(Step);
            auto t1 = Clock::now();
            if (s >= steps) times.push_back(Ms(t0, t1));
        }
        // Counted before the root is destroyed, while the pointers in `rbs` are still good.
        for (auto* rb : rbs) result.bodiesOnGrid += rb->OnGrid() ? 1 : 0;
        result.gridMsPerStep = Median(times);
        Object::DestroyImmediate(root);
    }

    // The same crowds as spheres in a stock world.
    {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        // The world keeps pointers to the four objects above and to the bodies, so it is declared
        // after those four and destroyed before them.
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity(btVector3(0, 0, 0));
        btSphereShape sphere(Radius);
        btVector3 inertia;
        sphere.calculateLocalInertia(1, inertia);
        std::vector<std::unique_ptr<btRigidBody>> rbs;
        for (int i = 0; i < bodies; i++) {
            Vec3 p = layout.start[static_cast<size_t>(i)];
            // With no motion state, the start position goes in through the construction info and
            // later positions are read from the body itself.
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &sphere, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto rb = std::make_unique<btRigidBody>(info);
            // Matches the frozen height and rotation of the grid run.
            rb->setLinearFactor(btVector3(1, 0, 1));
            rb->setAngularFactor(btVector3(0, 0, 0));
            // A body at rest would otherwise fall asleep, and the steps would then measure less
            // work.
            rb->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(rb.get());
            rbs.push_back(std::move(rb));
        }
        std::vector<double> times;
        for (int s = 0; s < 2 * steps; s++) {
            for (size_t i = 0; i < rbs.size(); i++) {
                const btVector3& o = rbs[i]->getWorldTransform().getOrigin();
                Vec3 v = Pull({o.x(), o.y(), o.z()}, layout.centre[i]);
                rbs[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            }
            auto t0 = Clock::now();
            // Zero substeps makes Bullet advance once by exactly this time, with no splitting or
            // carried remainder.
            world.stepSimulation(Step, 0);
            auto t1 = Clock::now();
            if (s >= steps) times.push_back(Ms(t0, t1));
        }
        // `rbs` is destroyed before the world, so the bodies must leave it first.
        for (auto& rb : rbs) world.removeRigidBody(rb.get());
        result.bulletMsPerStep = Median(times);
    }
    return result;
}

} // namespace bm
