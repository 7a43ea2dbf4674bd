/*
 * Sends out walkers at random intervals and steers each along a navigation path until it destroys
 * itself. WandererManager counts frame time up to a random delay, picks a marker, places and
 * dresses an instance of the template, then hands it a target through Initialize. From there
 * Wanderer drives its own rigidbody from corner to corner.
 */
#include "arena/props/Wanderers.h"

#include "arena/avatar/Looks.h"
#include "arena/catalogues/Cosmetics.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"

namespace bm {

void Wanderer::Initialize(Vec3 target) {
    path.Clear();
    rb = Ref<Rigidbody>(GetObject().Get<Rigidbody>());
    pathIndex = -1;
    NavMesh::CalculatePath(GetTransform().Position(), target, path);
    // Corner 0 is skipped; a positive index is also what lets Update start steering.
    pathIndex = 1;
}

void Wanderer::Update() {
    if (pathIndex > 0) GoTo(CornerReach);
}

void Wanderer::GoTo(float magnitudeTreshold) {
    const int count = static_cast<int>(path.corners.size());
    // A path with no corner or just one gives nothing to steer to, so the velocity is left alone.
    if (count == 0 || pathIndex >= count) return;
    Vec3 here = GetTransform().Position();
    Vec3 to = path.corners[pathIndex] - here;
    if (glm::dot(to, to) < magnitudeTreshold * magnitudeTreshold) {
        if (++pathIndex >= count) {
            // Index 0 keeps Update idle should it run again before the object is gone.
            pathIndex = 0;
            Object::Destroy(GetObject());
            return;
        }
        to = path.corners[pathIndex] - here;
    }
    if (Rigidbody* body = rb.Get()) body->SetVelocity(SafeNormalize(to) * Speed);
}

Vec3 WandererManager::WalkDirection(float markerYaw) { return markerYaw == 180.f ? Vec3(0, 0, -1) : Vec3(0, 0, 1); }

void WandererManager::Start() {
    // Takes a single draw from the shared source; the later draws come from this one.
    random.Seed(Random::Shared().Next());
    allCosmetics = Cosmetics::GetAllCosmetics();
    allFaces = Cosmetics::GetAllFaces();
    delaySpawn = random.Range(minDelaySpawn, maxDelaySpawn);
}

void WandererManager::Update() {
    if (counterSpawn > delaySpawn) {
        counterSpawn = 0;
        delaySpawn = random.Range(minDelaySpawn, maxDelaySpawn);
        SpawnWanderer();
    } else {
        counterSpawn += Time::Delta();
    }
}

Object* WandererManager::SpawnWanderer() {
    if (spawners.empty()) return nullptr;
    Object* marker = spawners[random.Range(0, static_cast<int>(spawners.size()))].Get();
    if (!marker) return nullptr;
    Vec3 start = marker->GetTransform().Position() +
                 Vec3(0, 0, 1) * random.Range(minOffsetSpawnPosition, maxOffsetSpawnPosition);
    // A marker at z 10 with an offset of 0.5 starts the walk at 10.5; yaw 180 ends it at -31, any
    // other yaw at 52.
    Vec3 target = start + WalkDirection(ToEulerDegrees(marker->GetTransform().LocalRotation()).y) * WalkLength;

    Object* walker = Resources::Instantiate(wanderer, nullptr, GetObject().GetScene());
    if (!walker) return nullptr;
    walker->SetActive(true);
    walker->GetTransform().SetPosition(start);
    if (walker->ChildCount() > 0) walker->Child(0).GetTransform().SetRotation(marker->GetTransform().Rotation());

    // Draws from the first five cosmetics at most: with 3 loaded the bound is 3, with 20 it is 5.
    if (!allCosmetics.empty())
        if (auto* mesh = walker->GetInChildren<PlayerMeshUpdater>(true))
            mesh->UpdateMesh(allCosmetics[random.Range(0, std::min<int>(5, allCosmetics.size()))]->id);
    if (!allFaces.empty())
        if (auto* face = walker->GetInChildren<PlayerFaceUpdater>(true))
            face->UpdateFace(allFaces[random.Range(0, static_cast<int>(allFaces.size()))]->id);

    // Upright whatever the marker leans: each body keeps only its pitch.
    if (walker->ChildCount() > 0) {
        Object& holder = walker->Child(0);
        for (size_t i = 0; i < holder.ChildCount(); i++) {
            Transform& t = holder.Child(i).GetTransform();
            t.SetLocalRotation(EulerDegrees(Vec3(ToEulerDegrees(t.Rotation()).x, 0, 0)));
        }
    }
    // Must follow SetPosition, since Initialize plans the path from where the walker stands.
    if (auto* w = walker->Get<Wanderer>()) w->Initialize(target);
    if (Object* container = wandererContainer.Get()) walker->SetParent(container, true);
    return walker;
}

} // namespace bm
