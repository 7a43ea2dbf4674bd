/*
 * Installs the tween hook up front, before any tween is made.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/tween/Tween.h"

namespace bm {
void RegisterTweenTypes() { Tweens::Install(); }
} // namespace bm
