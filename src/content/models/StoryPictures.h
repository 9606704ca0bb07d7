#pragma once

#include <memory>

namespace tuko::engine {
class Texture;
}

namespace tuko::content {

// What a story picture shows; the painter composes it from these few elements.
struct StoryPicture {
    enum class Island { None, Whole, Scrambled };
    enum class Ruvo { Absent, Scooter, Angry, Sad, Fishing };
    enum class Tuko { Absent, Waving, Worried, Cheering, Fishing };

    Island island = Island::Whole;
    Ruvo ruvo = Ruvo::Absent;
    Tuko tuko = Tuko::Absent;
    int palette = 0;            // 0..4: the land colours of the worlds, 0 the first
    bool sparkle = false;       // a world item glittering on the island
    bool farIslands = false;    // more islands on the horizon
    bool sunset = false;        // a warm evening sky
};

// Paints a picture procedurally in the game's look: soft sky, sea, a hex island and the two
// brothers. Same picture every time for the same description.
std::shared_ptr<engine::Texture> PaintStoryPicture(const StoryPicture& picture, int width, int height);

}  // namespace tuko::content
