#pragma once

#include <array>
#include <memory>

#include "progression/hubs/HubTile.h"

namespace tuko {

struct LevelData;
namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

// A level on its world's hub: a marker coloured by the state, six difficulty marks, and, so
// the state reads without colour too, a lock while locked and a flag once completed.
class LevelTile : public HubTile {
public:
    static constexpr int DifficultyMarkCount = 6;

    using HubTile::HubTile;

    engine::MeshRenderer* marker = nullptr;
    std::array<engine::MeshRenderer*, DifficultyMarkCount> difficultyIndicators{};
    engine::MeshRenderer* lockIcon = nullptr;       // optional
    engine::MeshRenderer* completedFlag = nullptr;  // optional
    const tuko::LevelData* levelData = nullptr;

    const tuko::LevelData* LevelData() const { return levelData; }
    HubTileType Type() const override { return HubTileType::Level; }

    // The marker's look; a completed tile's marks all take the completed look, the others keep
    // their own colours.
    void SetMaterial(const std::shared_ptr<engine::Material>& markerMaterial,
                     const std::shared_ptr<engine::Material>& difficultyCompletedMaterial);
    void OnPointerClick(const engine::PointerData& data) override;

    // Which marks light up for a tile in this state: none while locked, else marks 0..rating.
    static bool MarkLit(TileState state, int difficultyRating, int mark);

protected:
    void OnCreate() override;
    void OnShowStarted() override;
    void OnShowInstant() override;

private:
    void ShowStateMarks();

    std::array<std::shared_ptr<engine::Material>, DifficultyMarkCount> _markMaterials{};
};

}  // namespace tuko
