#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/DisplaySettings.h"
#include "progression/WorldCatalogue.h"

namespace tuko {

class AudioEventPlayer;
class AudioEventPlayerSettings;
class BoardStage;
class CharacterStage;
class LanguageManager;
class LevelManager;
class SystemManager;
class ThemeLibrary;
class ThemeManager;
class WorldAgentController;
class WorldAgentHost;
struct GameCatalogue;
struct LevelData;

namespace content {
class CharacterAnimations;
}

namespace engine {
class FrameLoop;
class IPlatform;
class PreferenceStore;
class Scene;
}  // namespace engine

namespace app {

// The game's one scene: the player's preference store put in use, then the managers in the
// order the game starts them (system, language, progress, themes, audio) around the board's
// stage and the characters. The screens grow here; every way of starting the game goes through it.
class GameScene {
public:
    // The store must outlive the scene; it is the one GameConfig reads and writes meanwhile.
    // configureProgress reaches the level manager before it starts (the hubs' hooks).
    GameScene(engine::Scene& scene, engine::FrameLoop& loop, engine::IPlatform& platform, engine::PreferenceStore& store,
              const GameCatalogue& catalogue, const ThemeLibrary& library,
              const std::function<void(LevelManager&)>& configureProgress = {});
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;
    // Flushes what is still unsaved and hands GameConfig back its in-memory store.
    ~GameScene();

    SystemManager& System() const { return *_system; }
    LanguageManager& Language() const { return *_language; }
    LevelManager& Levels() const { return *_levels; }
    ThemeManager& Themes() const { return *_themes; }
    AudioEventPlayer& Audio() const { return *_audio; }
    BoardStage& Stage() const { return *_stage; }
    CharacterStage& Characters() const { return *_characters; }

    // Where play continues: the first level in catalogue order (tutorial first) that the player
    // has not completed, or the very first once every level is done.
    const LevelData* ContinueLevel() const;

    // Before a board starts: the progress learns which level and world are played, and the look
    // blends to the world's theme (the default theme for the tutorial and generated levels).
    void EnterLevel(std::int32_t levelId, const std::string& themeId, std::int32_t worldId);

private:
    const GameCatalogue& _catalogue;
    const ThemeLibrary& _library;
    std::unique_ptr<DisplaySettings> _display;
    std::unique_ptr<WorldCatalogue> _worlds;
    std::unique_ptr<AudioEventPlayerSettings> _audioSettings;
    std::unique_ptr<BoardStage> _stage;
    std::unique_ptr<WorldAgentHost> _worldAgents;
    std::unique_ptr<content::CharacterAnimations> _characterAnimations;
    std::unique_ptr<CharacterStage> _characters;
    SystemManager* _system = nullptr;
    LanguageManager* _language = nullptr;
    LevelManager* _levels = nullptr;
    ThemeManager* _themes = nullptr;
    AudioEventPlayer* _audio = nullptr;
    WorldAgentController* _worldAgentController = nullptr;
};

}  // namespace app
}  // namespace tuko
