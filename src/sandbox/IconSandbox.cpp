// The game's icon: one meadow tile with a bend of waterway, seen from above on the sea.
// scripts/make-icons.sh renders it at every icon size into packaging/icons/.
#include <cstdio>
#include <memory>

#include "board/GameTilePath.h"
#include "board/GameTileVariant.h"
#include "board/ThemeLibrary.h"
#include "board/TileVariant.h"
#include "content/data/CatalogueLoader.h"
#include "content/data/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "sandbox/DemoScene.h"
#include "sandbox/Sandbox.h"

namespace {

using namespace tuko;
using namespace tuko::engine;

// Keeps the catalogue and the theme templates alive as long as the scene.
struct IconContent : Component {
    // Declared before the library, which is built from a reference to this catalogue: members are
    // destroyed in reverse order, so the library goes first.
    std::unique_ptr<GameCatalogue> catalogue;
    std::unique_ptr<ThemeLibrary> library;
};

}  // namespace

TUKO_SANDBOX(icon, "the game's icon: one tile with a waterway on the sea (render it square)")
{
    Scene& scene = ctx.scene;
    auto& content = scene.CreateNode("IconContent").Add<IconContent>();
    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    // Without the data there is no theme to draw, so the report goes to stderr and the scene is
    // left with nothing but the IconContent node.
    if (!loaded.Ok()) {
        std::fprintf(stderr, "tuko: the icon needs the game data:\n%s", loaded.Report().c_str());
        return;
    }
    // `loaded` dies with this function, so ownership moves into the component before the library
    // takes its reference.
    content.catalogue = std::move(loaded.catalogue);
    content.library = std::make_unique<ThemeLibrary>(scene, *content.catalogue);
    const ThemeData* theme = content.library->Theme("B");
    if (!theme) {
        theme = content.library->DefaultTheme();
    }

    const sandbox::DemoWorld world = sandbox::BuildDemoWorld(scene, {-0.2f, 0.0f, 0.0f}, 4.1f, 64.0f, 90.0f);
    world.camera->nearClip = 0.1f;
    // Has to follow BuildDemoWorld, as the node is looked up by name in the finished scene; if
    // none is found, the grading stays as it was.
    if (Node* post = scene.Find("PostProcess")) {
        post->Get<PostProcessVolume>()->profile = theme->VolumeProfile();
    }

    Node& sea = scene.CreateNode("Sea");
    // The water lies 0.32 below the height the camera aims at, which is 0.
    sea.SetLocalPosition({0.0f, -0.32f, 0.0f});
    sea.SetLayer(static_cast<int>(LayerId::Water));
    sea.Add<WaterSurface>().SetMaterial(theme->WaterMaterial());

    // The enum value serves as the index, so the theme's list must be in the order of TileVariant.
    Node& tile = scene.Instantiate(theme->TileVariants()[static_cast<std::size_t>(TileVariant::Path1_Curve_Variant2)]->GetNode());
    tile.Get<GameTileVariant>()->SetRotation(0.0f);
    if (auto* path = tile.Get<GameTilePath>()) {
        path->CreatePath();
    }
}
