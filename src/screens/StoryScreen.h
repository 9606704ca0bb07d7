#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/models/StoryPaintAhead.h"
#include "content/models/StoryPictures.h"
#include "screens/StorySlideGroup.h"
#include "services/LanguageTextId.h"
#include "ui/UIScreen.h"

namespace tuko {
namespace engine {
class Node;
class Texture;
}  // namespace engine
class ScreenKit;
class StorySlide;

// Tells a group of story slides one by one, building up like a comic strip: each tap brings the
// next slide, and its prompt pulses a moment after it has arrived. The last tap hands over:
// after the intro to the tutorial board, after a world to world selection (after the final
// world to the outro), after the outro to the title.
class StoryScreen : public UIScreen {
public:
    struct SlideGroupEntry {
        StorySlideGroup group = StorySlideGroup::Intro;
        std::vector<content::StoryPicture> pictures;
        std::vector<std::shared_ptr<engine::Texture>> sprites;  // painted while the story is told
        std::vector<LanguageTextId> texts;                 // one per picture
    };

    static StoryScreen& Create(ScreenKit& kit, engine::Node& root);

    UIScreenId Id() const override { return UIScreenId::Story; }
    bool TryGoBack() override { return false; }
    void UpdateTexts() override;

    // Chooses the group to tell and starts painting its pictures; call before the screen shows.
    void SetActiveSlides(StorySlideGroup group);
    void OnScreenPressed();
    void ShowNextLabel();

    StorySlideGroup CurrentGroup() const { return _currentGroup; }
    std::int32_t CurrentSlideIndex() const { return _currentSlideIndex; }
    std::int32_t SlideOffset() const { return _slideOffset; }

    float showNextLabelDelay = 1.0f;
    std::vector<SlideGroupEntry> entries;
    std::vector<StorySlide*> slideHolders;

protected:
    void OnShowStarted() override;
    void OnShowFinished() override;
    void OnHideStarted() override;
    void OnHideFinished() override;

private:
    void OnSlideHolderStateChanged(Transitionable& holder, TransitionState state);
    void Listen(StorySlide& holder);
    void BlockInput(bool value);
    std::string TextOf(std::size_t index) const;
    void StartTutorial();
    // The final world's story goes on into the ending.
    bool FollowedByOutro() const;
    // The current group's pictures, painted or waited for on the first slide.
    const std::vector<std::shared_ptr<engine::Texture>>& TakeSprites();
    // Once the story is over its pictures go: another story is a world away.
    void ReleaseSprites();

    StorySlideGroup _currentGroup = StorySlideGroup::Intro;
    std::int32_t _currentSlideIndex = 0;
    std::int32_t _slideOffset = 0;
    const std::vector<LanguageTextId>* _texts = nullptr;
    // The scheduler has no cancel: a pending prompt fires only if no slide came since.
    std::uint32_t _nextLabelCall = 0;
    std::vector<std::pair<StorySlide*, StateChangedEvent::Token>> _listening;
    std::unique_ptr<content::StoryPaintAhead> _painting;  // the entries' pictures, as they were at Create
};

}  // namespace tuko
