#pragma once
// Registration of the looks screens, the shop and the avatar preview.
namespace bm {

void RegisterLooksTypes();

} // namespace bm
