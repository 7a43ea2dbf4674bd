#pragma once
// Soft round particles in world space: emitted over a duration at a rate and
// in a first burst, they fly, fall, shrink and fade. They advance with the
// frame's scaled time, or by any given time through Simulate.
#include "engine/core/Clock.h"
#include "engine/render/Renderer.h"

namespace bm {

class ParticleSystem : public Renderer {
public:
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    float emissionRate = 0; // per second while playing
    int burst = 20;         // at the start of each cycle
    int maxParticles = 200;
    float lifetime = 1;
    float speed = 3;
    float size = 0.3f;
    float endSize = 0; // fraction of size at the end of life
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    float gravity = 0; // units per second squared, downward
    float shapeRadius = 0.2f;
    static void Describe(Fields<ParticleSystem>& f) {
        f.Inherit<Renderer>();
        f("duration", &ParticleSystem::duration)("looping", &ParticleSystem::looping);
        f("playOnAwake", &ParticleSystem::playOnAwake)("emissionRate", &ParticleSystem::emissionRate);
        f("burst", &ParticleSystem::burst)("maxParticles", &ParticleSystem::maxParticles);
        f("lifetime", &ParticleSystem::lifetime)("speed", &ParticleSystem::speed)("size", &ParticleSystem::size);
        f("endSize", &ParticleSystem::endSize)("startColor", &ParticleSystem::startColor);
        f("endColor", &ParticleSystem::endColor)("gravity", &ParticleSystem::gravity);
        f("shapeRadius", &ParticleSystem::shapeRadius);
        f.Op("Play", &ParticleSystem::Play).Op("Stop", &ParticleSystem::Stop).Op("Clear", &ParticleSystem::Clear);
    }

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float life;
    };

    void Play();
    /// Emits no more; the living particles finish.
    void Stop();
    void Clear();
    bool IsPlaying() const { return playing; }
    /// Still emitting or with particles alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    /// Advances by `seconds`, in steps small enough to keep the motion right.
    void Simulate(float seconds);
    const std::vector<Particle>& Particles() const { return particles; }

    void OnEnable() override;
    void Update() override;
    bool WorldBounds(Vec3& centre, float& radius) const override;

private:
    void Emit(int count);
    void Step(float dt);
    std::vector<Particle> particles;
    bool playing = false;
    float elapsed = 0;
    float emitCarry = 0;
    Random random{7};
};

} // namespace bm
