/*
 * Puts characters on top of a board fixture and gives tests ways to watch and prompt them. Build
 * makes the stage, then the characters on it, and only then prepares and shows the level; TearDown
 * undoes this in reverse. StateLog listens to a character's animator, so it must be destroyed
 * before that animator.
 */
#include "world/CharacterFixture.h"

#include "engine/anim/Animator.h"
#include "foundation/EventScheduler.h"

namespace tuko::test {

StateLog::StateLog(Character& character) : _animator(character.GetAnimator())
{
    // An unscoped subscription doesn't end by itself, and the callback holds this, so the
    // destructor has to remove it.
    _token = _animator->StateEntered.SubscribeUnscoped([this](engine::Animator& animator, std::int32_t hash) {
        const engine::AnimatorController& graph = *animator.Controller();
        entered.push_back(graph.States()[static_cast<std::size_t>(graph.FindState(hash))].name);
    });
}

StateLog::~StateLog() { _animator->StateEntered.Unsubscribe(_token); }

int StateLog::Count(const std::string& state) const
{
    return static_cast<int>(std::count(entered.begin(), entered.end(), state));
}

void CharacterFixture::Build(const std::string& themeId, std::int32_t levelId,
                             const std::function<void(CharacterManagerSettings&)>& tune)
{
    MakeStage(themeId);
    _animations = std::make_unique<content::CharacterAnimations>();
    _characters = std::make_unique<CharacterStage>(*_scene, Stage(), *_animations, 1234);
    if (tune) {
        tune(_characters->settings);
    }
    Prepare(LevelById(levelId));
    StartAndShow();
}

void CharacterFixture::TearDown()
{
    EventScheduler::Clear();
    // The characters were built on the scene and stage, so they go before the base class tears
    // down.
    _characters.reset();
    BoardFixture::TearDown();
}

void CharacterFixture::RaiseEvent(Character& character, const std::string& name)
{
    engine::AnimationEvent event;
    event.function = std::string(content::CharacterEventFunction);
    event.stringParameter = name;
    character.OnAnimationEvent(event);
}

void CharacterFixture::ShowRuvoIdle()
{
    Manager().ShowEvilWindow();
    // The limit of 240 steps turns a character that never settles into a failure instead of an
    // endless loop.
    for (int i = 0; i < 240 && !Manager().MischiefTimerEnabled(); ++i) {
        Step();
    }
    ASSERT_TRUE(Manager().MischiefTimerEnabled()) << "Ruvo never settled into his idle";
}

}  // namespace tuko::test
