/*
 * Gives shared string ids one spelling each. Anything stored under one of them is found only by
 * the same text, so changing a value cuts off data stored before.
 */
#pragma once

namespace tuko::GameDataIds {

inline constexpr const char* BatterySaver = "BatterySaver";
inline constexpr const char* Difficulty = "Difficulty";
inline constexpr const char* EffectVolume = "EffectVolume";
inline constexpr const char* HasCompletedTutorial = "HasCompletedTutorial";
inline constexpr const char* HasCompletedLevelHubTutorial = "HasCompletedLevelHubTutorial";
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* Language = "Language";
inline constexpr const char* SavedGameData = "SavedGameData";

}  // namespace tuko::GameDataIds
