/*
 * Checks the world hub by itself, without the select screens: tile states and counts from stored
 * progress, the reaction to taps, and the island models. SetUp prepares a catalogue, layout and
 * settings, and ShowHub turns them into a level manager and a shown hub. Stored progress and
 * settings therefore have to be written before ShowHub. The tests then read the tiles, paths and
 * highlights directly or listen to WorldSelected.
 */
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "progression/hubs/HubBuilder.h"
#include "progression/hubs/HubTilePath.h"
#include "progression/hubs/WorldHub.h"
#include "progression/hubs/WorldTile.h"

#include "HubFixture.h"

namespace tuko::testing {
namespace {

using S = TileState;

// Worlds 1 -> 2 -> 3 on one row, joined in order.
class WorldHubTest : public HubScene {
protected:
    // World 3 gets no levels on purpose, which gives the "0/0" text. The worlds vector and the
    // layout share one order, so tile index i belongs to world id i + 1.
    void SetUp() override
    {
        HubScene::SetUp();
        catalogue.tutorialLevel = Level(1);
        WorldRecord* a = &catalogue.AddWorld(1, "Meadow Isle");
        WorldRecord* b = &catalogue.AddWorld(2, "Reef");
        WorldRecord* c = &catalogue.AddWorld(3, "Hollow");
        a->Levels = {Level(101), Level(102)};
        b->Levels = {Level(201), Level(202), Level(203)};
        a->NextWorld = b;
        b->NextWorld = c;
        worlds = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            // Columns are 0, 2 and 4, which leaves a free cell between neighbours for the path.
            layout.worlds.emplace_back(worlds[static_cast<std::size_t>(i)], HexCoordinates(2 * i, 0));
        }
        layout.paths = {{0, 1}, {1, 2}};
        settings = MakeWorldHubSettings(art);
    }

    // The level manager is started before the hub that shows its progress, and three seconds let
    // the show finish. A second call in one test needs the earlier hub and manager destroyed
    // first.
    WorldHub& ShowHub()
    {
        progress = &StartProgress();
        hub = &BuildWorldHub(scene.CreateNode("World Hub Holder"), layout, art, settings);
        hub->Show(0);
        Run(3.0f);
        return *hub;
    }

    std::vector<const WorldRecord*> worlds;
    WorldHubLayout layout;
    WorldHubSettings settings;
    LevelManager* progress = nullptr;
    WorldHub* hub = nullptr;
};

TEST_F(WorldHubTest, WorldStatesComeFromCollectedItemsAndEveryTileCountsItsLevels)
{
    // The two strings go into storage as they are, with ids parted by semicolons. "101;102;201"
    // counts as 2/2 for world 1 and 1/3 for world 2. firstPath points at the shared pointer held
    // by art, so a row names a material without owning it.
    struct Case {
        const char* name;
        const char* completed;
        const char* collected;
        std::vector<S> states;
        std::vector<std::string> texts;
        const std::shared_ptr<engine::Material>* firstPath;
    };
    // A collected item completes its world and opens the next one. The third row separates this
    // from finished levels: world 1 has 2/2 but stays Unlocked, and world 2 stays Locked.
    const Case cases[] = {
        {"first start", "", "", {S::Unlocked, S::Locked, S::Locked}, {"0/2", "0/3", "0/0"}, &art.pathLockedMaterial},
        {"world 1 collected", "101", "1", {S::Completed, S::Unlocked, S::Locked}, {"1/2", "0/3", "0/0"}, &art.pathUnlockedMaterial},
        {"every level done but the item not collected", "101;102;201", "", {S::Unlocked, S::Locked, S::Locked},
         {"2/2", "1/3", "0/0"}, &art.pathLockedMaterial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row stored, so each row starts from its own two strings alone.
        store.DeleteAll();
        GameConfig::SetString(LevelManager::CompletedLevelIdsKey, c.completed);
        GameConfig::SetString(LevelManager::CollectedWorldItemKey, c.collected);
        ShowHub();
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(hub->WorldTiles()[i]->GetTileState(), c.states[i]) << "world " << i + 1;
            EXPECT_EQ(hub->WorldTiles()[i]->Text(), c.texts[i]) << "world " << i + 1;
        }
        // Path 0 joins worlds 1 and 2 and takes the unlocked material in the row where world 2 is
        // open.
        EXPECT_EQ(hub->paths[0]->Material(), c.firstPath->get());
        // Highlights belong to Unlocked tiles; Completed ones get none. In the second row world 1
        // is completed and world 2 open, so one highlight is expected.
        const std::size_t unlocked = static_cast<std::size_t>(std::count(c.states.begin(), c.states.end(), S::Unlocked));
        EXPECT_EQ(hub->HighlightInstances().size(), unlocked);
        // Both must be gone at once, as the next row builds a new pair in the same scene. The hub
        // and progress pointers are stale until ShowHub sets them again.
        scene.DestroyImmediate(hub->GetNode());
        scene.DestroyImmediate(progress->GetNode());
    }
}

TEST_F(WorldHubTest, ALockedWorldShakesAndRaisesNothingAnOpenOneIsEntered)
{
    // Gives one tile of each state: world 1 completed, world 2 unlocked, world 3 locked.
    GameConfig::SetString(LevelManager::CollectedWorldItemKey, "1");
    ShowHub();
    std::vector<int> entered;
    const auto onWorldSelected = hub->WorldSelected.Subscribe([&](const WorldRecord& world) { entered.push_back(world.Id); });
    engine::Node& locked = hub->WorldTiles()[2]->GetNode();
    const glm::vec3 at = locked.LocalPosition();
    Tap(locked);
    Run(0.1f);
    EXPECT_NE(locked.LocalPosition(), at);
    Tap(hub->WorldTiles()[0]->GetNode());  // completed: entered again
    Tap(hub->WorldTiles()[1]->GetNode());
    hub->WorldTiles()[1]->ProxyPress();
    // The locked tap adds nothing, the completed world adds 1, and world 2 adds 2 twice, once for
    // the tap and once for ProxyPress.
    EXPECT_EQ(entered, (std::vector<int>{1, 2, 2}));

    // Hidden, the hub stops listening and drops its highlights.
    hub->Hide(0);
    Run(3.0f);
    // ProxyPress needs no screen point, so the silence can't come from a tap that missed; the
    // count stays at 3.
    hub->WorldTiles()[1]->ProxyPress();
    EXPECT_EQ(entered.size(), 3u);
    EXPECT_TRUE(hub->HighlightInstances().empty());
}

TEST_F(WorldHubTest, EachWorldIsItsIslandInMiniatureWithItsStateInTheShallowsAndOnItsMiddle)
{
    // Worlds 1 and 2 have their islands, world 3 none: it keeps the plain tile.
    const auto islandOne = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(glm::vec3(2.0f)));
    const auto islandTwo = std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(glm::vec3(2.5f)));
    // Keyed by world id, not by tile index. World 3 has no entry and falls back to art.tileMesh.
    settings.islands = {{1, islandOne}, {2, islandTwo}};
    settings.islandMaterial = art.sceneryMaterial;
    GameConfig::SetString(LevelManager::CollectedWorldItemKey, "1");
    ShowHub();
    // The named child must exist under the tile, since the result of Find is used unchecked. Lock
    // and Flag are looked up on all three tiles, so they are present in every state and only their
    // renderers are switched.
    const auto part = [this](std::size_t tile, const char* name) {
        return hub->WorldTiles()[tile]->GetNode().Find(name)->Get<engine::MeshRenderer>();
    };
    struct Case {
        std::size_t tile;
        const engine::Mesh* body;
        const std::shared_ptr<engine::Material>* marker;
        bool lock, flag;
    };
    const Case cases[] = {
        {0, islandOne.get(), &art.tileCompletedMaterial, false, true},
        {1, islandTwo.get(), &art.tileUnlockedMaterial, false, false},
        {2, art.tileMesh.get(), &art.tileLockedMaterial, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("world " + std::to_string(c.tile + 1));
        // Compares mesh addresses, so the tile must use the very mesh from the settings and not an
        // equal copy.
        EXPECT_EQ(part(c.tile, "Body")->mesh.get(), c.body);
        EXPECT_EQ(part(c.tile, "Marker")->SharedMaterial(), *c.marker);
        EXPECT_EQ(part(c.tile, "Lock")->Enabled(), c.lock);
        EXPECT_EQ(part(c.tile, "Flag")->Enabled(), c.flag);
    }
    EXPECT_EQ(part(0, "Body")->SharedMaterial(), art.sceneryMaterial);
    EXPECT_EQ(part(0, "Marker")->mesh, art.shoalMesh);

    // An island takes taps all the way to its shore, well past a plain tile's edge.
    std::vector<int> entered;
    const auto onWorldSelected = hub->WorldSelected.Subscribe([&](const WorldRecord& world) { entered.push_back(world.Id); });
    // A point at the island's height, 80% of its radius from the centre towards negative z; a
    // radius of 2 would put it 1.6 away. Projecting it through the camera makes the tap test the
    // tile's real touch area.
    const glm::vec3 nearShore = hub->WorldTiles()[1]->GetNode().Position() + glm::vec3(0.0f, art.worldIslandHeight, -art.worldIslandRadius * 0.8f);
    const glm::vec2 point(camera->WorldToScreenPoint(nearShore));
    auto& dispatcher = scene.Service<engine::PointerDispatcher>();
    dispatcher.Process({engine::PointerAction::Press, 0, point, {}});
    dispatcher.Process({engine::PointerAction::Release, 0, point, {}});
    EXPECT_EQ(entered, std::vector<int>{2});
}

}  // namespace
}  // namespace tuko::testing
