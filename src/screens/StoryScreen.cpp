/*
 * Tells one group of slides at a time over a fixed column of reusable holders. SetActiveSlides
 * picks the group and starts its painting, showing the screen brings in the first slide, and each
 * tap then adds one more until the group runs out. Input is blocked while a slide arrives and
 * released by that slide's state event. On hiding, the screen's own finish is held back until the
 * group's first slide has gone, and OnHideFinished then drops the pictures and chooses the next
 * screen. Slide index and holder index differ by _slideOffset throughout.
 */
#include "screens/StoryScreen.h"

#include <algorithm>

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/render/Texture.h"
#include "foundation/EventScheduler.h"
#include "progression/LevelManager.h"
#include "progression/hubs/LevelHub.h"
#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeManager.h"
#include "puzzle/GameController.h"
#include "screens/ScreenKit.h"
#include "screens/StoryBook.h"
#include "screens/StorySlide.h"
#include "services/LanguageManager.h"
#include "ui/FadeGroupTransitionable.h"
#include "ui/KeyPressAnywhere.h"
#include "ui/UIScreenManager.h"
#include "ui/UITouchListener.h"

namespace tuko {
namespace {

constexpr int kHolderCount = 4;
constexpr glm::ivec2 kPictureSize{270, 190};
constexpr float kHolderPitch = 222.0f;

}  // namespace

StoryScreen& StoryScreen::Create(ScreenKit& kit, engine::Node& root)
{
    engine::Node& node = kit.ScreenNode(root, "Story", 12);
    auto& screen = node.Add<StoryScreen>();
    kit.Rounded(kit.Stretch(node, "Backdrop"), {0.08f, 0.16f, 0.26f, 0.96f}, 0.0f).raycastTarget = false;
    engine::Node& touch = kit.Stretch(node, "Touch");
    // This clear fill keeps its raycastTarget, while the backdrop, cards and pictures turn theirs
    // off, so taps on them reach the touch area.
    kit.Rounded(touch, {0, 0, 0, 0}, 0.0f);
    touch.Add<UITouchListener>().Press.SubscribeUnscoped([&screen](const engine::PointerData&) { screen.OnScreenPressed(); });
    touch.Add<KeyPressAnywhere>([&screen] { screen.OnScreenPressed(); });

    engine::Node& safe = ScreenKit::SafeArea(node);
    safe.SetAsLastSibling();  // over the backdrop and the touch area
    for (int k = 0; k < kHolderCount; ++k) {
        // Comic panels, the picture on alternating sides.
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        // With a pitch of 222 the holders sit at y = 333, 111, -111 and -333, which leaves a gap
        // of 10 between cards 212 high.
        engine::Node& holderNode =
            kit.Rect(safe, "Slide" + std::to_string(k), {0.5f, 0.5f}, {510, 212}, {0, 1.5f * kHolderPitch - kHolderPitch * static_cast<float>(k)});
        kit.Rounded(holderNode, {1.0f, 0.98f, 0.93f, 1.0f}, 16.0f).raycastTarget = false;
        auto& slide = holderNode.Add<StorySlide>(&kit.style.story);
        engine::Node& picture = kit.Rect(holderNode, "Picture", {0.5f, 0.5f}, glm::vec2(kPictureSize), {side * 110.0f, 0});
        slide.image = &picture.Add<engine::Image>();
        slide.image->raycastTarget = false;
        engine::Node& textBox = kit.Rect(holderNode, "TextBox", {0.5f, 0.5f}, {214, 190}, {-side * 140.0f, 4});
        slide.textimgs.push_back(&kit.Rounded(textBox, {0.99f, 0.93f, 0.74f, 1.0f}, 12.0f));
        slide.textimgs.back()->raycastTarget = false;
        engine::Node& words = kit.Rect(textBox, "Words", {0.5f, 0.5f}, {198, 178}, {0, 0});
        slide.label = &kit.Text(words, 21, {0.20f, 0.14f, 0.10f, 1.0f});
        engine::Node& prompt = kit.Rect(holderNode, "Next", {0.5f, 0.5f}, {160, 40}, {-side * 150.0f, -112});
        prompt.Add<engine::AlphaGroup>();
        kit.Rounded(prompt, kit.style.button, 20.0f).raycastTarget = false;
        engine::Node& promptText = kit.Rect(prompt, "Text", {0.5f, 0.5f}, {150, 36}, {0, 0});
        kit.Text(promptText, 20, kit.style.buttonText);
        slide.nextLabelGroup = &prompt.Add<FadeGroupTransitionable>(&kit.style.fade);
        slide.labelPulseDuration = 0.9f;
        // The curve rises to 0.12 halfway and returns to 0, so each pulse ends where the next
        // begins.
        slide.labelPulseScaleEase = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.12f, 0, 0}, {1, 0, 0, 0}});
        screen.slideHolders.push_back(&slide);
    }
    screen.entries = TukoStoryBook();
    // The painter gets its own copy of the pictures, in the order of entries, so one group index
    // serves both.
    std::vector<std::vector<content::StoryPicture>> groups;
    for (const SlideGroupEntry& entry : screen.entries) {
        groups.push_back(entry.pictures);
    }
    screen._painting = std::make_unique<content::StoryPaintAhead>(std::move(groups), kPictureSize);
    return screen;
}

// Slide i sits in holder i + _slideOffset. In a world group (offset 1) with two slides up, holders
// 1 and 2 take texts 0 and 1; holders not yet reached get their words in OnScreenPressed. The
// prompts are refreshed on every holder, shown or not.
void StoryScreen::UpdateTexts()
{
    const LanguageManager* language = LanguageManager::Instance();
    if (!language) {
        return;
    }
    // Slides already on screen take the new language's words too.
    for (std::int32_t i = 0; i < _currentSlideIndex; ++i) {
        const auto k = static_cast<std::size_t>(i + _slideOffset);
        if (k < slideHolders.size() && slideHolders[k]->label) {
            slideHolders[k]->label->SetText(TextOf(static_cast<std::size_t>(i)));
        }
    }
    for (StorySlide* holder : slideHolders) {
        if (holder->nextLabelGroup) {
            // The name must match the prompt's child node made in Create.
            if (auto* text = holder->nextLabelGroup->GetNode().Find("Text")) {
                text->Get<engine::Label>()->SetText(language->GetText(LanguageTextId::Continue));
            }
        }
    }
}

void StoryScreen::SetActiveSlides(StorySlideGroup group)
{
    // Set before anything else, since FollowedByOutro below reads it.
    _currentGroup = group;
    const auto index = static_cast<std::size_t>(group);
    if (index >= entries.size()) {
        // Without texts TextOf returns empty strings, and TakeSprites finds no pictures for such a
        // group, so the first press goes straight to the hand-over.
        _texts = nullptr;
        return;
    }
    if (_painting && entries[index].sprites.empty()) {
        // Painted while the screen before hides; taken when the first slide comes in.
        _painting->PaintAhead(index);
    }
    // The outro follows without a pause, so its pictures are started along with this group's.
    if (_painting && FollowedByOutro()) {
        _painting->PaintAhead(static_cast<std::size_t>(StorySlideGroup::Outro));
    }
    // Points into entries, so entries must not be resized while a group is active.
    _texts = &entries[index].texts;
    // Intro and outro fill the column from the top holder. A world's two slides start one lower
    // and take the middle holders, at y = 111 and -111.
    _slideOffset = group == StorySlideGroup::Intro || group == StorySlideGroup::Outro ? 0 : 1;
}

// The first slide of a telling fills the entry and later taps find it complete. An incomplete set
// is thrown away and taken afresh. The reference points into entries and its contents last until
// ReleaseSprites.
const std::vector<std::shared_ptr<engine::Texture>>& StoryScreen::TakeSprites()
{
    static const std::vector<std::shared_ptr<engine::Texture>> none;
    const auto index = static_cast<std::size_t>(_currentGroup);
    if (index >= entries.size()) {
        return none;
    }
    SlideGroupEntry& entry = entries[index];
    if (entry.sprites.size() < entry.pictures.size()) {
        entry.sprites.clear();
        if (_painting && index < _painting->GroupCount()) {
            entry.sprites = _painting->Take(index);
        } else {
            // Without a painter for this group, the pictures are painted here, before the tap goes
            // on.
            for (const content::StoryPicture& picture : entry.pictures) {
                entry.sprites.push_back(content::PaintStoryPicture(picture, kPictureSize.x, kPictureSize.y));
            }
        }
    }
    return entry.sprites;
}

// Both the entries and the holders' images refer to the textures, so both must let go. The emptied
// entries also make SetActiveSlides request the painting again next time.
void StoryScreen::ReleaseSprites()
{
    for (SlideGroupEntry& entry : entries) {
        entry.sprites.clear();
    }
    for (StorySlide* holder : slideHolders) {
        if (holder->image) {
            holder->image->sprite = nullptr;
        }
    }
}

void StoryScreen::OnShowStarted()
{
    _currentSlideIndex = 0;
    UIScreen::OnShowStarted();
}

void StoryScreen::OnShowFinished()
{
    UIScreen::OnShowFinished();
    // The first slide comes in without a tap.
    OnScreenPressed();
}

std::string StoryScreen::TextOf(std::size_t index) const
{
    const LanguageManager* language = LanguageManager::Instance();
    if (!_texts || index >= _texts->size() || !language) {
        return {};
    }
    return language->GetText((*_texts)[index]);
}

// Hides the last prompt, then either brings in slide i or, when none is left, hands over. For a
// world group with two pictures, the first call fills holder 1, the second holder 2, and the third
// hides the screen.
void StoryScreen::OnScreenPressed()
{
    const std::int32_t i = _currentSlideIndex;
    const auto holderAt = [this](std::int32_t k) -> StorySlide* {
        return k >= 0 && k < static_cast<std::int32_t>(slideHolders.size()) ? slideHolders[static_cast<std::size_t>(k)] : nullptr;
    };
    // Before the first slide there is no prompt to hide; with offset 1 the sum would point at
    // holder 0, which the group does not use.
    if (i >= 1) {
        if (StorySlide* onScreen = holderAt(i + _slideOffset - 1)) {
            onScreen->SetNextLabelGroup(false);
        }
    }
    const std::vector<std::shared_ptr<engine::Texture>>& sprites = TakeSprites();
    const auto pictures = static_cast<std::int32_t>(sprites.size());
    // A group never reaches past the last holder, whatever its offset.
    const std::int32_t available = std::min(pictures, static_cast<std::int32_t>(slideHolders.size()) - _slideOffset);
    if (i < available) {
        // Makes any prompt still waiting in the scheduler stale.
        ++_nextLabelCall;
        BlockInput(true);
        StorySlide& holder = *slideHolders[static_cast<std::size_t>(i + _slideOffset)];
        holder.Initialize(sprites[static_cast<std::size_t>(i)], TextOf(static_cast<std::size_t>(i)));
        ++_currentSlideIndex;
        // Subscribed before Show, so that a finish reported during the call is heard too and the
        // input block is released.
        Listen(holder);
        holder.Show(0);
        return;
    }
    UIScreenManager* manager = UIScreenManager::Instance();
    // For these groups the next screen is chosen in OnHideFinished, once the slides are gone.
    if (_currentGroup != StorySlideGroup::Intro) {
        if (manager) {
            manager->Hide(UIScreenId::Story);
        }
        return;
    }
    StartTutorial();
}

void StoryScreen::StartTutorial()
{
    UIScreenManager* manager = UIScreenManager::Instance();
    GameController* controller = GameController::Instance();
    const LevelManager* levels = LevelManager::Instance();
    if (!manager) {
        return;
    }
    if (!controller || !levels) {
        manager->Transition(UIScreenId::Story, UIScreenId::Tutorial);
        return;
    }
    // The story stays up while the tutorial board is generated; a second tap must not start
    // another build. The models of its theme, and of the first world's rewards it draws, are
    // made meanwhile.
    BlockInput(true);
    if (const ThemeManager* themes = ThemeManager::Instance(); themes && themes->ActiveTheme()) {
        themes->ActiveTheme()->Prepare();
    }
    if (const WorldInstance* world = levels->CurrentWorld(); world && world->Hub && world->Hub->Theme()) {
        world->Hub->Theme()->Prepare();
    }
    // The callback asks for the screen manager again, because it runs later than the check above.
    controller->Prepare(
        levels->GetTutorialLevelParameters(),
        [this] {
            BlockInput(false);
            if (UIScreenManager* m = UIScreenManager::Instance()) {
                m->Transition(UIScreenId::Story, UIScreenId::Tutorial);
            }
        },
        true);
}

// Keeps one subscription per holder. OnHideStarted may ask for a holder whose arrival is still
// being listened to, and OnSlideHolderStateChanged removes only one entry per finish.
void StoryScreen::Listen(StorySlide& holder)
{
    for (const auto& [listened, token] : _listening) {
        if (listened == &holder) {
            return;
        }
    }
    const auto token = holder.StateChanged.SubscribeUnscoped([this](Transitionable& t, TransitionState s) { OnSlideHolderStateChanged(t, s); });
    _listening.emplace_back(&holder, token);
}

// Each subscription serves for one finish, of showing or of hiding, and is then dropped. A
// finished show gives input back and schedules the prompt; a finished hide lets the screen
// complete its own hiding.
void StoryScreen::OnSlideHolderStateChanged(Transitionable& holder, TransitionState state)
{
    if (state != TransitionState::ShowFinish && state != TransitionState::HideFinish) {
        return;
    }
    const auto it = std::find_if(_listening.begin(), _listening.end(), [&holder](const auto& entry) { return entry.first == &holder; });
    if (it != _listening.end()) {
        holder.StateChanged.Unsubscribe(it->second);
        _listening.erase(it);
    }
    if (state == TransitionState::ShowFinish) {
        BlockInput(false);
        // If the slide finished with call 1 and a tap raises the counter to 2 before the delay is
        // over, the callback sees the mismatch and does nothing.
        const std::uint32_t call = _nextLabelCall;
        EventScheduler::Schedule(showNextLabelDelay, [this, call] {
            if (call == _nextLabelCall && State() == TransitionState::ShowFinish) {
                ShowNextLabel();
            }
        });
    } else {
        SetBlockTransitionFinish(false);
    }
}

void StoryScreen::ShowNextLabel()
{
    const std::int32_t k = _currentSlideIndex + _slideOffset - 1;
    if (k >= 0 && k < static_cast<std::int32_t>(slideHolders.size())) {
        slideHolders[static_cast<std::size_t>(k)]->SetNextLabelGroup(true);
    }
}

// Hides the slides from the bottom up and keeps the screen from finishing until the group's first
// slide, the uppermost one, has hidden.
void StoryScreen::OnHideStarted()
{
    ++_nextLabelCall;
    // A slide caught while arriving may have left input blocked.
    BlockInput(false);
    SetBlockTransitionFinish(true);
    StorySlide* first = _slideOffset < static_cast<std::int32_t>(slideHolders.size()) ? slideHolders[static_cast<std::size_t>(_slideOffset)] : nullptr;
    if (first) {
        Listen(*first);
    }
    // Only holders that accept the hide advance the order. If holder 3 refuses and the intro's
    // other three accept, holders 2, 1 and 0 get orders 0, 1 and 2.
    std::int32_t accepted = 0;
    for (auto it = slideHolders.rbegin(); it != slideHolders.rend(); ++it) {
        (*it)->SetNextLabelGroup(false);
        if ((*it)->Hide(accepted)) {
            ++accepted;
        }
    }
    if (!first || first->State() == TransitionState::HideFinish) {
        // Nothing of the group was on screen: there is no slide to wait for.
        SetBlockTransitionFinish(false);
    }
    UIScreen::OnHideStarted();
}

// The intro needs no next screen here, as StartTutorial already made the transition. Releasing
// comes before SetActiveSlides, which looks at whether the outro's sprites are empty.
void StoryScreen::OnHideFinished()
{
    UIScreen::OnHideFinished();
    ReleaseSprites();
    UIScreenManager* manager = UIScreenManager::Instance();
    if (!manager || _currentGroup == StorySlideGroup::Intro) {
        return;
    }
    // The final world's story goes on into the ending, which leads back to the title.
    if (FollowedByOutro()) {
        // The same screen shows again with the outro as its group; when that hides,
        // FollowedByOutro is false and the title comes next.
        SetActiveSlides(StorySlideGroup::Outro);
        manager->Show(UIScreenId::Story);
        return;
    }
    manager->Transition(UIScreenId::LevelSelect, _currentGroup == StorySlideGroup::Outro ? UIScreenId::Title : UIScreenId::WorldSelect);
}

bool StoryScreen::FollowedByOutro() const
{
    const LevelManager* levels = LevelManager::Instance();
    return _currentGroup != StorySlideGroup::Intro && _currentGroup != StorySlideGroup::Outro && levels &&
           levels->HasCollectedFinalWorldItem();
}

void StoryScreen::BlockInput(bool value)
{
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        manager->BlockInteraction(*this, value);
    }
}

}  // namespace tuko
