/*
 * Moves the particles in small steps and emits new ones while playing. Each step ages, moves and
 * removes the living before it emits, so a new particle stays at its starting point until the next
 * step. Stopping ends emission but not motion.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace bm {

void ParticleSystem::OnEnable() {
    if (playOnAwake && !playing) Play();
}

// Restarts the cycle without clearing particles still alive from the last one.
void ParticleSystem::Play() {
    playing = true;
    elapsed = 0;
    emitCarry = 0;
    Emit(burst);
}

void ParticleSystem::Stop() { playing = false; }
void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Update() { Simulate(Time::Delta()); }

void ParticleSystem::Simulate(float seconds) {
    const float maxStep = 1.f / 30;
    // A frame of 0.05 s becomes steps of 1/30 and 1/60; the small threshold ends the loop despite
    // rounding leftovers.
    while (seconds > 1e-6f) {
        float dt = std::min(seconds, maxStep);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Step(float dt) {
    for (auto& p : particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });
    if (!playing) return;
    elapsed += dt;
    // Fractions carry over between steps: 15 per second at 1/30 s adds 0.5, so every second step
    // emits one.
    emitCarry += emissionRate * dt;
    int n = static_cast<int>(emitCarry);
    emitCarry -= n;
    Emit(n);
    if (elapsed >= duration) {
        if (looping) {
            // Keeps the overshoot, so cycles don't drift.
            elapsed -= duration;
            Emit(burst);
        } else {
            playing = false;
        }
    }
}

void ParticleSystem::Emit(int count) {
    Vec3 origin = GetTransform().Position();
    // Particles beyond the maximum are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; i++) {
        // A direction spread over the upper half of the sphere reads as a pop.
        Vec3 dir{random.Range(-1.f, 1.f), random.Range(0.2f, 1.f), random.Range(-1.f, 1.f)};
        dir = SafeNormalize(dir);
        float s = speed * random.Range(0.6f, 1.f);
        particles.push_back({origin + dir * shapeRadius, dir * s, 0, lifetime * random.Range(0.7f, 1.f)});
    }
}

bool ParticleSystem::WorldBounds(Vec3& centre, float& radius) const {
    if (particles.empty()) {
        // Keep the emitter itself in view so callbacks can start it.
        centre = GetTransform().Position();
        radius = shapeRadius + size;
        return true;
    }
    Vec3 lo = particles[0].position, hi = lo;
    for (auto& p : particles) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    centre = (lo + hi) * 0.5f;
    radius = glm::length(hi - lo) * 0.5f + size;
    return true;
}

} // namespace bm
