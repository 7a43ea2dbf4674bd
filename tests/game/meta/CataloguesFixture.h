#pragma once
// The foundation fixture with the game's own assets, types and catalogues
// loaded: a real store, the costumes, faces, circles and the mission set.
#include "../foundation/FoundationFixture.h"
#include "app/GameHost.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/missions/MissionSet.h"
#include "engine/tween/Tween.h"
#include "game/GameAssets.h"

#include <gtest/gtest.h>

namespace bm::test {

class CataloguesFixture : public FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        ASSERT_TRUE(UseGameAssets());
        GameHost::RegisterTypes();
        InitStore();
        Tweens::Install();
        if (!Cosmetics::Initialized()) Cosmetics::Init();
    }
    /// The authored missions, loaded afresh.
    static void LoadMissions() {
        MissionSet::Reset();
        MissionSet::Load();
    }
};

} // namespace bm::test
