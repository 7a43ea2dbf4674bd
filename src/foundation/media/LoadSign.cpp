/*
 * Counts a cooldown down by game time and, once it has run out, lights the next image or clears
 * the row.
 */
#include "foundation/media/LoadSign.h"

#include "engine/scene/Time.h"

namespace bm {

void LoadSign::Start() {
    DeactiveAllSignes();
    currentTime = cooldown;
}

void LoadSign::DeactiveAllSignes() {
    currentSign = 0;
    for (auto& s : signes)
        if (Image* i = s.Get()) i->sprite = deactiveSingSprite;
}

void LoadSign::Update() {
    if (signes.empty() || isDeactived) return;
    if (currentTime > 0) {
        currentTime -= Time::Delta();
        return;
    }
    // The clearing takes a step of its own, so three images make a cycle of four steps.
    if (currentSign >= static_cast<int>(signes.size())) {
        DeactiveAllSignes();
    } else {
        if (Image* i = signes[static_cast<size_t>(currentSign)].Get()) i->sprite = activeSignSprite;
        currentSign++;
    }
    currentTime = cooldown;
}

} // namespace bm
