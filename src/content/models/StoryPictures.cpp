/*
 * Paints a story illustration in software and returns it as a texture. PaintStoryPicture reads the
 * flags of a StoryPicture, works out a layout from the canvas size and draws from back to front,
 * so whatever is painted later covers what lies behind it. The drawing helpers break islands and
 * creatures down into circles, ellipses, polygons and lines, and each of those hands Painter::Fill
 * a bounding box and an inside test. Colours stay floating point until ToTexture turns them into
 * bytes at the end. Y grows downwards throughout, so a negative offset means higher up. The canvas
 * belongs to one call and the colour tables are constant, so calls on different threads share
 * nothing writable here.
 */
#include "content/models/StoryPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace tuko::content {
namespace {

using Colour = glm::vec3;

// Tile tops use grass, or grassDark for a few of them; side colours the lower hexagon that shows
// beneath a top and the base of the far islands.
struct Palette {
    Colour grass, grassDark, side;
};

// Meadow, reef sand, amber hollow, frost fjord, the ash of the crag: one land per world.
constexpr std::array<Palette, 5> kPalettes{{
    {{0.55f, 0.80f, 0.38f}, {0.42f, 0.68f, 0.30f}, {0.86f, 0.72f, 0.48f}},
    {{0.93f, 0.80f, 0.50f}, {0.84f, 0.68f, 0.40f}, {0.76f, 0.55f, 0.34f}},
    {{0.88f, 0.56f, 0.26f}, {0.76f, 0.44f, 0.20f}, {0.62f, 0.44f, 0.30f}},
    {{0.92f, 0.96f, 1.00f}, {0.78f, 0.86f, 0.94f}, {0.60f, 0.68f, 0.78f}},
    {{0.62f, 0.58f, 0.56f}, {0.50f, 0.46f, 0.46f}, {0.36f, 0.30f, 0.30f}},
}};

const Colour kWater{0.28f, 0.66f, 0.92f};
const Colour kRiver{0.36f, 0.74f, 0.98f};
const Colour kTuko{0.36f, 0.78f, 0.52f};
const Colour kTukoBelly{0.80f, 0.94f, 0.70f};
const Colour kRuvo{0.82f, 0.30f, 0.30f};
const Colour kRuvoBelly{0.98f, 0.70f, 0.58f};
const Colour kInk{0.14f, 0.10f, 0.12f};
const Colour kWhite{1.0f, 1.0f, 1.0f};

// A small canvas with 4x4 supersampled coverage, so every edge comes out smooth.
class Painter {
public:
    // Pixels are stored row by row and start black. The product is formed as an int before the
    // cast, so width times height has to fit in one.
    Painter(int width, int height) : _w(width), _h(height), _pixels(static_cast<std::size_t>(width * height), Colour(0.0f)) {}

    // Blends a colour over the pixels for which inside is true. The box from min to max must
    // enclose the whole shape, because nothing beyond it is tested. Points are in pixel units:
    // pixel x spans x to x + 1, with its centre at x + 0.5.
    template <class Inside>
    void Fill(const Colour& colour, float alpha, glm::vec2 min, glm::vec2 max, Inside&& inside)
    {
        // Clipping to the canvas lets shapes hang over the edge. One that lies wholly outside ends
        // up with a start past its end, for example x0 = 0 and x1 = -3, and the loops do nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
        const int x1 = std::min(_w - 1, static_cast<int>(std::ceil(max.x)));
        const int y1 = std::min(_h - 1, static_cast<int>(std::ceil(max.y)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Corners and centre agreeing means the pixel is wholly in or out; only edge
                // pixels pay for the full 4x4 samples.
                const glm::vec2 corner(static_cast<float>(x), static_cast<float>(y));
                const bool centre = inside(corner + 0.5f);
                if (inside(corner) == centre && inside(corner + glm::vec2(1, 0)) == centre && inside(corner + glm::vec2(0, 1)) == centre
                    && inside(corner + glm::vec2(1, 1)) == centre) {
                    if (centre) {
                        Colour& c = At(x, y);
                        c = glm::mix(c, colour, alpha);
                    }
                    continue;
                }
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        // Samples sit in the middle of a 4x4 grid of cells, at 0.125, 0.375, 0.625
                        // and 0.875 of the pixel in each direction.
                        const glm::vec2 p(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                          static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f);
                        hits += inside(p) ? 1 : 0;
                    }
                }
                if (hits > 0) {
                    Colour& c = At(x, y);
                    // Coverage scales the opacity: 8 of 16 hits at alpha 0.6 blend in 0.3 of the
                    // colour.
                    c = glm::mix(c, colour, alpha * static_cast<float>(hits) / 16.0f);
                }
            }
        }
    }

    void Circle(glm::vec2 centre, float radius, const Colour& colour, float alpha = 1.0f)
    {
        // Comparing squared distances saves a square root for each sample.
        Fill(colour, alpha, centre - radius, centre + radius, [&](glm::vec2 p) { return glm::dot(p - centre, p - centre) <= radius * radius; });
    }
    void Ellipse(glm::vec2 centre, glm::vec2 radii, const Colour& colour, float alpha = 1.0f)
    {
        Fill(colour, alpha, centre - radii, centre + radii, [&](glm::vec2 p) {
            // Dividing by the radii turns the ellipse into a unit circle, so neither radius may be
            // zero.
            const glm::vec2 d = (p - centre) / radii;
            return glm::dot(d, d) <= 1.0f;
        });
    }
    // Fills by the even-odd rule: a point is inside if a ray going right from it crosses an odd
    // number of edges. The points must follow the outline, in either direction, and the last one
    // is joined to the first.
    void Polygon(const std::vector<glm::vec2>& points, const Colour& colour, float alpha = 1.0f)
    {
        // With no points, min stays above max and Fill visits no pixel, so the size() - 1 in the
        // test below never runs on an empty list.
        glm::vec2 min(1e9f), max(-1e9f);
        for (const glm::vec2& p : points) {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
        Fill(colour, alpha, min, max, [&](glm::vec2 p) {
            bool inside = false;
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const glm::vec2 a = points[i], b = points[j];
                // Counting an end as above only when its y is strictly greater makes a corner
                // shared by two edges count consistently. It also skips horizontal edges, which
                // would otherwise divide by zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            return inside;
        });
    }
    void Line(glm::vec2 a, glm::vec2 b, float width, const Colour& colour, float alpha = 1.0f)
    {
        const float r = width * 0.5f;
        Fill(colour, alpha, glm::min(a, b) - r, glm::max(a, b) + r, [&](glm::vec2 p) {
            const glm::vec2 ab = b - a;
            // t is the nearest place on the segment, 0 at a and 1 at b. The clamp gives the stroke
            // round ends, which lets joined strokes meet without a notch. The small floor covers a
            // equal to b, where the stroke becomes a dot.
            const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            const glm::vec2 d = p - (a + t * ab);
            return glm::dot(d, d) <= r * r;
        });
    }
    // Overwrites whole rows instead of blending, so it has to come before anything that should
    // stay visible in them. The row at toY is left out: with a horizon at 215.04 on a 512 high
    // canvas, the sky fills rows 0 to 214 and the sea starts at 215.
    void VerticalGradient(const Colour& top, const Colour& bottom, float fromY, float toY)
    {
        for (int y = std::max(0, static_cast<int>(fromY)); y < std::min(_h, static_cast<int>(toY)); ++y) {
            // The floor of 1 keeps a span of zero height from dividing by zero.
            const float t = (static_cast<float>(y) - fromY) / std::max(toY - fromY, 1.0f);
            for (int x = 0; x < _w; ++x) {
                At(x, y) = glm::mix(top, bottom, t);
            }
        }
    }

    std::shared_ptr<engine::Texture> ToTexture() const
    {
        auto texture = std::make_shared<engine::Texture>(_w, _h);
        std::vector<std::uint8_t>& out = texture->Pixels();
        for (std::size_t i = 0; i < _pixels.size(); ++i) {
            // Blends and scaled colours can leave 0 to 1, and a float outside the byte's range
            // must not be cast to it. Adding 0.5 rounds to nearest, so 0.5 becomes 128.
            const Colour c = glm::clamp(_pixels[i], 0.0f, 1.0f);
            out[i * 4 + 0] = static_cast<std::uint8_t>(c.r * 255.0f + 0.5f);
            out[i * 4 + 1] = static_cast<std::uint8_t>(c.g * 255.0f + 0.5f);
            out[i * 4 + 2] = static_cast<std::uint8_t>(c.b * 255.0f + 0.5f);
            // The canvas keeps no transparency, so every pixel is written opaque.
            out[i * 4 + 3] = 255;
        }
        texture->MarkChanged();
        return texture;
    }

    int Width() const { return _w; }
    int Height() const { return _h; }

private:
    // Does no bounds check; Fill and VerticalGradient limit their ranges to the canvas before
    // calling it.
    Colour& At(int x, int y) { return _pixels[static_cast<std::size_t>(y * _w + x)]; }

    int _w, _h;
    std::vector<Colour> _pixels;
};

// A flat-topped hexagon seen from above at a slant: squashed vertically.
std::vector<glm::vec2> Hex(glm::vec2 centre, float radius, float squash = 0.62f)
{
    // Corners start at the right and follow in steps of 60 degrees. Only y is squashed: a radius
    // of 100 reaches 100 to each side but about 53.7 up and down.
    std::vector<glm::vec2> points;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 3.0f;
        points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a) * squash);
    }
    return points;
}

// Draws the side as a second hexagon shifted down by 0.22 r and then covers it with the top, so
// just the lower rim shows. A tilt turns the top alone, about its centre and in the picture plane,
// leaving the side straight.
void HexTile(Painter& p, glm::vec2 centre, float r, const Palette& land, bool dark, float tilt)
{
    std::vector<glm::vec2> side = Hex(centre + glm::vec2(0, r * 0.22f), r);
    p.Polygon(side, land.side);
    std::vector<glm::vec2> top = Hex(centre, r);
    if (tilt != 0.0f) {
        for (glm::vec2& q : top) {
            const glm::vec2 d = q - centre;
            q = centre + glm::vec2(d.x * std::cos(tilt) - d.y * std::sin(tilt), d.x * std::sin(tilt) + d.y * std::cos(tilt));
        }
    }
    p.Polygon(top, dark ? land.grassDark : land.grass);
}

void Island(Painter& p, glm::vec2 centre, float r, const Palette& land, bool scrambled, bool sparkle)
{
    // Two rings of tiles around a centre tile, drawn back to front.
    std::vector<glm::vec2> cells;
    // Spacing of flat-topped hexagons: columns 1.5 r apart, rows the square root of 3 times r. The
    // 0.62 has to equal the default squash of Hex, or rows would overlap or drift apart.
    const float dx = r * 1.5f, dy = r * 0.62f * std::sqrt(3.0f);
    for (int q = -2; q <= 2; ++q) {
        for (int row = -2; row <= 2; ++row) {
            // The three hex coordinates add up to zero, and holding each within 2 cuts the 5x5
            // block down to 19 cells: the centre, 6 around it and 12 outside.
            const int s = -q - row;
            if (std::abs(s) > 2) {
                continue;
            }
            // Each column sits half a row lower than the one to its left, which makes neighbouring
            // columns interlock.
            cells.emplace_back(centre.x + dx * static_cast<float>(q), centre.y + dy * (static_cast<float>(row) + static_cast<float>(q) * 0.5f));
        }
    }
    // Smaller y is further back, so a nearer tile covers the side of the one behind it. The index
    // below counts in this order and decides which tiles are dark or askew.
    std::sort(cells.begin(), cells.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; });
    p.Ellipse(centre + glm::vec2(0, r * 1.2f), {r * 4.4f, r * 2.4f}, kWater * 0.85f, 0.6f);
    int index = 0;
    for (glm::vec2 cell : cells) {
        float tilt = 0.0f;
        // Picks indices 1, 4, 7, 10, 13 and 16. Index 1 leans by -0.3 and shifts left by 0.12 r;
        // index 4 leans by 0.35 and shifts right by 0.24 r.
        if (scrambled && index % 3 == 1) {
            // Scrambled tiles sit askew and a little lifted.
            tilt = (index % 2 == 0 ? 0.35f : -0.3f);
            cell += glm::vec2(static_cast<float>(index % 5 - 2) * r * 0.12f, -r * 0.35f);
        }
        // True for indices 0, 5, 10 and 15. Drawing at 0.96 r leaves a thin gap between
        // neighbouring tops.
        HexTile(p, cell, r * 0.96f, land, (index * 7) % 5 == 0, tilt);
        ++index;
    }
    if (!scrambled) {
        // One waterway runs whole from the left to the right edge of the island.
        p.Line(centre + glm::vec2(-dx * 2.0f, dy * 0.6f), centre + glm::vec2(-dx * 0.5f, -dy * 0.3f), r * 0.28f, kRiver);
        // Each stretch begins exactly where the one before it ended; moving one end means moving
        // its partner too.
        p.Line(centre + glm::vec2(-dx * 0.5f, -dy * 0.3f), centre + glm::vec2(dx * 0.6f, dy * 0.2f), r * 0.28f, kRiver);
        p.Line(centre + glm::vec2(dx * 0.6f, dy * 0.2f), centre + glm::vec2(dx * 2.0f, -dy * 0.5f), r * 0.28f, kRiver);
    } else {
        // Broken pieces of the waterway.
        p.Line(centre + glm::vec2(-dx * 2.0f, dy * 0.6f), centre + glm::vec2(-dx * 1.3f, dy * 0.2f), r * 0.28f, kRiver);
        p.Line(centre + glm::vec2(dx * 0.2f, dy * 0.9f), centre + glm::vec2(dx * 0.7f, dy * 0.5f), r * 0.28f, kRiver);
        p.Line(centre + glm::vec2(dx * 1.4f, -dy * 0.2f), centre + glm::vec2(dx * 2.0f, -dy * 0.5f), r * 0.28f, kRiver);
    }
    if (sparkle) {
        // Painted after tiles and river so that it lies on top: a faint glow, then a tall and a
        // wide diamond crossing into a four-pointed star.
        const glm::vec2 at = centre + glm::vec2(dx * 0.2f, -dy * 1.1f);
        p.Circle(at, r * 0.7f, {1.0f, 0.95f, 0.6f}, 0.35f);
        p.Polygon({at + glm::vec2(0, -r * 0.6f), at + glm::vec2(r * 0.15f, 0), at + glm::vec2(0, r * 0.6f), at + glm::vec2(-r * 0.15f, 0)},
                  {1.0f, 0.92f, 0.35f});
        p.Polygon({at + glm::vec2(-r * 0.6f, 0), at + glm::vec2(0, -r * 0.15f), at + glm::vec2(r * 0.6f, 0), at + glm::vec2(0, r * 0.15f)},
                  {1.0f, 0.92f, 0.35f});
    }
}

void Eyes(Painter& p, glm::vec2 centre, float s, bool angry, bool sad)
{
    // side mirrors every x offset, so both eyes come from one set of numbers.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 eye = centre + glm::vec2(side * s * 0.32f, 0);
        p.Circle(eye, s * 0.2f, kWhite);
        p.Circle(eye + glm::vec2(side * s * 0.03f, s * (sad ? 0.07f : 0.03f)), s * 0.1f, kInk);
        if (angry) {
            p.Line(eye + glm::vec2(-side * s * 0.24f, -s * 0.32f), eye + glm::vec2(side * s * 0.18f, -s * 0.18f), s * 0.08f, kInk);
        }
        if (sad) {
            p.Line(eye + glm::vec2(-side * s * 0.22f, -s * 0.2f), eye + glm::vec2(side * s * 0.2f, -s * 0.32f), s * 0.07f, kInk);
        }
    }
}

// A round little creature: body, belly, eyes, arms as the pose wants them.
void Creature(Painter& p, glm::vec2 feet, float s, const Colour& body, const Colour& belly, bool angry, bool sad, bool armsUp,
              bool rod)
{
    // The body is 0.9 s high on either side of its centre, so its lowest point lands exactly on
    // feet and the creature stands 1.8 s tall.
    const glm::vec2 centre = feet - glm::vec2(0, s * 0.9f);
    p.Ellipse(feet + glm::vec2(0, s * 0.04f), {s * 0.75f, s * 0.16f}, kInk, 0.25f);
    p.Ellipse(centre, {s * 0.78f, s * 0.9f}, body);
    p.Ellipse(centre + glm::vec2(0, s * 0.28f), {s * 0.5f, s * 0.52f}, belly);
    Eyes(p, centre - glm::vec2(0, s * 0.3f), s, angry, sad);
    // Mouth: a smile, a frown or a flat line.
    const glm::vec2 mouth = centre + glm::vec2(0, s * 0.02f);
    // Both moods share one mouth, whose middle is higher than its ends; the other branch puts the
    // middle lower, which makes a smile.
    if (sad || angry) {
        p.Line(mouth + glm::vec2(-s * 0.16f, s * 0.06f), mouth + glm::vec2(0, -s * 0.02f), s * 0.06f, kInk);
        p.Line(mouth + glm::vec2(0, -s * 0.02f), mouth + glm::vec2(s * 0.16f, s * 0.06f), s * 0.06f, kInk);
    } else {
        p.Line(mouth + glm::vec2(-s * 0.16f, -s * 0.02f), mouth + glm::vec2(0, s * 0.07f), s * 0.06f, kInk);
        p.Line(mouth + glm::vec2(0, s * 0.07f), mouth + glm::vec2(s * 0.16f, -s * 0.02f), s * 0.06f, kInk);
    }
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 shoulder = centre + glm::vec2(side * s * 0.7f, s * 0.05f);
        const glm::vec2 hand = armsUp ? shoulder + glm::vec2(side * s * 0.35f, -s * 0.6f) : shoulder + glm::vec2(side * s * 0.25f, s * 0.4f);
        p.Line(shoulder, hand, s * 0.2f, body * 0.9f);
    }
    if (rod) {
        // This is where the lowered right hand ends: 0.7 + 0.25 = 0.95 across and 0.05 + 0.4 =
        // 0.45 down. With armsUp the rod would hang free of the hand, and PaintStoryPicture never
        // passes both.
        const glm::vec2 hand = centre + glm::vec2(s * 0.95f, s * 0.45f);
        const glm::vec2 tip = hand + glm::vec2(s * 1.5f, -s * 1.4f);
        p.Line(hand, tip, s * 0.08f, {0.45f, 0.30f, 0.18f});
        // The line drops 2.2 s from the tip, which puts the float 0.35 s below the level of the
        // feet.
        p.Line(tip, tip + glm::vec2(s * 0.2f, s * 2.2f), s * 0.03f, kWhite, 0.8f);
        p.Circle(tip + glm::vec2(s * 0.2f, s * 2.2f), s * 0.09f, {0.95f, 0.3f, 0.3f});
    }
}

// Takes the same feet point as its rider and must be painted before him, so that he stands in
// front of it. The handlebar is on the right, so the speed lines trail to the left.
void Scooter(Painter& p, glm::vec2 feet, float s)
{
    p.Line(feet + glm::vec2(-s * 1.1f, s * 0.1f), feet + glm::vec2(s * 1.1f, s * 0.1f), s * 0.3f, {0.98f, 0.78f, 0.20f});
    p.Line(feet + glm::vec2(s * 1.0f, s * 0.1f), feet + glm::vec2(s * 0.8f, -s * 1.3f), s * 0.14f, {0.30f, 0.30f, 0.36f});
    p.Line(feet + glm::vec2(s * 0.55f, -s * 1.3f), feet + glm::vec2(s * 1.05f, -s * 1.3f), s * 0.14f, {0.30f, 0.30f, 0.36f});
    for (float x : {-0.8f, 0.9f}) {
        p.Circle(feet + glm::vec2(s * x, s * 0.35f), s * 0.26f, kInk);
        p.Circle(feet + glm::vec2(s * x, s * 0.35f), s * 0.1f, {0.7f, 0.7f, 0.75f});
    }
    // Speed lines behind him.
    for (int i = 0; i < 3; ++i) {
        const float y = feet.y - s * (0.4f + 0.4f * static_cast<float>(i));
        p.Line({feet.x - s * 2.6f, y}, {feet.x - s * 1.6f, y}, s * 0.08f, kWhite, 0.7f);
    }
}

}  // namespace

std::shared_ptr<engine::Texture> PaintStoryPicture(const StoryPicture& picture, int width, int height)
{
    Painter p(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float horizon = h * 0.42f;
    if (picture.sunset) {
        p.VerticalGradient({0.98f, 0.62f, 0.42f}, {1.0f, 0.86f, 0.62f}, 0, horizon);
        p.Circle({w * 0.78f, horizon - h * 0.02f}, h * 0.12f, {1.0f, 0.95f, 0.70f});
    } else {
        p.VerticalGradient({0.46f, 0.72f, 0.96f}, {0.86f, 0.94f, 1.0f}, 0, horizon);
        p.Circle({w * 0.84f, h * 0.12f}, h * 0.07f, {1.0f, 0.96f, 0.72f});
        p.Ellipse({w * 0.22f, h * 0.14f}, {w * 0.09f, h * 0.035f}, kWhite, 0.85f);
        p.Ellipse({w * 0.3f, h * 0.12f}, {w * 0.06f, h * 0.03f}, kWhite, 0.85f);
    }
    // Starts on the row where the sky stopped. The 1.08 keeps the strongest channel, blue, just
    // below 1: 0.92 * 1.08 = 0.9936.
    p.VerticalGradient(kWater * 1.08f, kWater * 0.8f, horizon, h);
    for (int i = 0; i < 7; ++i) {
        const float y = horizon + (h - horizon) * (0.1f + 0.13f * static_cast<float>(i));
        // Multiplying by 3 modulo 7 visits 0, 3, 6, 2, 5, 1, 4, which scatters the glints instead
        // of lining them up on a slope. The furthest one ends at 0.92 of the width.
        const float x = w * (0.1f + 0.37f * static_cast<float>((i * 3) % 7) / 3.0f);
        p.Line({x, y}, {x + w * 0.08f, y}, h * 0.008f, kWhite, 0.35f);
    }
    const Palette& land = kPalettes[static_cast<std::size_t>(std::clamp(picture.palette, 0, 4))];
    if (picture.farIslands) {
        for (int i = 0; i < 3; ++i) {
            // For palettes 0 to 4 the three distant islands get lands other than the main one:
            // palette 3 gives 4, 0 and 1.
            const Palette& far = kPalettes[static_cast<std::size_t>((picture.palette + 1 + i) % 5)];
            const glm::vec2 at{w * (0.15f + 0.3f * static_cast<float>(i)), horizon + h * 0.02f};
            p.Ellipse(at, {w * 0.07f, h * 0.025f}, far.side);
            p.Ellipse(at - glm::vec2(0, h * 0.012f), {w * 0.065f, h * 0.02f}, far.grass);
        }
    }
    // The outermost tiles reach 3.96 of these units from the centre, under 0.4 of the shorter
    // side, so the island fits across the canvas in either orientation.
    const float tile = std::min(w, h) * 0.1f;
    const glm::vec2 islandCentre{w * 0.5f, h * 0.68f};
    if (picture.island != StoryPicture::Island::None) {
        Island(p, islandCentre, tile, land, picture.island == StoryPicture::Island::Scrambled, picture.sparkle);
    }
    const float s = tile * 1.25f;
    using T = StoryPicture::Tuko;
    using R = StoryPicture::Ruvo;
    if (picture.tuko != T::Absent) {
        // Both creatures are placed from the island's centre even when no island is drawn, one to
        // the left and one to the right.
        const glm::vec2 feet = islandCentre + glm::vec2(-tile * 2.2f, tile * 0.2f);
        // Worried selects the sad face; Waving and Cheering both just raise the arms.
        Creature(p, feet, s, kTuko, kTukoBelly, false, picture.tuko == T::Worried, picture.tuko == T::Waving || picture.tuko == T::Cheering,
                 picture.tuko == T::Fishing);
    }
    if (picture.ruvo != R::Absent) {
        const glm::vec2 feet = islandCentre + glm::vec2(tile * 2.2f, tile * 0.3f);
        if (picture.ruvo == R::Scooter) {
            Scooter(p, feet, s);
        }
        // On the scooter he is lifted by 0.1 s and wears the angry face as well.
        Creature(p, feet - glm::vec2(0, picture.ruvo == R::Scooter ? s * 0.1f : 0.0f), s, kRuvo, kRuvoBelly, picture.ruvo == R::Angry
                 || picture.ruvo == R::Scooter, picture.ruvo == R::Sad, false, picture.ruvo == R::Fishing);
    }
    return p.ToTexture();
}

}  // namespace tuko::content
