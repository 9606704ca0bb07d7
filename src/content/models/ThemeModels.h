#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "content/themes/ThemeLook.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace tuko::models {

// How to make a model's water piece: the authored fields its curve is built from.
struct WaterPieceRecipe {
    bool noPath = true;
    int pathIndex = 0;
    int startDirection = 0;
    int targetDirection = 3;
    float offset = 0.0f;
    float hillHeight = 0.0f;
    float angle = 0.0f;
};

enum class ModelEffect { None, ColorPulse, Particles };

// How to make one tile or path model, ready to be put together as a template: its meshes, its
// water piece and the effect that marks a whole waterway.
struct ModelRecipe {
    std::string name;
    WaterPieceRecipe path;
    std::shared_ptr<engine::Mesh> body;   // ground, channels and art
    std::shared_ptr<engine::Mesh> water;  // the water surface (shows the pulse on end pieces)
    std::shared_ptr<engine::Mesh> shadow; // what the body casts into the shadow map, when not itself
    std::shared_ptr<engine::Mesh> ringBody;  // the body as a ring tile around the board, if it can be one
    int waterway = 0;                     // 1..3, 0 for dry ground
    ModelEffect effect = ModelEffect::None;
};

struct ThemeMaterials {
    std::shared_ptr<engine::Material> lit;                  // vertex-coloured models
    std::array<std::shared_ptr<engine::Material>, 3> water;  // per waterway
    std::array<std::shared_ptr<engine::Material>, 3> glow;   // a whole waterway's end pieces
    std::shared_ptr<engine::Material> sea;
};

// Cheap, and wanted before the models: the sea and the stage blend them as the theme changes.
ThemeMaterials MakeThemeMaterials(const ThemeLook& look);

// Everything a theme's boards are built from, made once per theme and shared by every board
// (the board pools instances of templates built from these).
class ThemeModelSet {
public:
    ThemeModelSet(const ThemeLook& look, ThemeMaterials materials);

    const ThemeLook& Look() const { return _look; }
    // Indexed by TileVariant (26) and TilePathVariant (14).
    const std::array<ModelRecipe, 26>& Tiles() const { return _tiles; }
    const std::array<ModelRecipe, 14>& Paths() const { return _paths; }
    const ThemeMaterials& Materials() const { return _materials; }

    // Built on first use and kept.
    std::shared_ptr<engine::Mesh> Decoration(const std::string& model, int size) const;
    std::shared_ptr<engine::Mesh> WorldObject(const std::string& model) const;
    std::shared_ptr<engine::Mesh> Creature(const std::string& model) const;
    // The creature that swims waterway 1..3.
    std::shared_ptr<engine::Mesh> WaterwayCreature(int waterway) const;

private:
    ThemeLook _look;
    std::array<ModelRecipe, 26> _tiles;
    std::array<ModelRecipe, 14> _paths;
    ThemeMaterials _materials;
    mutable std::mutex _cacheLock;
    mutable std::map<std::pair<std::string, int>, std::shared_ptr<engine::Mesh>> _decorations;
    mutable std::map<std::string, std::shared_ptr<engine::Mesh>> _objects;
    mutable std::map<std::string, std::shared_ptr<engine::Mesh>> _creatures;
    mutable std::array<std::shared_ptr<engine::Mesh>, 3> _waterwayCreatures;
};

}  // namespace tuko::models
