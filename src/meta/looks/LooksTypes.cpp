#include "meta/looks/LooksTypes.h"

#include "engine/core/Types.h"
#include "engine/scene/Object.h"
#include "meta/looks/CosmeticsController.h"
#include "meta/looks/ShopController.h"
#include "meta/looks/SkinsController.h"
#include "meta/preview/AvatarPreview.h"

namespace bm {

void RegisterLooksTypes() {
    Layers::SetName(AvatarPreview::Layer, "Preview");
    TypeRegistry::Get()
        .Add<AvatarPreview>("Meta.AvatarPreview")
        .Add<CosmeticsController>("Meta.CosmeticsController")
        .Add<ShopController>("Meta.ShopController")
        .Add<SkinsItemUI>("Meta.SkinsItemUI")
        .Add<SkinsController>("Meta.SkinsController");
}

} // namespace bm
