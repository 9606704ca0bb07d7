#pragma once

#include <string>

namespace tuko::engine {

class IAudioBackend;
class AudioClip;

// One voice: a clip, a volume in 0..1 and a loop flag. Play starts the clip from its
// beginning and cuts whatever the channel was playing. The loop flag applies from the next
// Play. Channels are made and owned by the AudioSystem; the clip must outlive its playing.
class AudioChannel {
public:
    AudioChannel(IAudioBackend& backend, std::string name);
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    const std::string& Name() const { return _name; }

    const AudioClip* Clip() const { return _clip; }
    void SetClip(const AudioClip* clip) { _clip = clip; }
    float Volume() const { return _volume; }
    // Clamped to 0..1; applies at once, also to a clip already sounding.
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Without a clip (or with an empty one) this only stops the channel.
    void Play();
    void Stop();
    bool IsPlaying() const;

private:
    IAudioBackend& _backend;
    std::string _name;
    int _voice;
    const AudioClip* _clip = nullptr;
    float _volume = 1.0f;
    bool _loop = false;
};

}  // namespace tuko::engine
