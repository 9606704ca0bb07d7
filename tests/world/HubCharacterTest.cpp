/*
 * Checks the two characters a hub spawns on its outer tiles: which tile they stand on, how large
 * they are, and which states they pass through as the hub shows and hides. SetUp only describes a
 * small world and its layout. Spawn asks the LevelManager for that world, the manager's hook hands
 * over to the factory, and the factory's hook adds the characters to the built hub. ShowSpawned
 * then prepares the characters, shows the hub and runs three seconds of frames. Tests that depend
 * on saved progress write it before they spawn.
 */
#include "content/characters/CharacterAnimations.h"
#include "engine/anim/Animator.h"
#include "progression/hubs/HubBuilder.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/LevelHubFactory.h"
#include "progression/hubs/LevelTile.h"
#include "progression/hubs/TransferTile.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterCast.h"
#include "world/characters/HubCharacters.h"
#include "progression/hubs/HubFixture.h"

namespace tuko::testing {
namespace {

// The real Tuko and Ruvo on a hub of entry - 101 - 102 - exit, spawned the way the game does.
class HubCharacterTest : public HubScene {
protected:
    void SetUp() override
    {
        HubScene::SetUp();
        catalogue.tutorialLevel = Level(1);
        world = &catalogue.AddWorld(7, "Meadow Isle");
        world->Levels = {Level(101), Level(102)};
        layout.entry = HexCoordinates(0, 0);
        layout.exit = HexCoordinates(3, 0);
        // These entries point into world->Levels, so both records must be there first, and the
        // list must not be refilled or grown afterwards or the pointers could dangle.
        layout.levels = {{&world->Levels[0], HexCoordinates(1, 0)}, {&world->Levels[1], HexCoordinates(2, 0)}};
        // Paths name a level by its index in layout.levels, so 0 is 101 and 1 is 102.
        layout.paths = {{LevelHubLayout::EntryEnd, 0}, {0, 1}, {1, LevelHubLayout::ExitEnd}};
        factory.AddWorld(world->Id, layout, nullptr, "EndOfWorld1");
        factory.onBuilt = [this](LevelHub& hub) { AddHubCharacters(hub, cast); };
    }

    LevelHub& Spawn()
    {
        // The manager is made on the first call and kept, so a test that spawns twice goes through
        // the same manager and the same holder.
        if (!levels) {
            levels = &scene.CreateNode("Level Manager").AddWith<LevelManager>(
                [this](LevelManager& m) {
                    m.worldHolder = &holder;
                    m.onSpawnHub = [this, &m](WorldInstance& w) { factory.Spawn(w, m.worldHolder); };
                },
                catalogue);
        }
        levels->SpawnWorld(*world);
        return *levels->CurrentHub();
    }
    LevelHub& ShowSpawned()
    {
        LevelHub& hub = Spawn();
        hub.PrepareCharacters();
        hub.Show(0);
        Run(3.0f);
        return hub;
    }
    // The downcast is unchecked. It relies on the hub's characters having come from
    // AddHubCharacters.
    static Character& Real(HubCharacter* character) { return static_cast<LevelSelectCharacter*>(character)->GetCharacter(); }
    static bool Animating(const Character& character) { return character.GetAnimator()->IsActiveAndEnabled(); }

    // Static: the graphs outlive the base fixture's scene and its animators.
    static inline const content::CharacterAnimations animations;
    CharacterCast cast{scene, animations};
    LevelHubFactory factory{art};
    engine::Node& holder = scene.CreateNode("World Holder");
    WorldRecord* world = nullptr;
    LevelHubLayout layout;
    LevelManager* levels = nullptr;
};

TEST_F(HubCharacterTest, TheHubsOwnTukoAndRuvoAppearOnTheirTilesAndJumpOffAsItLeaves)
{
    // With the tutorial still open both characters would stay hidden, so it is completed before
    // the spawn.
    CompleteHubTutorial();
    LevelHub& hub = ShowSpawned();
    Character& tuko = Real(hub.tuko);
    Character& ruvo = Real(hub.ruvo);
    EXPECT_EQ(tuko.GetNode().Name(), "TukoLevelSelect");
    EXPECT_EQ(ruvo.GetNode().Name(), "RuvoLevelSelect");
    for (Character* character : {&tuko, &ruvo}) {
        EXPECT_EQ(character->State(), TransitionState::ShowFinish);
        EXPECT_TRUE(Animating(*character));
        EXPECT_EQ(character->GetAnimator()->CurrentStateName(), "Idle") << "Appear has played and settled";
    }
    EXPECT_EQ(tuko.GetNode().Parent(), &hub.enterTile->GetNode());
    EXPECT_EQ(ruvo.GetNode().Parent(), &hub.exitTile->GetNode());
    EXPECT_NEAR(glm::distance(tuko.GetNode().Position(), hub.enterTile->GetNode().Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(ruvo.GetNode().Position(), hub.exitTile->GetNode().Position()), 0.0f, 1e-4f);
    // A real rig stands a little taller than a tile is wide, however small the tile was when he
    // was put on it.
    const float tileWidth = 2.0f * art.tileRadius * hub.exitTile->GetNode().LossyScale().x;
    EXPECT_NEAR(tuko.GetNode().LossyScale().x, ruvo.GetNode().LossyScale().x, 1e-5f);
    // A loose band on the size: with a tile width of 1, the scale must lie between 0.25 and 0.75.
    EXPECT_GT(tuko.GetNode().LossyScale().x * 2.0f, tileWidth * 0.5f);
    EXPECT_LT(tuko.GetNode().LossyScale().x * 2.0f, tileWidth * 1.5f);

    hub.Hide(0);
    Run(3.0f);
    for (Character* character : {&tuko, &ruvo}) {
        EXPECT_EQ(character->State(), TransitionState::HideFinish);
        EXPECT_FALSE(Animating(*character)) << "a hidden character costs nothing";
    }
}

TEST_F(HubCharacterTest, AFinishedWorldHasTukoCelebratingOnTheExitAndNoRuvo)
{
    CompleteHubTutorial();
    // "7" is the id SetUp gave the world, written as text. It has to be stored before the hub is
    // spawned.
    GameConfig::SetString(LevelManager::CollectedWorldItemKey, "7");
    LevelHub& hub = ShowSpawned();
    Character& tuko = Real(hub.tuko);
    EXPECT_EQ(tuko.GetNode().Parent(), &hub.exitTile->GetNode());
    EXPECT_TRUE(tuko.GetBool("Celebrate"));
    Run(1.0f);
    EXPECT_EQ(tuko.GetAnimator()->CurrentStateName(), "Celebrate");
    // Ruvo still exists on a finished world and can be asked for his state; he is merely hidden.
    EXPECT_EQ(Real(hub.ruvo).State(), TransitionState::HideFinish);
}

TEST_F(HubCharacterTest, DuringTheHubTutorialNeitherShowsUntilAsked)
{
    // CompleteHubTutorial is left out on purpose: the hub itself is shown, yet both characters
    // stay hidden.
    LevelHub& hub = ShowSpawned();
    EXPECT_EQ(Real(hub.tuko).State(), TransitionState::HideFinish);
    EXPECT_EQ(Real(hub.ruvo).State(), TransitionState::HideFinish);
    hub.ShowRuvo();
    Run(1.0f);
    EXPECT_EQ(Real(hub.ruvo).State(), TransitionState::ShowFinish);
}

TEST_F(HubCharacterTest, EverySpawnBringsItsOwnPairAndTakesThemAwayWithTheHub)
{
    CompleteHubTutorial();
    ShowSpawned().Hide(0);
    Run(2.0f);
    LevelHub& second = ShowSpawned();
    Run(0.1f);
    EXPECT_EQ(holder.ChildCount(), 1u);
    // Two characters are one pair. A pair left over from the first hub would make it four.
    EXPECT_EQ(holder.GetAllInChildren<Character>(true).size(), 2u);
    EXPECT_EQ(Real(second.tuko).State(), TransitionState::ShowFinish);
}

}  // namespace
}  // namespace tuko::testing
