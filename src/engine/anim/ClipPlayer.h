#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipBinding.h"

namespace tuko::engine {

enum class WrapMode : std::uint8_t {
    Default,  // as the clip says
    Once,     // to the end, then stop (and rewind)
    Loop,
};

// The simple animation component: a few clips (states), one playing at a time. The wrap
// mode can change while a clip plays: switching a looping clip to Once lets the running
// pass finish and stop. Play continues a state from its time (zero unless set), and does
// nothing to a clip that is already playing.
class ClipPlayer final : public Cloneable<ClipPlayer, AnimatedComponent> {
public:
    ClipPlayer() = default;
    explicit ClipPlayer(std::vector<const AnimationClip*> clips, bool playAutomatically = false);
    ClipPlayer(const ClipPlayer& other);

    bool playAutomatically = false;  // the first clip starts when the player is first enabled
    bool unscaledTime = false;

    void AddClip(const AnimationClip* clip);
    std::size_t StateCount() const { return _states.size(); }
    const AnimationClip& StateClip(std::size_t index) const { return *_states[index].clip; }

    // The first clip, or the one of that name; false when there is none.
    bool Play();
    bool Play(std::string_view clipName);
    void Stop();
    bool IsPlaying() const { return _playing >= 0; }
    bool IsPlaying(std::string_view clipName) const;

    WrapMode GetWrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode mode) { _wrapMode = mode; }

    float StateTime(std::size_t index) const { return _states[index].time; }
    float StateLength(std::size_t index) const { return _states[index].clip->Length(); }
    // Puts a state's time at a fraction of its length (spreading out looping scenery).
    void SetStateNormalizedTime(std::size_t index, float fraction);

    void AdvanceFrame(float scaledDeltaTime, float unscaledDeltaTime) override { Advance(unscaledTime ? unscaledDeltaTime : scaledDeltaTime); }
    void Advance(float deltaTime);
    void Rebind() override;

protected:
    void OnEnable() override;

private:
    struct State {
        const AnimationClip* clip = nullptr;
        float time = 0.0f;  // within one pass
        bool fresh = true;
        ClipBinding binding;
    };

    bool Loops(const State& state) const;

    std::vector<State> _states;
    int _playing = -1;
    WrapMode _wrapMode = WrapMode::Default;
    bool _autoPlayed = false;
};

}  // namespace tuko::engine
