/*
 * Holds the fixed table of theme looks and derives from it what the renderer needs. The table is
 * built once, on first use, and lookups hand out references into it, so they stay valid for the
 * rest of the program. The sea material takes its colours and wave settings from the look passed
 * in, while the waterway colours stand apart from the table and depend only on the waterway
 * number.
 */
#include "content/themes/ThemeLook.h"

#include <vector>

#include "engine/render/ShaderProperty.h"
#include "engine/render/WaterSurface.h"

namespace tuko {

namespace {

// Leaves the wave settings at the defaults of ThemeLook, so the looks built here share one swell
// and differ in colours and grading only.
ThemeLook Look(std::string id, ThemePalette palette, engine::PostProcessProfile post)
{
    ThemeLook look;
    look.id = std::move(id);
    look.palette = palette;
    look.post = post;
    return look;
}

// Fields not set here keep the profile's own defaults. The arguments are mostly bare floats
// matched by position, so swapping two of them still compiles.
engine::PostProcessProfile Post(float exposure, float contrast, float saturation, glm::vec3 filter, glm::vec3 lift,
                                float vignette)
{
    engine::PostProcessProfile p;
    p.exposure = exposure;
    p.contrast = contrast;
    p.saturation = saturation;
    p.colorFilter = filter;
    p.lift = lift;
    p.vignette = vignette;
    return p;
}

const std::vector<ThemeLook>& Looks()
{
    // Each palette is filled by position in the field order of ThemePalette, from groundTop to
    // seaFoam. A field added or moved there shifts the colours here without an error, since they
    // all have the same type. The first entry doubles as the default look, so its place matters.
    static const std::vector<ThemeLook> looks = {
        // A: the harbour of the title and the world hub, fresh and neutral.
        Look("A",
             {Rgb(0x9ed36a), Rgb(0xb2dc74), Rgb(0xc99b6b), Rgb(0xb7bcc4), Rgb(0xd9c28f), Rgb(0x6cbf5a), Rgb(0x88cc5e),
              Rgb(0x9a6b4a), Rgb(0xc4c2bc), Rgb(0xe0705a), Rgb(0xf6eee0), Rgb(0xf7a8c4), Rgb(0xfff2a0), Rgb(0x59bde0),
              Rgb(0xe8f8ff)},
             Post(0.05f, 1.02f, 1.05f, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.01f}, 0.12f)),
        // B: spring meadow.
        Look("B",
             {Rgb(0x8fd15f), Rgb(0xa6dc6c), Rgb(0xb88a5c), Rgb(0xaab3ba), Rgb(0xd8c48c), Rgb(0x5db356), Rgb(0x7dc25a),
              Rgb(0x8c5f3f), Rgb(0xbdbab2), Rgb(0xd65f4e), Rgb(0xf4ecdc), Rgb(0xf8e16c), Rgb(0xf29ac0), Rgb(0x55c0e2),
              Rgb(0xeafaff)},
             Post(0.08f, 1.03f, 1.1f, {1.0f, 0.99f, 0.96f}, {0.0f, 0.01f, 0.0f}, 0.12f)),
        // C: sandy reef, warm sun.
        Look("C",
             {Rgb(0xf2dca0), Rgb(0xf6e6b4), Rgb(0xd8b47c), Rgb(0xc9c2b4), Rgb(0xe8cf94), Rgb(0x4fb98a), Rgb(0x78cc7a),
              Rgb(0xa97b52), Rgb(0xd9cdb8), Rgb(0xe98a5a), Rgb(0xfff5e4), Rgb(0xff9f8a), Rgb(0xfde38a), Rgb(0x3fcfd6),
              Rgb(0xf0ffff)},
             Post(0.1f, 1.02f, 1.08f, {1.02f, 1.0f, 0.95f}, {0.01f, 0.01f, 0.0f}, 0.1f)),
        // D: amber autumn hollow.
        Look("D",
             {Rgb(0xc8c46a), Rgb(0xd6b45e), Rgb(0xa9764f), Rgb(0xa7a6a4), Rgb(0xc9a66e), Rgb(0xe58a3c), Rgb(0xf0b248),
              Rgb(0x7d5336), Rgb(0xb5aa9c), Rgb(0xb8523e), Rgb(0xf0e2c8), Rgb(0xd94f3a), Rgb(0xf6c85a), Rgb(0x5aaed0),
              Rgb(0xeef6f6)},
             Post(0.02f, 1.04f, 1.05f, {1.04f, 0.98f, 0.9f}, {0.02f, 0.01f, 0.0f}, 0.16f)),
        // E: frosty fjord, cool and quiet.
        Look("E",
             {Rgb(0xeef4f8), Rgb(0xdfeaf2), Rgb(0x9aa6b4), Rgb(0x9fb0c0), Rgb(0xc8d6e2), Rgb(0x3f8f78), Rgb(0x5aa58a),
              Rgb(0x7a5a48), Rgb(0xa9b4c0), Rgb(0xc0504a), Rgb(0xe6e0d6), Rgb(0xe86a5a), Rgb(0x8ac6f0), Rgb(0x4f9ccc),
              Rgb(0xffffff)},
             Post(0.04f, 1.0f, 0.95f, {0.95f, 0.99f, 1.05f}, {0.0f, 0.01f, 0.03f}, 0.14f)),
        // F: Ruvo's crag: dusky basalt, glowing crystals, still friendly.
        Look("F",
             {Rgb(0xa6a2b8), Rgb(0xb3aec6), Rgb(0x6a6072), Rgb(0xd2ccdc), Rgb(0xa08e8a), Rgb(0x8a6fb8), Rgb(0xa684c8),
              Rgb(0x5a4640), Rgb(0x6a6672), Rgb(0x8a3f5a), Rgb(0xd8cfc8), Rgb(0xff8a5a), Rgb(0x9fe0ff), Rgb(0x4c7fb4),
              Rgb(0xdfe6ff)},
             Post(0.04f, 1.04f, 1.02f, {1.0f, 0.96f, 1.03f}, {0.02f, 0.0f, 0.03f}, 0.2f)),
    };
    return looks;
}

}  // namespace

const ThemeLook& GetThemeLook(const std::string& themeId)
{
    for (const ThemeLook& look : Looks()) {
        if (look.id == themeId) {
            return look;
        }
    }
    // Relies on the table having at least one entry; an id that matches none, the empty string
    // included, ends up with "A".
    return Looks().front();
}

// Waterway 1 takes the default branch, as does a number outside 1 to 3, so the result is a usable
// colour for any input.
glm::vec4 WaterwayColor(int waterway)
{
    switch (waterway) {
    case 2: return Rgb(0x3ccfae);  // mint
    case 3: return Rgb(0xa88cf2);  // lilac
    default: return Rgb(0x4fb2ec);  // azure
    }
}

// Moves each channel 55% of the way to white. Azure's red is 0x4f, or 79 / 255 = 0.31, and becomes
// 0.31 * 0.45 + 0.55 = 0.69; alpha is 1 on both sides and stays 1.
glm::vec4 WaterwayGlowColor(int waterway) { return glm::mix(WaterwayColor(waterway), glm::vec4(1.0f), 0.55f); }

// The values are read from the look once, here, so a later change to the look does not reach a
// material already made.
std::shared_ptr<engine::Material> MakeSeaMaterial(const ThemeLook& look)
{
    auto material = engine::WaterSurface::CreateDefaultMaterial(look.palette.sea);
    material->name = "Sea_" + look.id;
    material->SetFloat(engine::ShaderIds::Steepness, look.waveSteepness);
    material->SetFloat(engine::ShaderIds::Length, look.waveLength);
    material->SetFloat(engine::ShaderIds::Scale, look.waveScale);
    engine::WaterSurface::SetWaves(*material, 30.0f, look.waveHeight);
    material->SetColor(engine::ShaderIds::FoamColor, look.palette.seaFoam);
    return material;
}

}  // namespace tuko
