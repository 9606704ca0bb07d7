// Tuko and Ruvo during play: a headless frame with both windows animating, three thrown props
// in flight and a prop rain of six, against the same board without them; and a drawn frame at
// 540x960 with the character camera drawing the windows, against the same frame without it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "content/characters/CharacterAnimations.h"
#include "content/data/CatalogueLoader.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "puzzle/GameController.h"
#include "world/characters/CharacterStage.h"

namespace {

using namespace tuko;
using namespace tuko::engine;

const CatalogueLoadResult& Loaded()
{
    static const CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    return loaded;
}

// A standing board of level 305 with the characters around it.
struct CharacterBoard {
    FrameLoop loop{1};
    Scene scene{loop};
    content::CharacterAnimations animations;
    std::unique_ptr<ThemeLibrary> library;
    std::unique_ptr<BoardStage> stage;
    std::unique_ptr<CharacterStage> characters;

    explicit CharacterBoard(glm::ivec2 screen)
    {
        EventScheduler::Clear();
        scene.Service<RenderSettings>().screenSize = screen;
        const GameCatalogue& catalogue = *Loaded().catalogue;
        library = std::make_unique<ThemeLibrary>(scene, catalogue);
        stage = std::make_unique<BoardStage>(scene, *library->Theme("B"), nullptr);
        characters = std::make_unique<CharacterStage>(scene, *stage, animations, 99);
        // Nothing interrupts the workload by itself.
        characters->settings.minAppearInterval = characters->settings.maxAppearInterval = 1e6f;
        const LevelData* level = catalogue.FindLevel(305);
        bool ready = false;
        stage->Controller().Prepare(level->GetParameters(), [&ready] { ready = true; }, true);
        while (!ready) {
            loop.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        stage->Board().StartBoard();
        while (!stage->Board().FullyShown()) {
            loop.Step(1.0f / 60.0f);
        }
    }
    ~CharacterBoard()
    {
        characters.reset();
        stage.reset();
        library.reset();
        EventScheduler::Clear();
    }

    // Both windows up and animating, three props thrown, six raining.
    void StartWorkload()
    {
        CharacterManager& m = characters->Manager();
        m.PlayContinueSequence();
        for (int i = 0; i < 40; ++i) {
            loop.Step(1.0f / 60.0f);
        }
        for (int i = 0; i < 3; ++i) {
            Raise(characters->Ruvo(), "Grab Prop");
            Raise(characters->Ruvo(), "Release Prop");
        }
        Raise(characters->Ruvo(), "Prop Rain");
        characters->Tuko().SetTrigger("Swap");
    }
    static void Raise(Character& character, const char* name)
    {
        AnimationEvent event;
        event.stringParameter = name;
        character.OnAnimationEvent(event);
    }
};

bool HaveCatalogue(benchmark::State& state)
{
    if (Loaded().Ok() && Loaded().catalogue->FindLevel(305)) {
        return true;
    }
    state.SkipWithError("no catalogue with level 305");
    return false;
}

// Arg 1: the characters' workload; 0: the same board without it.
void BM_CharacterFrame(benchmark::State& state)
{
    if (!HaveCatalogue(state)) {
        return;
    }
    CharacterBoard board({540, 960});
    if (state.range(0)) {
        board.StartWorkload();
    }
    for (auto _ : state) {
        board.loop.Step(1.0f / 60.0f);
    }
    state.counters["props"] = static_cast<double>(board.characters->Manager().ActiveProps().size());
}
// Short enough that the props are still in the air.
BENCHMARK(BM_CharacterFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(60)->Repetitions(5)->ReportAggregatesOnly(true);

// Arg 1: the windows drawn by the character camera; 0: the camera switched off.
void BM_CharacterRenderedFrame(benchmark::State& state)
{
    if (!HaveCatalogue(state)) {
        return;
    }
    WindowOptions options;
    options.size = {540, 960};
    options.fitToDesktop = false;
    options.resizable = false;
    options.vsync = false;
    std::string error;
    auto platform = SdlPlatform::Create(options, error);
    if (!platform) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    platform->SetPacing(false);
    auto renderer = CreateGlRenderer(error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        CharacterBoard board(platform->ScreenSize());
        const auto renderHook = board.loop.AddHook(FramePhase::Render, [&](float) { renderer->Render(board.scene); });
        board.characters->Manager().PlayContinueSequence();
        board.characters->CharacterCamera().SetEnabled(state.range(0) != 0);
        for (int i = 0; i < 60; ++i) {
            board.loop.Step(1.0f / 60.0f);
            platform->Present();
        }
        for (auto _ : state) {
            board.loop.Step(1.0f / 60.0f);
            platform->Present();
        }
    }
}
BENCHMARK(BM_CharacterRenderedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
