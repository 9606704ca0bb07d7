#pragma once

#include <glm/glm.hpp>

#include "ui/SpatialTransitionableSettings.h"

namespace tuko {

// How the stage around a board frames, lights and celebrates it, and how its tiles come and go.
// The member defaults are the shipped values.
struct BoardStageSettings {
    // World units per tile unit on the island, and the rig's distance on a portrait screen: with
    // these the largest boards span nearly the whole width of a phone held upright, with tiles a
    // finger can pick.
    float TileScale = 0.46f;
    float CameraDistance = 20.0f;
    // The fit keeps the island's share of the screen width whatever the shape of the screen, so
    // on wide screens the island would outgrow the height; beyond this aspect the camera backs off.
    float WideAspect = 0.75f;
    // Seen from above at an angle the near side of the island looms larger; aiming a little
    // nearer than the island's centre balances the margins.
    float AimDrop = 0.035f;
    float FieldOfView = 38.0f;
    float NearClip = 0.5f;
    float FarClip = 200.0f;
    // In tile units, relative to the island's top: below the rings' tops and above the board
    // tiles' feet.
    float SeaLevel = -0.85f;
    glm::vec3 SunAngles{50.0f, -35.0f, 0.0f};
    glm::vec3 SunColor{1.0f, 0.95f, 0.86f};

    // Tiles rise out of the sea one after another with a little overshoot; the rings follow
    // faster.
    SpatialTransitionableSettings TileShow = AuthoredTileShow();
    float RingOrderDelay = 0.012f;
    // The board tile's hit shape reaches a little above the ground, so low decorations catch
    // taps, but not so tall that a picked tile, lifted up, hides the tiles behind it from the
    // next tap.
    float ColliderRadius = 1.0f;
    float ColliderHeight = 0.8f;
    float ColliderDrop = -0.25f;
    // The picked tile's outline floats just above the ground.
    float SelectorLift = 0.04f;
    // The hinted pair's outline: a warm amber that no waterway, theme ground or the white
    // picked outline shares.
    glm::vec4 HintOutlineColor{1.0f, 0.66f, 0.1f, 1.0f};
    // The tutorial's pointed-at tiles: the theme's tile look, brightened and warmed.
    glm::vec4 HighlightTint{1.25f, 1.2f, 0.95f, 1.0f};

    struct ConfettiBurst {
        int Count = 90;
        float ConeAngle = 35.0f;
        float Radius = 1.5f;
        glm::vec2 Speed{6.0f, 10.0f};
        glm::vec2 Lifetime{2.0f, 3.0f};
        glm::vec2 Size{0.12f, 0.2f};
        glm::vec2 Spin{-360.0f, 360.0f};
        float Gravity = 0.5f;
        float Drag = 0.8f;
    } Confetti;

    static SpatialTransitionableSettings AuthoredTileShow();
};

}  // namespace tuko
