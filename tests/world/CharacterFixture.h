#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "content/characters/CharacterAnimations.h"
#include "world/characters/CharacterStage.h"

namespace tuko::test {

// The names of the states an animator enters, in order.
class StateLog {
public:
    explicit StateLog(Character& character);
    ~StateLog();
    int Count(const std::string& state) const;
    std::vector<std::string> entered;

private:
    engine::Animator* _animator;
    std::uint32_t _token = 0;
};

// A catalogue board standing, with Tuko and Ruvo around it.
class CharacterFixture : public BoardFixture {
public:
    // Builds the board of the level in the theme, and the characters (a fixed seed), with
    // the settings changed by tune before the manager starts.
    void Build(const std::string& themeId = "B", std::int32_t levelId = 101,
               const std::function<void(CharacterManagerSettings&)>& tune = {});
    void TearDown() override;

    CharacterManager& Manager() const { return _characters->Manager(); }
    CharacterStage& Characters() const { return *_characters; }
    // Fires a clip event on a character as its animation would.
    static void RaiseEvent(Character& character, const std::string& name);
    // Shows Ruvo's window and steps until he idles there (the mischief timer then runs).
    void ShowRuvoIdle();

    std::unique_ptr<content::CharacterAnimations> _animations;
    std::unique_ptr<CharacterStage> _characters;
};

}  // namespace tuko::test
