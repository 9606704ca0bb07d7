#pragma once

#include <memory>
#include <string>

#include "progression/hubs/HubTile.h"

namespace tuko {

class TransitionableLabel;
struct WorldRecord;
namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

// One world on the world hub, with its "completed/levels" count.
class WorldTile : public HubTile {
public:
    using HubTile::HubTile;

    engine::MeshRenderer* marker = nullptr;
    engine::MeshRenderer* lockIcon = nullptr;       // optional: shown while locked
    engine::MeshRenderer* completedFlag = nullptr;  // optional: shown once the item is collected
    const WorldRecord* levelHub = nullptr;
    TransitionableLabel* label = nullptr;  // optional

    const WorldRecord* LevelHub() const { return levelHub; }
    HubTileType Type() const override { return HubTileType::World; }
    const std::string& Text() const { return _text; }

    void SetText(std::string text);
    void SetMaterial(const std::shared_ptr<engine::Material>& material);
    void OnPointerClick(const engine::PointerData& data) override;
    // For scene controls that forward a press: exactly a tap.
    void ProxyPress();

protected:
    void OnShowStarted() override;
    void OnShowInstant() override;

private:
    void ShowStateMarks();

    std::string _text;
};

}  // namespace tuko
