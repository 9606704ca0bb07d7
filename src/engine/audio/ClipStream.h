#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

struct _SDL_AudioStream;

namespace tuko::engine {

// The device's sample format, as the mixer opened it.
struct DeviceFormat {
    int frequency = 0;
    std::uint16_t format = 0;  // an SDL audio format
    int channels = 0;
};

// A long clip played a piece at a time: resampled into the device's format as the mixer asks
// for more, so music and ambience are never held a second time at the device's rate. The
// mixer's thread fills; any thread may ask whether a clip that does not loop has ended.
class ClipStream {
public:
    // Null when SDL cannot convert between the two formats.
    static std::unique_ptr<ClipStream> Open(const AudioClip& clip, bool loop, DeviceFormat device);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // The next `length` bytes in the device's format; silence once a clip that does not loop
    // has played out. A looping clip runs on from its end into its start without a seam.
    void Fill(std::uint8_t* bytes, int length);
    bool Finished() const { return _finished.load(std::memory_order_acquire); }

private:
    ClipStream(std::shared_ptr<const std::vector<std::int16_t>> samples, int channels, bool loop, _SDL_AudioStream* stream);
    // Puts the next piece of the clip into the converter; false once there is nothing left.
    bool Feed();

    std::shared_ptr<const std::vector<std::int16_t>> _samples;  // shared with the clip, which may go first
    std::size_t _channels;
    bool _loop;
    std::size_t _next = 0;  // the first sample not yet put in
    bool _flushed = false;
    _SDL_AudioStream* _stream;
    std::atomic<bool> _finished{false};
};

}  // namespace tuko::engine
