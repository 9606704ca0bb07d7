#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/FrameLoop.h"

namespace tuko::engine {

class Scene;

// Also a per-scene service: set scene.Service<AudioSettings>() before the scene's AudioSystem
// is first used, and the service picks it up.
struct AudioSettings {
    // Headless runs and tests: never touch a device.
    bool silent = false;
    int sampleRate = 44100;
};

// The game's sound output: one music channel and as many other channels (effects, ambience)
// as asked for. Opens SDL2_mixer on the device SDL picks (SDL_AUDIODRIVER is honoured); when
// none opens, a silent backend takes over with one log line and everything else runs the
// same. Attached to a frame loop, it keeps the silent backend's clips ending on time.
//
//   AudioSystem audio({}, &loop);
//   audio.MusicChannel().SetClip(&sounds.music);
//   audio.MusicChannel().SetLoop(true);
//   audio.MusicChannel().Play();
//   AudioChannel& fx = audio.CreateChannel("Effect 0");
class AudioSystem {
public:
    explicit AudioSystem(AudioSettings settings = {}, FrameLoop* loop = nullptr);
    // As a per-scene service: the scene's AudioSettings (defaults when it has none), attached
    // to the scene's loop.
    explicit AudioSystem(Scene& scene);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    bool IsSilent() const { return _backend->IsSilent(); }

    AudioChannel& MusicChannel() { return *_music; }
    // A new channel, owned here and alive as long as the system.
    AudioChannel& CreateChannel(std::string name);
    std::size_t ChannelCount() const { return _channels.size(); }
    AudioChannel& Channel(std::size_t index) { return _channels[index]; }

    // Real time passing (the frame loop's unscaled delta when attached).
    void Update(float unscaledDeltaSeconds) { _backend->Advance(unscaledDeltaSeconds); }

private:
    std::unique_ptr<IAudioBackend> _backend;
    std::deque<AudioChannel> _channels;  // deque: references stay valid as channels are added
    AudioChannel* _music = nullptr;
    FrameLoop* _loop = nullptr;
    Subscription _hook;
};

}  // namespace tuko::engine
