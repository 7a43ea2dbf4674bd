#pragma once
// Paper confetti over the screens: a canvas of its own whose pieces, from
// each enabling, burst up and out of one screen point, tumble, fall and fade
// by the end of the life. It is a pooled effect: the spawner hands it out,
// its particle destroyer takes it back, and nothing of it is made per burst.
#include "engine/core/Clock.h"
#include "engine/scene/Component.h"

#include <vector>

namespace bm {

class Confetti : public Component {
public:
    Ref<Object> piece; // authored: one piece, copied to make the rest
    int count = 40;
    std::vector<Color> colors; // handed round the pieces in turn
    float life = 1.6f;         // seconds
    float speed = 1500;        // canvas units a second at the burst, at most
    float spread = 55;         // degrees either side of straight up
    float gravity = 3000;      // canvas units a second, each second
    float drag = 1.2f;         // share of the speed lost each second
    float spin = 540;          // degrees a second, at most

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    /// Starts the burst again from a point of the screen, in pixels from the
    /// bottom left.
    void BurstFrom(Vec2 screenPixels);
    /// How much of a piece still shows at a moment of the life: 1 until the
    /// last third, then fading to nothing at the end.
    float OpacityAt(float t) const;
    size_t PieceCount() const { return pieces.size(); }

    static void Describe(Fields<Confetti>& f) {
        f.Inherit<Component>();
        f("piece", &Confetti::piece)("count", &Confetti::count)("colors", &Confetti::colors);
        f("life", &Confetti::life)("speed", &Confetti::speed)("spread", &Confetti::spread);
        f("gravity", &Confetti::gravity)("drag", &Confetti::drag)("spin", &Confetti::spin);
    }

private:
    struct Bit {
        Ref<Object> object;
        Vec2 at{0}, velocity{0};
        float turn = 0, turnSpeed = 0, flutter = 0;
        Color color;
    };
    void Launch(Vec2 origin);
    void Apply();
    std::vector<Bit> pieces;
    float age = 0;
    // Its own draws: a shower must not move the game's shared sequence, which
    // decides the prize and everything after it.
    Random scatter{0xC0FFEE};
};

} // namespace bm
