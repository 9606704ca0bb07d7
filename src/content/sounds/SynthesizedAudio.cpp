/*
 * Makes all the game's sounds in one go and packs them as player settings, either directly or
 * behind a future.
 */
#include "content/sounds/SynthesizedAudio.h"

#include "content/sounds/GameSounds.h"
#include "engine/core/ThreadPool.h"

namespace tuko::content {

AudioEventPlayerSettings SynthesizedAudioSettings()
{
    GameSounds sounds = GameSounds::Synthesize();
    AudioEventPlayerSettings settings;
    for (const auto& [eventId, clip] : sounds.EffectEntries()) {
        settings.effectClipEntries.push_back({std::string(eventId), *clip});
    }
    settings.musicClip = std::move(sounds.music);
    settings.ambientClip = std::move(sounds.ambient);
    return settings;
}

std::future<AudioEventPlayerSettings> StartSynthesizingAudio()
{
    const std::launch policy = engine::ThreadPool::ThreadsAvailable() ? std::launch::async : std::launch::deferred;
    // With the async policy the returned future's destructor waits for the work, so a caller that
    // drops the future blocks until synthesis ends.
    return std::async(policy, SynthesizedAudioSettings);
}

}  // namespace tuko::content
