/*
 * Holds the GLSL text for drawing a frame: lit meshes and water, the shadow depth pass, the sky,
 * the interface, a blur and the final colour grade. Each vertex source feeds a fragment source
 * through outputs that must match by name and type, and the fullscreen vertex source fits both the
 * blur and the composite. The strings carry no #version line, so it has to go in front at compile
 * time, followed by any WATER or UNLIT define, which select variants of the mesh pair. Uniforms
 * are the only other input, so renaming one here also means changing the code that sets it.
 */
#include "engine/render/GlShaders.h"

namespace tuko::engine::glsl {

// The model matrix is per instance and takes attribute locations 4 to 7. The adjugate leaves the
// normal unnormalised, so the fragment stage must normalise it. With WATER, two waves are summed:
// the second is turned about 50 degrees, with 0.45 of the height and 0.6 of the length. Speed
// follows from length: at length 2 and unit scale, k is 3.14 and c about 1.77. A zero direction
// falls back to +x, and the length floor avoids a division by zero. The wave normal replaces the
// mesh's own, so the surface is taken to be flat and facing up.
const char* const MeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;

uniform mat4 uViewProj;
uniform float uTime;
uniform vec4 uWaveDir;   // _Direction_: xy direction, zw direction times amplitude
uniform vec3 uWave;      // _Steepness, _Length, _Scale

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;

void main()
{
    vec4 world = aModel * vec4(aPos, 1.0);
    mat3 m = mat3(aModel);
    // Adjugate: right for non-uniform scale without an inverse per vertex.
    vec3 n = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
#ifdef WATER
    vec2 dir = uWaveDir.xy;
    if (dot(dir, dir) < 1e-6) dir = vec2(1.0, 0.0);
    dir = normalize(dir);
    // Waves are measured in the sea's own units, so they keep their size against the island
    // however far the view is scaled.
    float unit = length(m[0]);
    float amplitude = length(uWaveDir.zw) * unit;
    float len = max(uWave.y, 0.05) * unit;
    vec3 normal = vec3(0.0, 1.0, 0.0);
    vec3 shift = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        vec2 d = i == 0 ? dir : vec2(dir.x * 0.64 - dir.y * 0.77, dir.x * 0.77 + dir.y * 0.64);
        float a = i == 0 ? amplitude : amplitude * 0.45;
        float k = 6.2831853 / (i == 0 ? len : len * 0.6);
        float c = sqrt(9.8 / k);
        float f = k * (dot(d, world.xz) - c * uTime);
        float q = clamp(uWave.x, 0.0, 1.0);
        shift += vec3(d.x * q * a * cos(f), a * sin(f), d.y * q * a * cos(f));
        normal += vec3(-d.x * k * a * cos(f), -q * k * a * sin(f), -d.y * k * a * cos(f));
    }
    world.xyz += shift;
    n = normal;
#endif
    vWorld = world.xyz;
    vNormal = n;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

const char* const MeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;

uniform mat4 uShadowMatrix;
uniform vec4 uColor;
uniform float uOpacity;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2D uRamp;
uniform int uHasRamp;
uniform sampler2D uMainTex;
uniform int uHasMainTex;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uTime;
uniform float uOffset;
uniform vec4 uFoam;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uEmission;
uniform vec4 uShore;
uniform vec3 uShoreColor;

out vec4 fragColor;

float Shadow(vec3 n)
{
    // Shadow coordinates per fragment: vertex work is the scarce part on software GL.
    vec4 coord = uShadowMatrix * vec4(vWorld + n * 0.04, 1.0);
    vec3 p = coord.xyz / coord.w;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // One filtered tap: the hardware blends the four nearest texels (soft enough at a 1024 map
    // over an island), and pixels are the scarce part on software GL.
    return texture(uShadowMap, p);
}

void main()
{
    vec4 base = uColor * vColor;
    if (uHasMainTex == 1) base *= texture(uMainTex, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toLight = -uLightDir;
    vec3 toEye = normalize(uCameraPos - vWorld);
#ifdef UNLIT
    vec3 color = base.rgb;
#else
    float ndl = dot(n, toLight);
    float shadow = uShadowOn == 1 ? Shadow(n) : 1.0;
    float diffuse = uHasRamp == 1 ? texture(uRamp, vec2(clamp(ndl * 0.5 + 0.5, 0.0, 1.0), 0.5)).r
                                  : smoothstep(-0.15, 0.75, ndl);
    diffuse *= mix(1.0 - uShadowStrength, 1.0, shadow);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 color = base.rgb * (ambient + uLightColor * diffuse * 0.62);
    // A soft shoulder: bright sunlit colours roll off instead of clipping to white.
    vec3 over = max(color - 0.7, 0.0);
    color = min(color, vec3(0.7)) + over / (1.0 + over / 0.3);
    float rim = 1.0 - max(dot(n, toEye), 0.0);
    rim *= rim;
    rim *= rim;
    color += uSkyTop * rim * 0.10;
#ifndef WATER
    if (uShore.w > 0.0) {
        // Land that sinks away from the playable top turns duller and wetter, more so the deeper
        // it lies; where it meets the water a band of foam marks the shore.
        float below = (uShore.z - vWorld.y) / uShore.w;
        float mute = clamp((below - 0.15) / 0.6, 0.0, 1.0);
        float grey = dot(color, vec3(0.299, 0.587, 0.114));
        color = mix(color, vec3(grey) * vec3(0.78, 0.88, 1.0), mute * 0.6);
        color *= 1.0 - 0.28 * mute;
        float shore = 1.0 - smoothstep(0.0, uShore.y + 0.05 * uShore.w, abs(vWorld.y - uShore.x));
        color = mix(color, uShoreColor, shore * 0.55);
    }
#endif
#endif
#ifdef WATER
    vec2 uv = vWorld.xz * 0.33 + vec2(uOffset, 0.0);
    float r1 = sin(uv.x * 1.7 + uTime * 0.6 + sin(uv.y * 1.3 + uTime * 0.4) * 1.5);
    float r2 = sin(uv.y * 2.3 - uTime * 0.5 + sin(uv.x * 0.9 - uTime * 0.3) * 1.5);
    float ripple = r1 * r2 * 0.5 + 0.5;
    color = mix(color, uFoam.rgb, smoothstep(0.78, 0.98, ripple) * 0.35 * uFoam.a);
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    color = mix(color, uSkyHorizon, fresnel * 0.45);
    vec3 h = normalize(toLight + toEye);
    color += uLightColor * pow(max(dot(n, h), 0.0), 120.0) * 0.6;
#endif
    color += uEmission;
    if (uFogDensity > 0.0) {
        float d = length(uCameraPos - vWorld);
        color = mix(uFogColor, color, exp(-d * uFogDensity));
    }
    fragColor = vec4(color, base.a * uOpacity);
}
)";

// Position and model matrix keep the locations they have in MeshVertex, so one vertex array per
// mesh can serve both passes.
const char* const ShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPos, 1.0)); }
)";

// Empty because only depth is wanted: the rasteriser writes it without any fragment output, and
// the shadow framebuffer has no colour attachment.
const char* const ShadowFragment = R"(
void main() {}
)";

// Builds one oversized triangle from gl_VertexID alone: vertices 0, 1 and 2 land on (-1,-1),
// (3,-1) and (-1,3), which covers the screen without a vertex buffer. The depth of 0.9999 lies
// just inside the far plane, so the sky passes against a cleared depth buffer yet stays behind
// nearer geometry.
const char* const SkyVertex = R"(
out vec2 vNdc;
void main()
{
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Unprojects the pixel at the far plane and subtracts the eye position to get a view direction, so
// uInvViewProj and uCameraPos must belong to the same camera. The gradient runs from just below
// the horizon upwards: a dir.y of 0.3 is halfway and mixes both colours equally.
const char* const SkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main()
{
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float t = smoothstep(-0.05, 0.65, dir.y);
    vec3 color = mix(uSkyHorizon, uSkyTop, t);
    fragColor = vec4(color, 1.0);
}
)";

// The attribute order differs from the mesh layout (uv at 1, colour at 2), so interface vertices
// need their own vertex array setup.
const char* const UiVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main()
{
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// vShape.w picks the fill, rounded because it arrives as an interpolated float: 1 is a texture, 2
// takes the red channel as coverage, 3 is a rounded box. For the box, vUv is the offset from its
// centre, xy the half size and z the corner radius. With half size (50,20) and radius 8, the point
// (50,0) gives q = (8,-12) and d = 0, so coverage is 0.5 right on the edge.
const char* const UiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uTex;
out vec4 fragColor;
void main()
{
    int fill = int(vShape.w + 0.5);
    vec4 color = vColor;
    if (fill == 1) {
        color *= texture(uTex, vUv);
    } else if (fill == 2) {
        color.a *= texture(uTex, vUv).r;
    } else if (fill == 3) {
        vec2 q = abs(vUv) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        float aa = max(fwidth(d), 1e-4);
        color.a *= clamp(0.5 - d / aa, 0.0, 1.0);
    } else if (fill == 4) {
        float d = length(vUv * 2.0 - 1.0);
        color.a *= smoothstep(1.0, 0.45, d);
    }
    if (color.a <= 0.002) discard;
    fragColor = color;
}
)";

// The same single triangle as the sky's, but vUv runs from 0 to 1 across the visible part, so it
// can address a texture directly.
const char* const FullscreenVertex = R"(
out vec2 vUv;
void main()
{
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Blurs along uStep only, so a round blur takes a second pass on the other axis. The folded reads
// need linear filtering on the source and a step of one texel: offset 1.3846 lies between texels 1
// and 2 and blends them in the right ratio. The weights sum to 1, which keeps brightness
// unchanged.
const char* const BlurFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uStep;
out vec4 fragColor;
void main()
{
    // 9 taps folded into 5 bilinear reads.
    vec4 c = texture(uTex, vUv) * 0.2270270270;
    c += texture(uTex, vUv + uStep * 1.3846153846) * 0.3162162162;
    c += texture(uTex, vUv - uStep * 1.3846153846) * 0.3162162162;
    c += texture(uTex, vUv + uStep * 3.2307692308) * 0.0702702703;
    c += texture(uTex, vUv - uStep * 3.2307692308) * 0.0702702703;
    fragColor = c;
}
)";

// The grading steps do not commute, so their order matters. Exposure counts in stops, contrast
// pivots on 0.5 (at 1.2, 0.75 becomes 0.8), and lift raises black fully but leaves white alone.
// The vignette reaches full strength in the corners and half at the middle of each side: 0.4 gives
// factors of 0.6 and 0.8. In Smoothed, the wider average b is dropped for a when its luma leaves
// the local range, since its taps have then crossed into something else.
const char* const CompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;
uniform int uSmooth;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uFilter;
uniform vec3 uLift;
uniform float uVignette;
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Edge smoothing on the finished picture: find the edge's direction from the luma of the four
// diagonal neighbours and blend along it. A fraction of multisampling's cost on software GL; the
// interface, drawn after this, stays crisp.
vec3 Smoothed(vec2 uv)
{
    vec3 m = texture(uTex, uv).rgb;
    float nw = Luma(textureOffset(uTex, uv, ivec2(-1, 1)).rgb);
    float ne = Luma(textureOffset(uTex, uv, ivec2(1, 1)).rgb);
    float sw = Luma(textureOffset(uTex, uv, ivec2(-1, -1)).rgb);
    float se = Luma(textureOffset(uTex, uv, ivec2(1, -1)).rgb);
    float lm = Luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.125)) return m;  // flat: most of the screen stops here
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (texture(uTex, uv - dir * (1.0 / 6.0)).rgb + texture(uTex, uv + dir * (1.0 / 6.0)).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(uTex, uv - dir * 0.5).rgb + texture(uTex, uv + dir * 0.5).rgb);
    float lb = Luma(b);
    return lb < lo || lb > hi ? a : b;
}

void main()
{
    vec3 c = (uSmooth == 1 ? Smoothed(vUv) : texture(uTex, vUv).rgb) * exp2(uExposure);
    c = (c - 0.5) * uContrast + 0.5;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    c = c * uFilter + uLift * (1.0 - c);
    vec2 d = vUv - 0.5;
    c *= 1.0 - uVignette * smoothstep(0.2, 0.8, dot(d, d) * 2.0);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace tuko::engine::glsl
