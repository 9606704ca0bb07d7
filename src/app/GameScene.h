#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "app/DisplaySettings.h"
#include "engine/core/Sequencer.h"
#include "engine/core/Subscription.h"
#include "progression/WorldCatalogue.h"
#include "puzzle/LevelParameters.h"
#include "screens/StorySlideGroup.h"
#include "ui/UIScreenId.h"

namespace tuko {

class AudioEventPlayer;
class UIScreenManager;
class AudioEventPlayerSettings;
class BoardStage;
class CharacterStage;
class LanguageManager;
class LevelManager;
class ScreenSet;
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

// One level to play: its generation inputs and where its look comes from.
struct LevelToPlay {
    LevelParameters parameters;
    std::string themeId;
    std::int32_t worldId = 0;
};

// The game's one scene: the player's preference store put in use, then the managers in the
// order the game starts them (system, language, progress, themes, audio) around the board's
// stage and the characters, and last the screens, whose manager shows the controls and the
// title before the first frame. Every way of starting the game goes through it; the deep links
// below go from the title through the real screens.
class GameScene {
public:
    // The store must outlive the scene; it is the one GameConfig reads and writes meanwhile.
    // The game starts making its sounds before it opens a window (StartSynthesizingAudio) and
    // hands them over here; without them the scene makes its own.
    GameScene(engine::Scene& scene, engine::FrameLoop& loop, engine::IPlatform& platform, engine::PreferenceStore& store,
              const GameCatalogue& catalogue, const ThemeLibrary& library, std::future<AudioEventPlayerSettings> sounds);
    GameScene(engine::Scene& scene, engine::FrameLoop& loop, engine::IPlatform& platform, engine::PreferenceStore& store,
              const GameCatalogue& catalogue, const ThemeLibrary& library);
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
    ScreenSet& Screens() const { return *_screens; }
    UIScreenManager& ScreenManager() const;
    const GameCatalogue& Catalogue() const { return _catalogue; }

    // Where play continues: the first level in catalogue order (tutorial first) that the player
    // has not completed, or the very first once every level is done.
    const LevelData* ContinueLevel() const;

    // Before a board starts: the progress learns which level and world are played, and the look
    // blends to the world's theme (the default theme for the tutorial and generated levels).
    void EnterLevel(std::int32_t levelId, const std::string& themeId, std::int32_t worldId);
    // A catalogue level with its world's theme (the default theme for the tutorial level).
    LevelToPlay CatalogueLevel(const LevelData& level) const;

    // Deep links. From the title to world selection, a world's level hub (false: no such world),
    // a story group, or settings (over world selection, so back returns there).
    void OpenScreen(UIScreenId screen);
    bool OpenLevelSelect(std::int32_t worldId);
    void OpenStory(StorySlideGroup group);
    // Generates the level and moves from the screen on show (the title at first) to the game;
    // a popup given (pause) comes over it once the board stands and the intro is over.
    void PlayLevel(const LevelToPlay& level, UIScreenId popup = UIScreenId::None);

private:
    engine::Sequence OpenFromTitle(UIScreenId screen);
    engine::Sequence PrepareAndPlay(LevelToPlay level, UIScreenId popup);
    // The title has started showing: links may leave it.
    bool TitleUp() const;

    engine::Scene& _scene;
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
    std::unique_ptr<ScreenSet> _screens;
    engine::SequenceHandle _link;
    bool _levelReady = false;
    engine::Subscription _pointer;
    engine::Subscription _keys;
};

}  // namespace app
}  // namespace tuko
