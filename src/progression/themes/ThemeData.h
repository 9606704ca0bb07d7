#pragma once

#include <array>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "progression/themes/ThemeDecorationEntry.h"

namespace tuko {

class GameTileVariant;
class GameTilePathVariant;

struct ThemeData;

// Makes a theme's models and templates when they are first wanted, and lets go of those no
// board uses any more (the theme library does both).
class ThemeMaker {
public:
    // Starts making them in the background.
    virtual void Prepare(const ThemeData& theme) = 0;
    // Fills the theme's lists now, waiting for or making the models.
    virtual void Complete(const ThemeData& theme) = 0;
    // Lets go of the models and templates of every theme made but these; a theme let go is
    // made again when next wanted.
    virtual void KeepOnly(std::span<const ThemeData* const> themes) = 0;

protected:
    ~ThemeMaker() = default;
};

namespace engine {
class Material;
class Node;
struct PostProcessProfile;
}  // namespace engine

// A world's look: the tile and path models its boards are built from, the decorations scattered
// on tiles, the sea's material and the colour grading.
// The models and their templates are megabytes and a session sees few of the themes at a time,
// so whoever makes a theme may leave them to a `_maker`: Prepare() starts making them in the
// background, and the first look at the templates (or Complete()) finishes the job.
struct ThemeData {
    std::string _id;
    // Text id of the display name.
    std::string _nameId;
    // Indexed by TileVariant and TilePathVariant; the board keeps one pool per entry.
    std::vector<GameTileVariant*> _tileVariants;
    std::vector<GameTilePathVariant*> _tilePathVariants;
    float _noDecorationWeight = 50.0f;
    std::vector<ThemeDecorationEntry> _decorationEntries;
    std::shared_ptr<engine::Material> _waterMaterial;
    std::shared_ptr<engine::Material> _tileMaterial;  // the look the tile models share
    std::shared_ptr<const engine::PostProcessProfile> volumeProfile;
    // Slot i becomes tile agent i; empty slots are skipped.
    std::array<engine::Node*, 3> _agentTemplates{};
    ThemeMaker* _maker = nullptr;  // none: the lists are filled already
    mutable bool _made = false;

    void Prepare() const
    {
        if (_maker && !_made) {
            _maker->Prepare(*this);
        }
    }
    void Complete() const
    {
        if (_maker && !_made) {
            _made = true;
            _maker->Complete(*this);
        }
    }

    const std::string& Id() const { return _id; }
    const std::string& NameId() const { return _nameId; }
    const std::vector<GameTileVariant*>& TileVariants() const
    {
        Complete();
        return _tileVariants;
    }
    const std::vector<GameTilePathVariant*>& TilePathVariants() const
    {
        Complete();
        return _tilePathVariants;
    }
    float NoDecorationWeight() const { return _noDecorationWeight; }
    const std::vector<ThemeDecorationEntry>& DecorationEntries() const
    {
        Complete();
        return _decorationEntries;
    }
    const std::shared_ptr<engine::Material>& WaterMaterial() const { return _waterMaterial; }
    const std::shared_ptr<engine::Material>& TileMaterial() const { return _tileMaterial; }
    const std::shared_ptr<const engine::PostProcessProfile>& VolumeProfile() const { return volumeProfile; }
    const std::array<engine::Node*, 3>& AgentTemplates() const
    {
        Complete();
        return _agentTemplates;
    }
};

}  // namespace tuko
