#pragma once
// The rule of the game: what a leader's detector may take. A free follower
// joins any leader; a led follower changes sides only to a strictly higher
// level (in Stay, to anyone); a leader that loses its last follower to a theft
// is eliminated. The pass is written once over a model, so the match runs it
// on avatars and followers and the tests on plain records.
#include "arena/Difficulty.h"

namespace bm {

enum class CaptureCase { Ignore, TakeFree, Steal };

/// Which pooled effect marks a capture: the human's gain, or a bot taking
/// one of the human's followers.
enum class CaptureEffect { None, Heart, BrokenHeart };

/// The eligibility test for one hit. ownerLevel matters only with an owner.
inline CaptureCase JudgeCapture(bool hasOwner, bool ownerIsTaker, int ownerLevel, int takerLevel, GameMode mode) {
    if (!hasOwner) return CaptureCase::TakeFree;
    if (mode != GameMode::Stay && ownerLevel >= takerLevel) return CaptureCase::Ignore;
    if (ownerIsTaker) return CaptureCase::Ignore;
    return CaptureCase::Steal;
}

inline CaptureEffect EffectOf(bool takerIsHuman, bool ownerIsHuman) {
    if (takerIsHuman) return CaptureEffect::Heart;
    if (ownerIsHuman) return CaptureEffect::BrokenHeart;
    return CaptureEffect::None;
}

/// One frame of the capture pass. The model names detectors, leaders and
/// followers by handles (L and F below compare equal for the same thing, and
/// a default-made one is "none") and carries out the effects:
///   Detectors() -> range of detector handles, in the group's order
///   DetectorLive(d), DetectionEnabled(d), LeaderOfDetector(d) -> L
///   Hits(d) -> number of valid slots; SlotLive(d, j); FollowerAt(d, j) -> F or none
///   LeaderOf(f) -> L or none; Level(l); CrowdLevel(f): the level of f's leader
///   Count(l); IsHuman(l); IsActive(l)
///   Effect(f, CaptureEffect); Add(l, f); Remove(l, f)
///   Eliminate(taker, victim): killedBy, the death effects, the victim's exit, the kill count
///   ReportTheft(), ReportKill(taker, victim), ReportGain(), Tap(): the human's reports
///   Launch(f, l): the follower set moving towards its new leader, solid and non-kinematic
///   SetLeader(f, l)
template <typename Model>
void RunCapturePass(Model& m, GameMode mode) {
    for (auto d : m.Detectors()) {
        if (!m.DetectorLive(d)) continue;
        // A detector that is switched off keeps its last results; walking them
        // would let captures and eliminations go on after the match ended.
        if (!m.DetectionEnabled(d)) continue;
        auto taker = m.LeaderOfDetector(d);
        // An avatar eliminated earlier in this same pass is out of play.
        if (!taker || !m.IsActive(taker)) continue;
        const int hits = m.Hits(d);
        for (int j = 0; j < hits; j++) {
            if (!m.SlotLive(d, j)) break;
            auto f = m.FollowerAt(d, j);
            if (!f) continue;
            auto owner = m.LeaderOf(f);
            const bool hasOwner = static_cast<bool>(owner);
            const CaptureCase c = JudgeCapture(hasOwner, hasOwner && owner == taker, hasOwner ? m.CrowdLevel(f) : 0,
                                               m.Level(taker), mode);
            if (c == CaptureCase::Ignore) continue;
            const bool human = m.IsHuman(taker);
            m.Effect(f, EffectOf(human, hasOwner && m.IsHuman(owner)));
            m.Add(taker, f);
            if (c == CaptureCase::Steal) {
                if (human) m.ReportTheft();
                m.Remove(owner, f);
                if (m.IsActive(owner) && m.Count(owner) <= 0) {
                    m.Eliminate(taker, owner);
                    if (human && mode == GameMode::Classic) m.ReportKill(taker, owner);
                }
            }
            m.Launch(f, taker);
            m.SetLeader(f, taker);
            if (human) {
                m.ReportGain();
                m.Tap();
            }
        }
    }
}

} // namespace bm
