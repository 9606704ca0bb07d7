#pragma once

#include <glm/glm.hpp>

namespace tuko::engine {

// A colour-grading look (one per theme). The neutral profile leaves the picture as it is.
struct PostProcessProfile {
    float exposure = 0.0f;      // stops
    float contrast = 1.0f;
    float saturation = 1.0f;
    glm::vec3 colorFilter{1.0f};  // multiplies the picture
    glm::vec3 lift{0.0f};         // added to the shadows
    float vignette = 0.0f;        // 0..1 darkening towards the corners

    bool IsNeutral() const
    {
        return exposure == 0.0f && contrast == 1.0f && saturation == 1.0f && colorFilter == glm::vec3(1.0f) && lift == glm::vec3(0.0f) &&
               vignette == 0.0f;
    }

    static PostProcessProfile Lerp(const PostProcessProfile& a, const PostProcessProfile& b, float t)
    {
        PostProcessProfile r;
        r.exposure = a.exposure + (b.exposure - a.exposure) * t;
        r.contrast = a.contrast + (b.contrast - a.contrast) * t;
        r.saturation = a.saturation + (b.saturation - a.saturation) * t;
        r.colorFilter = glm::mix(a.colorFilter, b.colorFilter, t);
        r.lift = glm::mix(a.lift, b.lift, t);
        r.vignette = a.vignette + (b.vignette - a.vignette) * t;
        return r;
    }
};

}  // namespace tuko::engine
