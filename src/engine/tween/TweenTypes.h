#pragma once
// The tween layer's registration: installs the tween system's Update hook.
namespace bm {
void RegisterTweenTypes();
}
