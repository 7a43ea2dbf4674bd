/*
 * Simulates a shower of paper pieces that is built once and relaunched many times. Awake fills the
 * list of pieces, Launch gives each a fresh random start, and Update moves them before Apply
 * writes position, rotation, scale and colour to their objects. One age serves all the pieces, so
 * they fade together.
 */
#include "arena/props/Confetti.h"

#include "engine/core/Clock.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"

#include <algorithm>
#include <cmath>

namespace bm {

void Confetti::Awake() {
    pieces.clear();
    Object* proto = piece.Get();
    if (!proto) return;
    // A count of 0 still gives one piece, and 500 gives 200.
    int n = std::clamp(count, 1, 200);
    pieces.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        // The authored piece serves as the first one, so n pieces need n - 1 copies.
        Object& o = i == 0 ? *proto : Object::Instantiate(*proto, &GetObject());
        Bit bit;
        bit.object = Ref<Object>(&o);
        if (Graphic* g = o.Get<Graphic>()) bit.color = colors.empty() ? g->color : colors[i % colors.size()];
        pieces.push_back(bit);
    }
}

void Confetti::OnEnable() { Launch(Vec2(0)); }

void Confetti::BurstFrom(Vec2 screenPixels) {
    Vec2 origin(0);
    // Turns pixels into canvas units measured from the centre: with the centre at (540, 960) and a
    // scale of 2, the point (740, 960) becomes (100, 0). Without a usable canvas the burst starts
    // at zero.
    if (Canvas* canvas = GetObject().Get<Canvas>(); canvas && canvas->ScaleFactor() > 0) {
        canvas->Apply();
        origin = (screenPixels - canvas->PixelRect().Center()) / canvas->ScaleFactor();
    }
    Launch(origin);
}

void Confetti::Launch(Vec2 origin) {
    age = 0;
    Random& random = scatter;
    for (Bit& bit : pieces) {
        // The angle is measured from straight up, hence sine for x and cosine for y: 0 degrees
        // gives (0, 1).
        float a = glm::radians(random.Range(-spread, spread));
        float v = speed * random.Range(0.6f, 1.f);
        bit.at = origin;
        bit.velocity = Vec2(std::sin(a), std::cos(a)) * v;
        bit.turn = random.Range(0.f, 360.f);
        bit.turnSpeed = random.Range(-spin, spin);
        bit.flutter = random.Range(0.f, 6.28f);
    }
    Apply();
}

float Confetti::OpacityAt(float t) const {
    if (t >= life) return 0;
    // With a life of 1.6 the fade starts at about 1.07, and at 1.33 half the opacity is left.
    float fadeFrom = life * 2 / 3;
    return t <= fadeFrom ? 1.f : 1 - (t - fadeFrom) / (life - fadeFrom);
}

void Confetti::Update() {
    float dt = Time::Delta();
    age += dt;
    // Held at zero because a long frame would otherwise turn the velocity round: drag 1.2 over one
    // second gives -0.2.
    float keep = std::max(0.f, 1 - drag * dt);
    for (Bit& bit : pieces) {
        bit.velocity *= keep;
        bit.velocity.y -= gravity * dt;
        bit.at += bit.velocity * dt;
        bit.turn += bit.turnSpeed * dt;
    }
    Apply();
}

void Confetti::Apply() {
    float alpha = OpacityAt(age);
    for (Bit& bit : pieces) {
        Object* o = bit.object.Get();
        if (!o) continue;
        if (auto* rect = o->Get<RectTransform>()) rect->anchoredPosition = bit.at;
        // A paper bit turns in the plane and flips about its long side, so
        // it narrows and widens as it falls.
        float flip = std::abs(std::cos(bit.flutter + age * 9));
        o->GetTransform().SetLocalRotation(EulerDegrees({0, 0, bit.turn}));
        o->GetTransform().SetLocalScale(Vec3(1, 0.25f + 0.75f * flip, 1));
        if (Graphic* g = o->Get<Graphic>()) {
            g->color = bit.color;
            // Fades from the stored colour, not the graphic's current one, so the alpha does not
            // shrink cumulatively from frame to frame.
            g->color.a = bit.color.a * alpha;
        }
    }
}

} // namespace bm
