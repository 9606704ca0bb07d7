/*
 * Puts an instruction text together from a constant table that pairs a layout with sentence ids.
 * TutorialText picks the entry, walks its layout once and swaps each placeholder for the sentence
 * LanguageManager returns; other characters, formatting tags included, are copied as they are.
 * Nothing is cached, so each call asks for the sentences again.
 */
#include "screens/TutorialTexts.h"

#include <array>
#include <string_view>

#include "services/LanguageManager.h"
#include "services/LanguageTextId.h"

namespace tuko {
namespace {

using Id = LanguageTextId;

// A text's layout with {n} standing for its n-th sentence from the text table.
struct TextEntry {
    std::string_view format;
    // Shorter lists leave the remaining slots zero-initialised, so only the first count ids are
    // meant to be read.
    std::array<Id, 4> arguments;
    std::size_t count;
};

constexpr std::string_view kTwoParagraphsAndPrompt = "{0}\n\n{1}\n\n<align=right>{2} <sprite=0></align>";
constexpr std::string_view kThreeLinesAndPrompt = "{0}\n\n{1}\n{2}\n\n<align=right>{3} <sprite=0></align>";
constexpr std::string_view kTwoParagraphs = "{0}\n\n{1}";

// The row's position is the text index. Tutorial17 has no row: index 6 uses Tutorial15 and 16,
// index 7 goes on with Tutorial18.
constexpr std::array<TextEntry, TutorialTextCount> kTexts{{
    {kThreeLinesAndPrompt, {Id::Tutorial1, Id::Tutorial2, Id::Tutorial3, Id::TutorialNext}, 4},
    {kTwoParagraphsAndPrompt, {Id::Tutorial4, Id::Tutorial5, Id::TutorialNext}, 3},
    {kTwoParagraphs, {Id::Tutorial6, Id::Tutorial7}, 2},
    {kTwoParagraphs, {Id::Tutorial8, Id::Tutorial9}, 2},
    {kThreeLinesAndPrompt, {Id::Tutorial10, Id::Tutorial11, Id::Tutorial12, Id::TutorialNext}, 4},
    {kTwoParagraphsAndPrompt, {Id::Tutorial13, Id::Tutorial14, Id::TutorialNext}, 3},
    {"{0}\n{1}", {Id::Tutorial15, Id::Tutorial16}, 2},
    {"{0}\n\n{1}\n\n{2}", {Id::Tutorial18, Id::Tutorial19, Id::Tutorial20}, 3},
    {kTwoParagraphsAndPrompt, {Id::Tutorial21, Id::Tutorial22, Id::TutorialNext}, 3},
}};

}  // namespace

std::string TutorialText(std::int32_t index)
{
    const LanguageManager* language = LanguageManager::Instance();
    if (index < 0 || index >= TutorialTextCount || !language) {
        return {};
    }
    const TextEntry& entry = kTexts[static_cast<std::size_t>(index)];
    std::string text;
    for (std::size_t i = 0; i < entry.format.size(); ++i) {
        // Every placeholder is a single digit below the entry's argument count.
        if (entry.format[i] == '{' && i + 2 < entry.format.size() && entry.format[i + 2] == '}') {
            const auto argument = static_cast<std::size_t>(entry.format[i + 1] - '0');
            if (argument < entry.count) {
                text += language->GetText(entry.arguments[argument]);
            }
            // With the loop's own step this passes all three characters: in "{0}\n{1}" the walk
            // goes from position 0 to the line break at 3.
            i += 2;
        } else {
            text += entry.format[i];
        }
    }
    return text;
}

}  // namespace tuko
