#pragma once

#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/PostProcessProfile.h"

namespace tuko {

// The colours a theme's models are painted with. Soft, bright, a little chalky: the island
// should read like a painted wooden toy.
struct ThemePalette {
    glm::vec4 groundTop;      // grass, sand, snow...
    glm::vec4 groundAlt;      // second top tint, mixed in per face for a hand-painted feel
    glm::vec4 groundSide;     // soil under the top
    glm::vec4 lockedTop;      // the stone look of a locked tile
    glm::vec4 bank;           // the slope of a cut channel
    glm::vec4 foliage;        // leaves and bushes
    glm::vec4 foliageAlt;
    glm::vec4 trunk;          // tree trunks, wood
    glm::vec4 rock;
    glm::vec4 roof;
    glm::vec4 wall;
    glm::vec4 accent;         // flowers, banners
    glm::vec4 accentAlt;
    glm::vec4 sea;            // the open water around the island
    glm::vec4 seaFoam;
};

struct ThemeLook {
    std::string id;
    ThemePalette palette;
    engine::PostProcessProfile post;
    // Wave settings of the sea.
    float waveSteepness = 0.25f;
    float waveLength = 6.0f;
    float waveScale = 0.12f;
    float waveHeight = 0.02f;  // in the sea's units (a tile is 0.46 of them): a calm swell that clears the rings
};

// The look of a theme id ("A" .. "F"); unknown ids get the default look.
const ThemeLook& GetThemeLook(const std::string& themeId);

// The waterways look the same in every theme so players learn them once. Each has its own
// colour and its own build (cut channel, stone-rimmed canal, wooden trough with ties), so they
// stay apart without relying on colour.
glm::vec4 WaterwayColor(int waterway);
glm::vec4 WaterwayGlowColor(int waterway);

// The sea material of a theme, made fresh each call.
std::shared_ptr<engine::Material> MakeSeaMaterial(const ThemeLook& look);

inline glm::vec4 Rgb(unsigned hex, float alpha = 1.0f)
{
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

}  // namespace tuko
