/*
 * Builds the table of story groups that StoryScreen copies into its entries at Create. Groups are
 * pushed in StorySlideGroup order, because StoryScreen uses the enum value as the index into this
 * vector. Inserting or reordering a group here without the enum would tell the wrong story.
 */
#include "screens/StoryBook.h"

namespace tuko {

std::vector<StoryScreen::SlideGroupEntry> TukoStoryBook()
{
    using P = content::StoryPicture;
    using G = StorySlideGroup;
    using T = LanguageTextId;
    std::vector<StoryScreen::SlideGroupEntry> book;
    // The sprites stay empty here; StoryScreen fills them when the story is told.
    const auto add = [&book](G group, std::vector<P> pictures, std::vector<T> texts) {
        book.push_back({group, std::move(pictures), {}, std::move(texts)});
    };
    add(G::Intro,
        {{P::Island::Whole, P::Ruvo::Absent, P::Tuko::Waving, 0, false, false, false},
         {P::Island::Scrambled, P::Ruvo::Scooter, P::Tuko::Absent, 0, false, false, false},
         {P::Island::Scrambled, P::Ruvo::Absent, P::Tuko::Worried, 0, false, true, false}},
        {T::StoryIntro1, T::StoryIntro2, T::StoryIntro3});
    // Row is the world, column the slide, matching the two pictures added below.
    const T worldTexts[5][2] = {{T::StoryEndOfWorld1A, T::StoryEndOfWorld1B}, {T::StoryEndOfWorld2A, T::StoryEndOfWorld2B},
                                {T::StoryEndOfWorld3A, T::StoryEndOfWorld3B}, {T::StoryEndOfWorld4A, T::StoryEndOfWorld4B},
                                {T::StoryEndOfWorld5A, T::StoryEndOfWorld5B}};
    for (int world = 0; world < 5; ++world) {
        const bool last = world == 4;
        // World 0 lands on EndOfWorld1 (value 1) and world 4 on EndOfWorld5 (value 5), where the
        // second picture has Ruvo sad instead of on the scooter.
        add(static_cast<G>(world + 1),
            {{P::Island::Whole, P::Ruvo::Absent, P::Tuko::Cheering, world, true, false, false},
             {P::Island::None, last ? P::Ruvo::Sad : P::Ruvo::Scooter, P::Tuko::Absent, world, false, !last, last}},
            {worldTexts[world][0], worldTexts[world][1]});
    }
    add(G::Outro,
        {{P::Island::Whole, P::Ruvo::Absent, P::Tuko::Cheering, 0, false, true, false},
         {P::Island::Whole, P::Ruvo::Sad, P::Tuko::Waving, 4, false, false, true},
         {P::Island::Whole, P::Ruvo::Fishing, P::Tuko::Fishing, 0, false, false, true}},
        {T::StoryOutro1, T::StoryOutro2, T::StoryOutro3});
    return book;
}

}  // namespace tuko
