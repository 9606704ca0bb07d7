#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tuko {

// Interface words 0..17, victory cheers 1000..1005, tutorial lines 1100..1122,
// story slides from 1200, ten to a group.
enum class LanguageTextId : std::int32_t {
    Yes = 0,
    No = 1,
    Back = 2,
    OK = 3,
    TapToPlay = 4,
    Continue = 5,
    Resume = 6,
    Quit = 7,
    Paused = 8,
    PrivacyPolicy = 9,
    PrivacyPolicyContent = 10,
    PrivacyPolicyAgreement = 11,
    QuitPrompt = 12,
    Settings = 13,
    SFX = 14,
    Music = 15,
    Language = 16,
    BatterySaver = 17,
    Victory1 = 1000,
    Victory2 = 1001,
    Victory3 = 1002,
    Victory4 = 1003,
    Victory5 = 1004,
    Victory6 = 1005,
    TutorialNext = 1100,
    Tutorial1 = 1101,
    Tutorial2 = 1102,
    Tutorial3 = 1103,
    Tutorial4 = 1104,
    Tutorial5 = 1105,
    Tutorial6 = 1106,
    Tutorial7 = 1107,
    Tutorial8 = 1108,
    Tutorial9 = 1109,
    Tutorial10 = 1110,
    Tutorial11 = 1111,
    Tutorial12 = 1112,
    Tutorial13 = 1113,
    Tutorial14 = 1114,
    Tutorial15 = 1115,
    Tutorial16 = 1116,
    Tutorial17 = 1117,
    Tutorial18 = 1118,
    Tutorial19 = 1119,
    Tutorial20 = 1120,
    Tutorial21 = 1121,
    Tutorial22 = 1122,
    StoryIntro1 = 1200,
    StoryIntro2 = 1201,
    StoryIntro3 = 1202,
    StoryEndOfWorld1A = 1210,
    StoryEndOfWorld1B = 1211,
    StoryEndOfWorld2A = 1220,
    StoryEndOfWorld2B = 1221,
    StoryEndOfWorld3A = 1230,
    StoryEndOfWorld3B = 1231,
    StoryEndOfWorld4A = 1240,
    StoryEndOfWorld4B = 1241,
    StoryEndOfWorld5A = 1250,
    StoryEndOfWorld5B = 1251,
    StoryOutro1 = 1260,
    StoryOutro2 = 1261,
    StoryOutro3 = 1262,
};

// Every id, ascending.
std::span<const LanguageTextId> AllLanguageTextIds();
// The id's name as written above ("Tutorial17"); the number for a value outside the list.
std::string ToString(LanguageTextId id);
// One past the largest id: the length of a table indexed by id.
inline constexpr std::size_t LanguageTextIdCount = 1263;

}  // namespace tuko
