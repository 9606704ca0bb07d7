/*
 * Dresses a level's tile by its state and reports taps through Selected. Creation stores the
 * marks' own materials, SetMaterial chooses between those and the completed look, and both ways of
 * showing end by switching marks, lock and flag to fit the state.
 */
#include "progression/hubs/LevelTile.h"

#include "engine/render/MeshRenderer.h"
#include "puzzle/LevelData.h"

namespace tuko {

void LevelTile::OnCreate()
{
    // Has to run before SetMaterial first replaces a mark's material, or the original colour could
    // not be given back.
    for (int i = 0; i < DifficultyMarkCount; ++i) {
        if (difficultyIndicators[i]) {
            _markMaterials[i] = difficultyIndicators[i]->SharedMaterial();
        }
    }
    HubTile::OnCreate();
}

void LevelTile::SetMaterial(const std::shared_ptr<engine::Material>& markerMaterial,
                            const std::shared_ptr<engine::Material>& difficultyCompletedMaterial)
{
    if (marker) {
        marker->SetSharedMaterial(markerMaterial);
    }
    // Reads the tile's state, so the state has to be set first.
    const bool completed = GetTileState() == TileState::Completed;
    for (int i = 0; i < DifficultyMarkCount; ++i) {
        if (difficultyIndicators[i]) {
            difficultyIndicators[i]->SetSharedMaterial(completed ? difficultyCompletedMaterial : _markMaterials[i]);
        }
    }
}

void LevelTile::OnPointerClick(const engine::PointerData& /*data*/) { Selected.Raise(*this); }

bool LevelTile::MarkLit(TileState state, int difficultyRating, int mark)
{
    // Rating 2 lights marks 0, 1 and 2; rating 0 still lights one, and 5 or more lights all six.
    return state != TileState::Locked && mark <= difficultyRating;
}

void LevelTile::OnShowStarted()
{
    HubTile::OnShowStarted();
    ShowStateMarks();
}

void LevelTile::OnShowInstant()
{
    HubTile::OnShowInstant();
    ShowStateMarks();
}

// Runs after the show has switched every renderer on.
void LevelTile::ShowStateMarks()
{
    const int rating = levelData ? levelData->difficultyRating : 0;
    for (int i = 0; i < DifficultyMarkCount; ++i) {
        if (difficultyIndicators[i]) {
            difficultyIndicators[i]->SetEnabled(MarkLit(GetTileState(), rating, i));
        }
    }
    if (lockIcon) {
        lockIcon->SetEnabled(GetTileState() == TileState::Locked);
    }
    if (completedFlag) {
        completedFlag->SetEnabled(GetTileState() == TileState::Completed);
    }
}

}  // namespace tuko
