/*
 * Turns cosmetic ids into what a model shows, with Cosmetics supplying the atlas cells, costumes
 * and colours. Faces and hair change by setting a renderer's atlas cell, while a costume swaps
 * whole head and body objects under the model. The preview ring keeps its renderers between calls
 * and redraws from its radius, once at start or on every update.
 */
#include "arena/avatar/Looks.h"

#include "arena/Global.h"
#include "arena/avatar/Player.h"
#include "arena/catalogues/Cosmetics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"

namespace bm {

namespace {
// Only the first match is replaced, and an id without `from` comes back unchanged.
std::string Replace(std::string id, const std::string& from, const std::string& to) {
    auto at = id.find(from);
    if (at != std::string::npos) id.replace(at, from.size(), to);
    return id;
}
} // namespace

void PlayerFaceUpdater::Awake() { FindFace(); }

MeshRenderer* PlayerFaceUpdater::FindFace() {
    Object* skin = GetObject().FindChild(Global::BodyObjectName);
    meshRenderer = Ref<MeshRenderer>(skin ? skin->Get<MeshRenderer>() : nullptr);
    return meshRenderer.Get();
}

void PlayerFaceUpdater::UpdateFace(const std::string& id) {
    // Looked up afresh: a redressed model may have a new face since.
    MeshRenderer* renderer = FindFace();
    if (!renderer) return;
    renderer->atlasCell = Cosmetics::GetFaceIndex(id);
}

void SetHairColour(Object& hair, int index) {
    for (MeshRenderer* r : hair.GetAllInChildren<MeshRenderer>(true)) r->atlasCell = index;
}

void PlayerMeshUpdater::UpdateMesh(const std::string& id) {
    // The old parts go first and their refs are cleared, so a part that fails to load leaves an
    // empty ref and not a second costume on the model.
    for (Ref<Object>* part : {&head, &body}) {
        if (Object* o = part->Get()) Object::Destroy(*o);
        part->Reset();
    }
    std::string costume = Cosmetics::CostumeOrDefault(id);
    Object* h = Resources::Instantiate(
        Global::PathHairPlayerMesh + Replace(costume, Global::PrefixCosmetic, Global::PrefixHead), &GetObject());
    Object* b = Resources::Instantiate(
        Global::PathClothePlayerMesh + Replace(costume, Global::PrefixCosmetic, Global::PrefixBody), &GetObject());
    for (Object* o : {h, b}) {
        if (!o) continue;
        o->GetTransform().SetLocalPosition(Vec3(0));
        o->GetTransform().SetLocalScale(Vec3(1));
        // Children do not take the parent's layer by themselves, so the new parts are put on it
        // down to their last child.
        o->SetLayerRecursively(GetObject().Layer());
    }
    head = Ref<Object>(h);
    body = Ref<Object>(b);
}

void PlayerRadiusDrawer::Find() {
    if (!lineRenderer) lineRenderer = Ref<LineRenderer>(GetObject().Get<LineRenderer>());
    if (!radiusSpriteRenderer)
        radiusSpriteRenderer = Ref<SpriteRenderer>(GetObject().GetInChildren<SpriteRenderer>(true));
}

void PlayerRadiusDrawer::Draw() {
    if (LineRenderer* line = lineRenderer.Get())
        line->SetPositions(RingOutline(GetTransform().Position() + offset, radius));
    if (SpriteRenderer* sprite = radiusSpriteRenderer.Get())
        sprite->GetTransform().SetLocalScale(Vec3(1) * radius * radiusToSpriteRatio);
}

void PlayerRadiusDrawer::Start() {
    Find();
    Draw();
}

void PlayerRadiusDrawer::Update() {
    if (updateRadius) Draw();
}

void PlayerRadiusDrawer::UpdateColor(const std::string& id) {
    // Colours may be set before Start has run, so the renderers are looked up here too; refs
    // already filled are kept.
    Find();
    if (LineRenderer* line = lineRenderer.Get()) {
        line->startColor = line->endColor = Cosmetics::GetCircleColor(id);
        line->width = width;
    }
    if (SpriteRenderer* sprite = radiusSpriteRenderer.Get()) sprite->color = Cosmetics::GetCircleOpacityColor(id);
}

Color NameOutline(Color fill) {
    static constexpr Color Ink{0x22 / 255.f, 0x30 / 255.f, 0x5A / 255.f};
    static constexpr Color Cream{0xFF / 255.f, 0xF7 / 255.f, 0xE8 / 255.f};
    // Brightness as the eye weighs it; the ink itself sits near 0.19, and a
    // fill needs to stand well clear of it to read against an ink edge.
    float luma = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    // Pure red weighs 0.299 and gets the cream edge; pure green weighs 0.587 and gets ink.
    return luma < 0.35f ? Cream : Ink;
}

} // namespace bm
