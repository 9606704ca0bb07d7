#pragma once

#include "board/GameTilePath.h"
#include "engine/scene/Component.h"

namespace tuko {

// Root of a path model (the second or third waterway's water). Unlike a tile model it turns as
// a whole.
class GameTilePathVariant : public engine::Cloneable<GameTilePathVariant> {
public:
    void SetRotation(float angle);

    GameTilePath* path = nullptr;

protected:
    void OnCloned(const engine::CloneMap& map) override { path = map.Map(path); }
};

}  // namespace tuko
