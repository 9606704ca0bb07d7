/*
 * Renders the game's clips into one GameSounds value and lists the nine effects by event id. The
 * two loops are set up as futures, which may run on threads of their own while the calling thread
 * makes the effects, and are collected last.
 */
#include "content/sounds/GameSounds.h"

#include <future>

#include "content/sounds/AmbientLoop.h"
#include "content/sounds/EffectSounds.h"
#include "content/sounds/MusicPiece.h"
#include "engine/core/ThreadPool.h"

namespace tuko::content {

GameSounds GameSounds::Synthesize()
{
    // The two long loops are most of the work; they render side by side where there are threads.
    const std::launch policy = engine::ThreadPool::ThreadsAvailable() ? std::launch::async : std::launch::deferred;
    std::future<engine::AudioClip> music = std::async(policy, MakeMusicPiece);
    std::future<engine::AudioClip> ambient = std::async(policy, MakeAmbientLoop);
    GameSounds sounds{
        .tileSelect = MakeTileSelectSound(),
        .tileDeselect = MakeTileDeselectSound(),
        .tileUnable = MakeTileUnableSound(),
        .tileSwap = MakeTileSwapSound(),
        .puzzleSolved = MakePuzzleSolvedSound(),
        .buttonPress = MakeButtonClickSound(),
        .togglePress = MakeToggleClickSound(),
        .buttonsAppear = MakeScreenPopSound(),
        .popupAppear = MakePopupPopSound(),
        .music = {},
        .ambient = {},
    };
    // get waits for a running render or, with the deferred policy, runs it here on the calling
    // thread; it also rethrows what the render threw.
    sounds.music = music.get();
    sounds.ambient = ambient.get();
    return sounds;
}

std::array<GameSounds::Entry, 9> GameSounds::EffectEntries() const
{
    // The pointers refer to this object's own members, so the entries are valid only while it
    // lives and stays in place.
    return {{
        {"ButtonsAppear", &buttonsAppear},
        {"PopupAppear", &popupAppear},
        {"ButtonPress", &buttonPress},
        {"TogglePress", &togglePress},
        {"TileSelect", &tileSelect},
        {"TileDeselect", &tileDeselect},
        {"TileUnable", &tileUnable},
        {"TileSwap", &tileSwap},
        {"PuzzleSolved", &puzzleSolved},
    }};
}

}  // namespace tuko::content
