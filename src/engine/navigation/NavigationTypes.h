#pragma once
// The navigation layer's registration.
namespace bm {
void RegisterNavigationTypes();
}
