#include <benchmark/benchmark.h>

#include <memory>

#include "content/characters/CharacterAnimations.h"
#include "content/data/CatalogueLoader.h"
#include "engine/core/FrameLoop.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "progression/CatalogueWorlds.h"
#include "progression/LevelManager.h"
#include "progression/hubs/CatalogueHubs.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/LevelHubFactory.h"
#include "world/characters/CharacterCast.h"
#include "world/characters/HubCharacters.h"

namespace {

using namespace tuko;

// The authored catalogue with its hubs, a level manager that builds them, and some progress.
struct HubWorld {
    // With characters, every hub gets its own Tuko and Ruvo as in the game.
    explicit HubWorld(bool characters = false)
    {
        GameConfig::Use(store);
        GameConfig::SetString(LevelManager::CompletedLevelIdsKey, "101;102;103;104");
        GameConfig::SetBool(GameDataIds::HasCompletedLevelHubTutorial, true);
        loaded = LoadCatalogue(DefaultDataDirectory());
        records = MakeWorldCatalogue(*loaded.catalogue);
        art = HubArt::Plain(scene.CreateNode("Hub Art"));
        factory = std::make_unique<LevelHubFactory>(art);
        for (const WorldData& world : loaded.catalogue->worlds) {
            factory->AddWorld(world.id, HubLayoutOf(world), nullptr, world.story);
        }
        if (characters) {
            cast = std::make_unique<CharacterCast>(scene, animations);
            factory->onBuilt = [this](LevelHub& hub) { AddHubCharacters(hub, *cast); };
        }
        holder = &scene.CreateNode("World Holder");
        levels = &scene.CreateNode("Level Manager").AddWith<LevelManager>(
            [this](LevelManager& m) {
                m.worldHolder = holder;
                m.onSpawnHub = [this, &m](WorldInstance& w) { factory->Spawn(w, m.worldHolder); };
            },
            *records);
    }
    ~HubWorld() { GameConfig::UseInMemory(); }

    engine::PreferenceStore store;
    content::CharacterAnimations animations;  // outlives the scene's animators
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    CatalogueLoadResult loaded;
    std::unique_ptr<WorldCatalogue> records;
    HubArt art;
    std::unique_ptr<LevelHubFactory> factory;
    std::unique_ptr<CharacterCast> cast;
    engine::Node* holder = nullptr;
    LevelManager* levels = nullptr;
};

// What the level select screen pays to put a world's hub up: a fresh hub spawned from the
// catalogue, its tiles' states, characters and highlights prepared and the show started, and the
// show's first frame. The animation's own 1-2 s are not counted.
void BM_Hub_SpawnAndShowLevelHub(benchmark::State& state)
{
    HubWorld w(state.range(0) != 0);
    const WorldRecord& meadow = *w.records->Worlds().front();
    for (auto _ : state) {
        w.levels->SpawnWorld(meadow);
        LevelHub& hub = *w.levels->CurrentHub();
        hub.PrepareCharacters();
        hub.Show(0);
        w.loop.Step(1.0f / 60.0f);
        state.PauseTiming();
        hub.FinishTransition();
        w.loop.Step(1.0f / 60.0f);  // the replaced hub goes at the end of a frame
        state.ResumeTiming();
    }
}
// Without (0) and with (1) the hub's own Tuko and Ruvo.
BENCHMARK(BM_Hub_SpawnAndShowLevelHub)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame while the hub's tiles rise in, the cost the scroller and the show add to a frame.
void BM_Hub_ShowFrame(benchmark::State& state)
{
    HubWorld w;
    LevelHub& hub = *w.levels->CurrentHub();
    hub.PrepareCharacters();
    hub.Show(0);
    for (auto _ : state) {
        w.loop.Step(1.0f / 60.0f);
        if (hub.State() == TransitionState::ShowFinish || hub.State() == TransitionState::HideFinish) {
            state.PauseTiming();
            hub.State() == TransitionState::ShowFinish ? hub.Hide(0) : hub.Show(0);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Hub_ShowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
