#pragma once

// What the tests of whole boards share: presses in pairs, a record of what the board tells the
// outside world, and boards of exactly the cells a test needs.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/GameTileVariant.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "puzzle/Tile.h"

namespace tuko::test {

inline bool Selectable(const Tile& t) { return t.IsSelectable(); }
inline bool EndPiece(const Tile& t) { return t.GoalValue != 0; }
inline bool Locked(const Tile& t) { return t.IsLocked; }

// Everything the board tells the outside world, in order.
struct Recorder {
    std::vector<std::string> events;
    std::vector<std::string> sounds;
    std::vector<engine::Subscription> subscriptions;

    void Attach(GameInterface& board)
    {
        subscriptions.push_back(board.TilePressed.Subscribe([this](GameTile* t, bool ok) { events.push_back(std::string(ok ? "pressed " : "refused ") + Name(t)); }));
        subscriptions.push_back(board.TileSelected.Subscribe([this](GameTile* t) { events.push_back("selected " + Name(t)); }));
        subscriptions.push_back(board.TileDeselected.Subscribe([this](GameTile* t) { events.push_back("deselected " + Name(t)); }));
        subscriptions.push_back(board.TilesSwapping.Subscribe([this](GameTile* a, GameTile* b) { events.push_back("swapping " + Name(a) + " " + Name(b)); }));
        subscriptions.push_back(board.Finished.Subscribe([this] { events.push_back("finished"); }));
        subscriptions.push_back(board.SoundRequested.Subscribe([this](std::string_view id) { sounds.emplace_back(id); }));
    }
    // Tiles named by the test, else by the cell they showed when first named.
    std::string Name(const GameTile* t)
    {
        if (!t) {
            return "none";
        }
        auto [it, added] = labels.try_emplace(t, t->GetTile()->Coordinates.ToString());
        return it->second;
    }
    std::map<const GameTile*, std::string> labels;
};

// Whether a model's whole-waterway effect is playing, whichever kind it has.
inline bool EffectsOn(const GameTileVariant& model)
{
    switch (model.effectType) {
    case GameTileVariant::EffectType::ColorPulse: return model.pulseRenderer && model.pulseRenderer->SharedMaterial() == model.pulseMaterial;
    case GameTileVariant::EffectType::Particles: return model.ps && model.ps->IsPlaying();
    case GameTileVariant::EffectType::Animation: {
        return model.anim && model.anim->IsPlaying();
    }
    case GameTileVariant::EffectType::None: return true;
    }
    return false;
}

class BoardFlow : public BoardFixture {
protected:
    void PressPair(GameTile* one, GameTile* two)
    {
        ASSERT_EQ(Press(one), one);
        Settle();
        ASSERT_EQ(Press(two), two);
        Settle();
    }
    // Shows a hint and swaps the pair it names; returns the first hinted tile.
    GameTile* SwapHinted(bool firstThenSecond = true)
    {
        Board().ShowHint();
        GameTile* first = Board().FirstHintedTile();
        GameTile* second = Board().SecondHintedTile();
        EXPECT_NE(first, nullptr);
        EXPECT_NE(second, nullptr);
        if (!first || !second) {
            return nullptr;
        }
        if (firstThenSecond) {
            PressPair(first, second);
        } else {
            PressPair(second, first);
        }
        return first;
    }
};

// A board of exactly the given cells (columns of three, one waterway across when it fits).
inline LevelParameters TinyLevel(const std::string& layout, std::int32_t width, std::int32_t height, std::int32_t paths)
{
    LevelParameters p;
    p.LevelId = 9000 + static_cast<std::int32_t>(layout.size());
    p.Seed = "tiny-" + layout;
    p.Width = width;
    p.Height = height;
    p.PathCount = paths;
    p.Layout = layout;
    return p;
}

}  // namespace tuko::test
