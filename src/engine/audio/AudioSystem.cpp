/*
 * Chooses one backend during construction, the mixer or the silent one, and gives that same
 * backend to every channel, so the choice holds for the life of the system.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

AudioSystem::AudioSystem(AudioSettings settings, FrameLoop* loop) : _loop(loop)
{
    if (!settings.silent) {
        std::string failure;
        _backend = MixerAudioBackend::Open(settings.sampleRate, failure);
        if (!_backend) {
            log::Info("audio: no output device (" + failure + "), playing silently");
        }
    }
    if (!_backend) {
        _backend = std::make_unique<SilentAudioBackend>();
    }
    // Made before any other channel, so the music is always Channel(0) and counts in
    // ChannelCount().
    _music = &CreateChannel("Music");
    if (_loop) {
        // Sound runs in real time: pausing the game or slowing its clock does not stretch clips.
        _hook = _loop->AddHook(FramePhase::LateUpdate, [this](float) { Update(_loop->GetClock().UnscaledDeltaTime()); });
    }
}

AudioSystem::AudioSystem(Scene& scene)
    : AudioSystem(scene.FindService<AudioSettings>() ? *scene.FindService<AudioSettings>() : AudioSettings{}, &scene.Loop())
{
}

AudioSystem::~AudioSystem()
{
    // The hook's callback captures this, so it goes before the teardown; the channels then stop
    // while the backend they refer to still exists.
    _hook.Reset();
    for (AudioChannel& channel : _channels) {
        channel.Stop();
    }
}

AudioChannel& AudioSystem::CreateChannel(std::string name) { return _channels.emplace_back(*_backend, std::move(name)); }

}  // namespace tuko::engine
