#include <gtest/gtest.h>

#include "engine/canvas/Label.h"
#include "screens/StoryScreen.h"
#include "screens/StorySlide.h"
#include "ScreenScene.h"
#include "ui/FadeGroupTransitionable.h"

namespace tuko::test {
namespace {

using SID = UIScreenId;
using G = StorySlideGroup;

class Story : public ScreenScene {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates root, which both screens below are
        // attached to.
        ScreenScene::SetUp();
        story = &StoryScreen::Create(kit, *root);
        scene.CreateNode("Title", root).Add<PlainScreen>(SID::Title);
        StartManager();
        Seconds(0.5f);
    }
    // The level hub tells a world's story over the level select screen.
    void Tell(G group)
    {
        // Starting from whichever screen is active lets a test call Tell repeatedly, even after an
        // earlier story has handed over to another screen.
        manager->Transition(manager->ActiveScreenId(), SID::LevelSelect);
        Seconds(0.5f);
        // The group is chosen before the story shows, because its first slide comes in with the
        // screen and not on a tap.
        story->SetActiveSlides(group);
        manager->Show(SID::Story);
        Seconds(1.5f);
    }
    void TapAndWait()
    {
        Tap({270, 480});
        Seconds(1.5f);
    }
    // Relies on the order of TransitionState: the show states come before HideStart, so a holder
    // still coming in counts as shown too.
    bool Shown(int holder) const { return story->slideHolders[static_cast<std::size_t>(holder)]->State() < TransitionState::HideStart; }

    StoryScreen* story = nullptr;
};

TEST_F(Story, EndOfWorldGroupsStartInTheSecondHolder)
{
    struct Case {
        G group;
        int firstHolder;
    };
    for (const Case c : {Case{G::Intro, 0}, Case{G::EndOfWorld1, 1}, Case{G::EndOfWorld5, 1}, Case{G::Outro, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.group));
        Tell(c.group);
        ASSERT_EQ(story->State(), TransitionState::ShowFinish);
        EXPECT_EQ(story->CurrentSlideIndex(), 1) << "the first slide comes without a tap";
        // Exactly one holder may be up at this point: for EndOfWorld1 that is holder 1, with
        // holder 0 left empty.
        for (int k = 0; k < static_cast<int>(story->slideHolders.size()); ++k) {
            EXPECT_EQ(Shown(k), k == c.firstHolder) << "holder " << k;
        }
        const std::string& words = story->slideHolders[static_cast<std::size_t>(c.firstHolder)]->label->Text();
        EXPECT_FALSE(words.empty());
        EXPECT_EQ(words.find("!!!"), std::string::npos) << words;
        EXPECT_TRUE(story->slideHolders[static_cast<std::size_t>(c.firstHolder)]->image->sprite) << "its picture came with it";
        manager->Hide(SID::Story);
        Seconds(2.0f);
        ASSERT_EQ(story->State(), TransitionState::HideFinish);
        // A told story lets its pictures go: they would otherwise sit in memory all game.
        for (const StorySlide* holder : story->slideHolders) {
            EXPECT_FALSE(holder->image->sprite);
        }
        for (const StoryScreen::SlideGroupEntry& entry : story->entries) {
            EXPECT_TRUE(entry.sprites.empty());
        }
    }
}

TEST_F(Story, EveryGroupHasTwoToFourPicturedSlidesThatFitTheHolders)
{
    ASSERT_EQ(story->entries.size(), static_cast<std::size_t>(StorySlideGroupCount));
    for (int g = 0; g < StorySlideGroupCount; ++g) {
        SCOPED_TRACE(g);
        const auto& entry = story->entries[static_cast<std::size_t>(g)];
        // Entries must stand in enum order, since the tap test below looks up a group's entry by
        // using its value as the index.
        EXPECT_EQ(static_cast<int>(entry.group), g);
        EXPECT_GE(entry.pictures.size(), 2u);
        EXPECT_LE(entry.pictures.size(), 4u);
        EXPECT_EQ(entry.texts.size(), entry.pictures.size());
        // The first and last groups fill from holder 0, the others from holder 1, so an
        // end-of-world group of four pictures needs at least five holders.
        const std::size_t offset = g == 0 || g == StorySlideGroupCount - 1 ? 0 : 1;
        EXPECT_LE(entry.pictures.size() + offset, story->slideHolders.size());
    }
}

TEST_F(Story, SlidesBuildUpOnTapsWithTheirPromptAndTheLastTapHandsOver)
{
    struct Case {
        G group;
        SID after;
    };
    for (const Case c : {Case{G::EndOfWorld2, SID::WorldSelect}, Case{G::Outro, SID::Title}}) {
        SCOPED_TRACE(static_cast<int>(c.group));
        Tell(c.group);
        const int offset = story->SlideOffset();
        auto* first = story->slideHolders[static_cast<std::size_t>(offset)];
        EXPECT_LT(first->nextLabelGroup->State(), TransitionState::HideStart) << "the prompt pulses after its delay";
        EXPECT_TRUE(first->IsPulsing());

        Tap({270, 480});
        // Two frames are 40 ms, so the slide is still arriving when the second tap comes. Of the
        // two taps one counts, and the index reads 2, not 3.
        Frames(2);
        EXPECT_TRUE(manager->IsInteractionBlocked()) << "no tap lands while a slide comes in";
        Tap({270, 480});
        Seconds(1.5f);
        EXPECT_EQ(story->CurrentSlideIndex(), 2) << "the tap during the slide's arrival was not delivered";
        EXPECT_TRUE(Shown(offset)) << "earlier slides stay, like a comic strip";
        EXPECT_TRUE(Shown(offset + 1));
        EXPECT_GE(first->nextLabelGroup->State(), TransitionState::HideStart) << "only the newest slide asks to go on";

        // The index counts slides already told, so the loop ends with the last picture up. A group
        // of two pictures skips it, and the tap after it is the one that hands over.
        while (story->CurrentSlideIndex() < static_cast<int>(story->entries[static_cast<std::size_t>(c.group)].pictures.size())) {
            TapAndWait();
        }
        TapAndWait();
        Seconds(1.0f);
        EXPECT_EQ(story->State(), TransitionState::HideFinish);
        EXPECT_EQ(manager->ActiveScreenId(), c.after);
        for (int k = 0; k < static_cast<int>(story->slideHolders.size()); ++k) {
            EXPECT_FALSE(Shown(k)) << "holder " << k;
        }
    }
}

TEST_F(Story, TheIntroEndsInTheTutorial)
{
    manager->Transition(SID::Title, SID::Story);
    // No frame runs between the transition and this call, so the group is in place before the
    // story's first step.
    story->SetActiveSlides(G::Intro);
    Seconds(1.5f);
    // The first slide needs no tap. With four pictures, three taps bring in slides two to four and
    // the fourth leaves the story.
    for (int i = 0; i < 4; ++i) {
        TapAndWait();
    }
    Seconds(1.0f);
    EXPECT_EQ(manager->ActiveScreenId(), SID::Tutorial);
}

}  // namespace
}  // namespace tuko::test
