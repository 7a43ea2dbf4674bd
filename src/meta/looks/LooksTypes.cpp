/*
 * Names the preview layer and registers the component types under the strings by which the type
 * registry knows them.
 */
#include "meta/looks/LooksTypes.h"

#include "engine/core/Types.h"
#include "engine/scene/Object.h"
#include "meta/looks/CosmeticsController.h"
#include "meta/looks/ShopController.h"
#include "meta/looks/SkinsController.h"
#include "meta/preview/AvatarView.h"

namespace bm {

void RegisterLooksTypes() {
    Layers::SetName(AvatarView::Layer, "Preview");
    // The strings are independent of the C++ names: renaming a class leaves them valid, while
    // changing one breaks lookups by it.
    TypeRegistry::Get()
        .Add<AvatarView>("Meta.AvatarView")
        .Add<CosmeticsController>("Meta.CosmeticsController")
        .Add<ShopController>("Meta.ShopController")
        .Add<SkinsItemUI>("Meta.SkinsItemUI")
        .Add<SkinsController>("Meta.SkinsController");
}

} // namespace bm
