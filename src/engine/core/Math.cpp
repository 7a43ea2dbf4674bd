/*
 * Converts colours to and from hex text and rotations to and from Euler angles, and moves values
 * towards a target step by step. EulerDegrees and ToEulerDegrees are a pair: the read-back picks
 * matrix cells that fit the first one's multiplication order, so they must change together.
 * Nothing is kept between calls; SmoothDamp's velocity belongs to the caller, who passes the same
 * variable back each step.
 */
#include "engine/core/Math.h"

#include <cstdio>

namespace bm {

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha starts at 1, so a six-digit text gives an opaque colour.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; i++) {
        int hi = digit(hex[i * 2]), lo = digit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "80" gives 8 * 16 + 0 = 128, then 128 / 255, about 0.502.
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::string Color::ToHex() const {
    // Rounding instead of truncating lets a byte read by FromHex come back unchanged; the clamp
    // keeps each channel to two digits.
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

Quat EulerDegrees(Vec3 d) {
    Quat qx = glm::angleAxis(d.x * Deg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * Deg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * Deg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of qy * qx * qz.
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    float sx = -m[2][1];
    // Rounding can leave the value just outside -1..1, where asin gives NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else { // looking straight up or down: fold the roll into the yaw
        // Here cos(x) is near 0 and both atan2 arguments above vanish. Pitch 90, yaw 30, roll 10
        // reads back as 90, 20, 0: the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.f);
        if (r < 0) r += 360.f;
        // 359.9997 would round to 360 below, outside the promised range.
        if (r >= 359.9995f) r = 0;
        return std::round(r * 1000.f) / 1000.f;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // Up parallel to forward gives a zero cross product, so +z serves as up; if forward lies along
    // z too, +x is taken as right.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Vec3 SafeNormalize(Vec3 v) {
    float l = glm::length(v);
    return l > 1e-6f ? v / l : Vec3(0);
}

Vec2 SafeNormalize(Vec2 v) {
    float l = glm::length(v);
    return l > 1e-6f ? v / l : Vec2(0);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays within 0..1 for x >= 0, so a long step does not blow up.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True once the step has reached or passed the target: going from 0 to 10, an out of 10.3
    // becomes 10 and the velocity 0.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself makes the last step land exactly, with no overshoot.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float AngleBetween(Vec3 a, Vec3 b) {
    float d = glm::length(a) * glm::length(b);
    if (d < 1e-12f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / d, -1.f, 1.f)) * Rad2Deg;
}

} // namespace bm
