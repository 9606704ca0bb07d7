/*
 * Turns a string into positioned glyph quads, lines, underlines, link areas and sprite boxes.
 * Layout opens the fonts on first use, then passes the text through Runs, Pieces, BreakLines,
 * PlaceLines and AlignVertically in that order. HarfBuzz shapes words in units of the em, so a
 * cached result serves any size; FreeType rasterizes glyphs at a pixel size into the atlas as they
 * are placed. Pieces point into the runs and into the word cache, so both must stay put until
 * placing is done. If the atlas generation moved meanwhile, Layout runs again.
 */
#include "engine/text/TextEngine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include "engine/core/Log.h"

namespace tuko::engine {

namespace {

// One font file opened twice: ft rasterizes and hb shapes. currentPixels mirrors the size last set
// on ft, so that Glyph sets it only on a change. The vertical measures get multiplied by a piece's
// size to give pixels.
struct Face {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    float unitsPerEm = 1000.0f;
    float ascender = 0.8f;   // in ems
    float descender = 0.2f;  // positive, in ems
    float lineGap = 0.0f;
    int currentPixels = 0;
    bool synthesizeBold = false;
    std::string path;
};

struct ShapedGlyph {
    std::uint32_t glyph;
    float advance;  // in ems
    float offsetX, offsetY;
};

struct ShapedWord {
    std::vector<ShapedGlyph> glyphs;
    float advance = 0.0f;  // in ems
};

// One laid-out piece: a word in one style, a gap of spaces, a line break or a sprite.
struct Piece {
    enum Kind : std::uint8_t { Word, Space, Break, Sprite } kind;
    const TextRun* run;
    int face = 0;
    float size = 0.0f;
    float width = 0.0f;
    // Set for words alone; points into Impl::words, where a rehash does not move entries.
    const ShapedWord* shaped = nullptr;
};

// Pieces [first, last) that make one line.
struct LineRange {
    std::size_t first, last;
};

// What a line measures: the tallest ascent and height among its pieces, its inked width.
struct LineMetrics {
    float ascent = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
};

bool IsInk(const Piece& p) { return p.kind == Piece::Word || p.kind == Piece::Sprite; }

// The text as styled runs: tags parsed for rich text, and \n typed as two characters in
// authored texts taken as a line break too.
std::vector<TextRun> Runs(std::string_view text, const TextSettings& settings)
{
    std::string source(text);
    for (std::size_t p = source.find("\\n"); p != std::string::npos; p = source.find("\\n", p)) {
        source.replace(p, 2, "\n");
    }
    std::vector<TextRun> runs;
    if (settings.richText) {
        runs = ParseRichText(source, settings.fontSize);
    } else {
        runs.push_back({source, {}, -1});
    }
    return runs;
}

// Lines: break at spaces when the next unbreakable chunk would overflow the width.
std::vector<LineRange> BreakLines(const std::vector<Piece>& pieces, const TextSettings& settings)
{
    std::vector<LineRange> lineRanges;
    const float maxWidth = settings.rectSize.x;
    std::size_t lineStart = 0;
    float lineWidth = 0.0f;
    // Guards against empty lines: a chunk wider than the rectangle stays whole on its own line and
    // overflows it.
    bool lineHasInk = false;
    std::size_t i = 0;
    while (i < pieces.size()) {
        const Piece& p = pieces[i];
        if (p.kind == Piece::Break) {
            // The break belongs to the line it ends, so an otherwise empty line still has a piece
            // and takes its height from that piece's size.
            lineRanges.push_back({lineStart, i + 1});
            lineStart = i + 1;
            lineWidth = 0.0f;
            lineHasInk = false;
            ++i;
            continue;
        }
        if (p.kind == Piece::Space) {
            lineWidth += p.width;
            ++i;
            continue;
        }
        // Neighbouring words and sprites without a space between them move as one chunk, so a
        // style change in the middle of a word gives no place to break.
        std::size_t j = i;
        float chunk = 0.0f;
        while (j < pieces.size() && IsInk(pieces[j])) {
            chunk += pieces[j].width;
            ++j;
        }
        // With width 100, a word of 60, a gap of 5 and a word of 40 make 105, so the second word
        // starts a new line and the gap stays at the end of the old one. The 0.01 absorbs float
        // rounding when the text fits exactly.
        if (settings.wrap && lineHasInk && lineWidth + chunk > maxWidth + 0.01f) {
            lineRanges.push_back({lineStart, i});
            lineStart = i;
            lineWidth = 0.0f;
        }
        lineWidth += chunk;
        lineHasInk = true;
        i = j;
    }
    // Added even when empty: text without pieces gives one line, and text ending in a break gives
    // a last blank line.
    lineRanges.push_back({lineStart, pieces.size()});
    return lineRanges;
}

// A wrapped line starts at its first word, not at the gap before it.
std::size_t FirstShownPiece(const std::vector<Piece>& pieces, const LineRange& range)
{
    std::size_t first = range.first;
    // Spaces right after a typed line break, or at the very start of the text, are kept as an
    // indent.
    while (first < range.last && pieces[first].kind == Piece::Space && first > 0 && pieces[first - 1].kind != Piece::Break) {
        ++first;
    }
    return first;
}

// Trailing spaces do not count towards the width; an empty line is as tall as the base size.
LineMetrics MeasureLine(const std::vector<Piece>& pieces, std::size_t first, std::size_t last, const Face& regular,
                        const TextSettings& settings)
{
    LineMetrics m;
    float trailing = 0.0f;
    for (std::size_t k = first; k < last; ++k) {
        const Piece& p = pieces[k];
        // Heights come from the regular face even for bold pieces, so a bold word does not shift
        // the baseline.
        m.ascent = std::max(m.ascent, regular.ascender * p.size);
        m.height = std::max(m.height, (regular.ascender + regular.descender + regular.lineGap) * p.size);
        if (p.kind == Piece::Space) {
            // Spaces are held back and added once ink follows: word 30, gap 5, word 20, gap 5
            // measures 55.
            trailing += p.width;
        } else if (p.kind != Piece::Break) {
            m.width += trailing + p.width;
            trailing = 0.0f;
        }
    }
    if (m.height == 0.0f) {
        m.ascent = regular.ascender * settings.fontSize;
        m.height = (regular.ascender + regular.descender + regular.lineGap) * settings.fontSize;
    }
    m.height *= settings.lineSpacing;
    return m;
}

// An alignment tag holds from the line where it first shows until another replaces it.
void FollowAlignment(const std::vector<Piece>& pieces, std::size_t first, std::size_t last, std::optional<TextAlign>& running)
{
    // The first piece that is not a space decides, and leading spaces count if they carry an
    // alignment. A deciding piece without one clears the running value, which brings back the
    // label's own; a line of untagged spaces keeps what ran before.
    for (std::size_t k = first; k < last; ++k) {
        if (pieces[k].run->style.align) {
            running = pieces[k].run->style.align;
            return;
        }
        if (pieces[k].kind != Piece::Space) {
            running = pieces[k].run->style.align;
            return;
        }
    }
}

// Underlines and links over [start, pen) of one piece, joined with the previous span when they
// touch. Trailing spaces at the end of a line are neither underlined nor linked.
void Decorate(const std::vector<Piece>& pieces, std::size_t k, std::size_t last, float start, float pen,
              const TextLayout::Line& line, const glm::vec4& color, TextLayout& out)
{
    const Piece& p = pieces[k];
    const RunStyle& style = p.run->style;
    // A gap is decorated only if a word or sprite follows on the same line, so the search runs
    // ahead over the remaining pieces.
    bool inkFollows = IsInk(p);
    if (!inkFollows && p.kind == Piece::Space) {
        for (std::size_t q = k + 1; q < last && !inkFollows; ++q) {
            inkFollows = IsInk(pieces[q]);
        }
    }
    if (!inkFollows || pen <= start) {
        return;
    }
    if (style.underline) {
        const float thickness = std::max(1.0f, p.size * 0.06f);
        const float uy = line.baseline + p.size * 0.12f;
        // Joins pieces into one bar when the ends meet within half a pixel and height and colour
        // agree. Sizes 16 and 20 put it 1.92 and 2.4 below the baseline, close enough to join, and
        // the bar keeps the first thickness.
        if (!out.underlines.empty() && std::abs(out.underlines.back().max.x - start) < 0.5f &&
            std::abs(out.underlines.back().min.y - uy) < 0.5f && out.underlines.back().color == color) {
            out.underlines.back().max.x = pen;
        } else {
            out.underlines.push_back({{start, uy}, {pen, uy + thickness}, color, style.color.has_value()});
        }
    }
    if (!style.link.empty()) {
        // The exact comparison works because both tops come unchanged from the same line; it gives
        // a link that wraps a separate box on each line.
        if (!out.links.empty() && out.links.back().id == style.link && std::abs(out.links.back().max.x - start) < 0.5f &&
            out.links.back().min.y == line.top) {
            out.links.back().max.x = pen;
        } else {
            out.links.push_back({style.link, {start, line.top}, {pen, line.top + line.height}});
        }
    }
}

// Places the laid-out block in its rectangle: top, middle or bottom, on whole pixels.
void AlignVertically(const TextSettings& settings, TextLayout& out)
{
    const float y = out.size.y;
    // Negative when the text is taller than the rectangle: middle then spills over both edges and
    // bottom over the top one.
    const float shift = settings.verticalAlign == VerticalAlign::Top      ? 0.0f
                        : settings.verticalAlign == VerticalAlign::Middle ? (settings.rectSize.y - y) * 0.5f
                                                                          : settings.rectSize.y - y;
    if (shift == 0.0f) {
        return;
    }
    // PlaceWord rounds glyph origins to whole pixels, and a whole shift keeps them there: 30.5
    // becomes 31.
    const glm::vec2 d(0.0f, std::round(shift));
    for (auto& g : out.glyphs) {
        g.min += d;
        g.max += d;
    }
    for (auto& l : out.lines) {
        l.top += d.y;
        l.baseline += d.y;
    }
    for (auto& u : out.underlines) {
        u.min += d;
        u.max += d;
    }
    for (auto& l : out.links) {
        l.min += d;
        l.max += d;
    }
    for (auto& sp : out.sprites) {
        sp.min += d;
        sp.max += d;
    }
}

}  // namespace

// Owns the FreeType and HarfBuzz handles and the word cache. Index 0 of faces is the regular face
// and 1 the bold one; tried and ok record the single attempt made by Init.
struct TextEngine::Impl {
    FT_Library library = nullptr;
    Face faces[2];
    bool tried = false;
    bool ok = false;
    std::string fontFile;
    std::unordered_map<std::string, ShapedWord> words;
    hb_buffer_t* buffer = nullptr;
    std::string key;

    ~Impl()
    {
        // Faces go before the library, since FT_Done_FreeType also frees faces still open and
        // their handles would then be stale.
        for (Face& f : faces) {
            if (f.hb) {
                hb_font_destroy(f.hb);
            }
            if (f.ft) {
                FT_Done_Face(f.ft);
            }
        }
        if (buffer) {
            hb_buffer_destroy(buffer);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }

    bool Open(Face& face, const std::string& path)
    {
        if (path.empty() || FT_New_Face(library, path.c_str(), 0, &face.ft) != 0) {
            face.ft = nullptr;
            return false;
        }
        face.path = path;
        // Metrics become ems by dividing by the units per em: with 1000 units, ascender 800,
        // descender -200 and height 1200 give 0.8, 0.2 and a gap of 0.2.
        face.unitsPerEm = static_cast<float>(std::max<int>(face.ft->units_per_EM, 1));
        face.ascender = static_cast<float>(face.ft->ascender) / face.unitsPerEm;
        face.descender = -static_cast<float>(face.ft->descender) / face.unitsPerEm;
        face.lineGap = std::max(0.0f, static_cast<float>(face.ft->height) / face.unitsPerEm - face.ascender - face.descender);
        FT_Set_Pixel_Sizes(face.ft, 0, 64);
        face.currentPixels = 64;
        // HarfBuzz reads the file itself and shapes in font units: advances then scale to
        // any size without shaping again. FreeType only rasterizes.
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        hb_face_t* hbFace = hb_face_create(blob, 0);
        face.hb = hb_font_create(hbFace);
        // The font holds a reference to its face and the face to its blob, so these local
        // references can be released.
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        hb_font_set_scale(face.hb, static_cast<int>(face.unitsPerEm), static_cast<int>(face.unitsPerEm));
        return true;
    }

    // Does its work once; a failure is remembered as well, so later calls return false at once
    // without searching for fonts again.
    bool Init()
    {
        if (tried) {
            return ok;
        }
        tried = true;
        if (FT_Init_FreeType(&library) != 0) {
            log::Error("Text: FreeType could not start");
            return false;
        }
        buffer = hb_buffer_create();
        bool opened = false;
        if (!fontFile.empty()) {
            opened = Open(faces[0], fontFile);
            if (!opened) {
                log::Warning("Text: could not open font file " + fontFile + "; using the system sans-serif font");
            }
        }
        if (!opened) {
            opened = Open(faces[0], FindFont("sans-serif"));
        }
        if (!opened) {
            log::Error("Text: no font found (install fonts-dejavu-core or name a font file)");
            return false;
        }
        // With a named font file no bold face is looked up, and a match equal to the regular path
        // is no bold either; both lead to synthesized bold.
        const std::string bold = fontFile.empty() ? FindFont("sans-serif:bold") : std::string();
        if (bold.empty() || bold == faces[0].path || !Open(faces[1], bold)) {
            // No bold face: the regular outlines, thickened.
            Open(faces[1], faces[0].path);
            faces[1].synthesizeBold = true;
        }
        ok = true;
        return true;
    }

    const ShapedWord& Shape(int faceIndex, std::string_view text)
    {
        // The face index leads the key because the same word can have different glyphs and
        // advances in each face.
        key.assign(1, static_cast<char>('0' + faceIndex));
        key.append(text);
        auto it = words.find(key);
        if (it != words.end()) {
            return it->second;
        }
        if (words.size() > 50000) {
            words.clear();
        }
        Face& face = faces[faceIndex];
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(face.hb, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        ShapedWord word;
        const float inv = 1.0f / face.unitsPerEm;
        // Emboldening widens the drawn outline, so each glyph also advances 0.04 em further: 0.64
        // pixels at size 16.
        const float bolder = face.synthesizeBold ? 0.04f : 0.0f;
        for (unsigned i = 0; i < count; ++i) {
            const float advance = static_cast<float>(pos[i].x_advance) * inv + bolder;
            word.glyphs.push_back({info[i].codepoint, advance, static_cast<float>(pos[i].x_offset) * inv,
                                   static_cast<float>(pos[i].y_offset) * inv});
            word.advance += advance;
        }
        return words.emplace(key, std::move(word)).first->second;
    }

    const GlyphAtlas::Entry* Glyph(GlyphAtlas& atlas, int faceIndex, std::uint32_t glyph, int pixels)
    {
        // Bit 63 is the face, the bits from 32 up the pixel size and the low 32 the glyph.
        // PlaceWord keeps pixels at 512 or less, so the size never reaches the face bit.
        const std::uint64_t id = (static_cast<std::uint64_t>(faceIndex) << 63) | (static_cast<std::uint64_t>(pixels) << 32) | glyph;
        if (const auto* found = atlas.Find(id)) {
            return found;
        }
        Face& face = faces[faceIndex];
        if (face.currentPixels != pixels) {
            FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(pixels));
            face.currentPixels = pixels;
        }
        if (FT_Load_Glyph(face.ft, glyph, FT_LOAD_NO_HINTING) != 0) {
            // An empty entry is stored for a glyph that cannot be loaded, so later lookups find it
            // and do not try again.
            return atlas.Add(id, 0, 0, 0, nullptr, {0, 0});
        }
        FT_GlyphSlot slot = face.ft->glyph;
        if (face.synthesizeBold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // The strength is in 1/64 pixel: at 48 pixels, 48 * 64 / 24 = 128, which is 2 pixels,
            // about the 0.04 em that Shape adds to the advance.
            FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(pixels * 64 / 24));
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return atlas.Add(id, 0, 0, 0, nullptr, {0, 0});
        }
        const FT_Bitmap& bm = slot->bitmap;
        // The slot's bitmap is overwritten by the next glyph loaded on this face, so it goes into
        // the atlas right away.
        return atlas.Add(id, static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.pitch, bm.buffer, {slot->bitmap_left, slot->bitmap_top});
    }

    // Words, gaps, breaks and sprites, each shaped and measured in its run's style.
    std::vector<Piece> Pieces(const std::vector<TextRun>& runs, const TextSettings& settings)
    {
        std::vector<Piece> pieces;
        for (const TextRun& run : runs) {
            const float size = std::max(run.style.size.value_or(settings.fontSize), 1.0f);
            const int face = run.style.bold ? 1 : 0;
            if (run.sprite >= 0) {
                pieces.push_back({Piece::Sprite, &run, face, size, size, nullptr});
                continue;
            }
            const std::string& t = run.text;
            std::size_t i = 0;
            while (i < t.size()) {
                const char c = t[i];
                if (c == '\n') {
                    pieces.push_back({Piece::Break, &run, face, size, 0.0f, nullptr});
                    ++i;
                } else if (c == ' ' || c == '\t' || c == '\r') {
                    std::size_t j = i;
                    while (j < t.size() && (t[j] == ' ' || t[j] == '\t' || t[j] == '\r')) {
                        ++j;
                    }
                    // Tabs and carriage returns count as one space each: three of them at size 20
                    // with a 0.3 em space give 18 pixels.
                    const ShapedWord& space = Shape(face, " ");
                    pieces.push_back({Piece::Space, &run, face, size, space.advance * size * static_cast<float>(j - i), nullptr});
                    i = j;
                } else {
                    std::size_t j = i;
                    while (j < t.size() && t[j] != '\n' && t[j] != ' ' && t[j] != '\t' && t[j] != '\r') {
                        ++j;
                    }
                    // Splitting at these ASCII bytes is enough for UTF-8, whose multi-byte
                    // characters hold none of them.
                    const ShapedWord& word = Shape(face, std::string_view(t).substr(i, j - i));
                    pieces.push_back({Piece::Word, &run, face, size, word.advance * size, &word});
                    i = j;
                }
            }
        }
        return pieces;
    }

    // Each line measured, aligned and filled with glyph quads, sprite boxes, underlines and links.
    void PlaceLines(const std::vector<Piece>& pieces, const std::vector<LineRange>& lineRanges, const TextSettings& settings,
                    GlyphAtlas& atlas, TextLayout& out)
    {
        const Face& regular = faces[0];
        const float maxWidth = settings.rectSize.x;
        float y = 0.0f;
        float widest = 0.0f;
        std::optional<TextAlign> runningAlign;
        for (const LineRange& range : lineRanges) {
            const std::size_t first = FirstShownPiece(pieces, range);
            const LineMetrics m = MeasureLine(pieces, first, range.last, regular, settings);
            FollowAlignment(pieces, first, range.last, runningAlign);
            TextLayout::Line line;
            line.align = runningAlign.value_or(settings.align);
            line.top = y;
            // Extra line spacing is split above and below: a height of 20 at spacing 1.5 becomes
            // 30, and half the added 10 moves the baseline down by 5.
            line.baseline = y + m.ascent + (m.height - m.height / settings.lineSpacing) * 0.5f;
            line.height = m.height;
            line.width = m.width;
            // A line of 120 in a width of 200 starts at 40 when centred and at 80 when
            // right-aligned; for these two, a line wider than the rectangle gets a negative start.
            line.left = line.align == TextAlign::Left     ? 0.0f
                        : line.align == TextAlign::Center ? (maxWidth - m.width) * 0.5f
                                                          : maxWidth - m.width;
            out.lines.push_back(line);
            widest = std::max(widest, m.width);
            y += m.height;

            float pen = line.left;
            for (std::size_t k = first; k < range.last; ++k) {
                const Piece& p = pieces[k];
                const RunStyle& style = p.run->style;
                glm::vec4 color = style.color.value_or(settings.color);
                // A colour tag keeps its own alpha but fades with the label: 0.5 times 0.5 gives
                // 0.25.
                if (style.color) {
                    color.a *= settings.color.a;
                }
                const float start = pen;
                if (p.kind == Piece::Word) {
                    pen = PlaceWord(p, pen, line.baseline, color, atlas, out);
                } else if (p.kind == Piece::Sprite) {
                    TextLayout::SpriteBox box;
                    box.index = p.run->sprite;
                    box.min = {pen, line.baseline - regular.ascender * p.size};
                    box.max = {pen + p.size, line.baseline - regular.ascender * p.size + p.size};
                    box.color = style.color.value_or(glm::vec4(1.0f, 1.0f, 1.0f, settings.color.a));
                    out.sprites.push_back(box);
                    pen += p.width;
                } else if (p.kind == Piece::Space) {
                    pen += p.width;
                }
                Decorate(pieces, k, range.last, start, pen, line, color, out);
            }
        }
        out.size = {widest, y};
    }

    // A word's glyph quads, snapped to whole pixels at the size they are rendered; returns the pen after it.
    float PlaceWord(const Piece& p, float pen, float baseline, const glm::vec4& color, GlyphAtlas& atlas, TextLayout& out)
    {
        // Above 512 a glyph is rendered at 512 and stretched: size 600 gives a scale of about
        // 1.17. Size 16.4 renders at 16 with scale 1.025, so nearby fractional sizes share
        // bitmaps.
        const int pixels = std::clamp(static_cast<int>(std::lround(p.size)), 1, 512);
        const float scale = p.size / static_cast<float>(pixels);
        for (const ShapedGlyph& g : p.shaped->glyphs) {
            // Read out before the next Glyph call, which may clear the atlas entries or change
            // their uvs.
            const GlyphAtlas::Entry* e = Glyph(atlas, p.face, g.glyph, pixels);
            if (e && e->size.x > 0) {
                TextLayout::Glyph quad;
                // The pen itself stays fractional; rounding just the drawn position keeps errors
                // from adding up along the word.
                const float gx = std::round(pen + g.offsetX * p.size) + static_cast<float>(e->bearing.x) * scale;
                const float gy = std::round(baseline - g.offsetY * p.size) - static_cast<float>(e->bearing.y) * scale;
                quad.min = {gx, gy};
                quad.max = {gx + static_cast<float>(e->size.x) * scale, gy + static_cast<float>(e->size.y) * scale};
                quad.uvMin = e->uvMin;
                quad.uvMax = e->uvMax;
                quad.color = color;
                quad.tagged = p.run->style.color.has_value();
                out.glyphs.push_back(quad);
            }
            pen += g.advance * p.size;
        }
        return pen;
    }
};

TextEngine::TextEngine() : _impl(std::make_unique<Impl>()) {}
TextEngine::~TextEngine() = default;

// Takes effect only before the fonts are first opened, because Init reads the path once.
void TextEngine::SetFontFile(std::string path)
{
    _impl->fontFile = std::move(path);
}

bool TextEngine::Ready() { return _impl->Init(); }

// Opens the fonts if needed; the path is empty when none could be opened.
const std::string& TextEngine::FontPath()
{
    _impl->Init();
    return _impl->faces[0].path;
}

std::string TextEngine::FindFont(const std::string& pattern)
{
#ifdef __EMSCRIPTEN__
    // A page has no font folders: the browser build packs its two faces in at /fonts.
    return pattern.find(":bold") != std::string::npos ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
#else
    std::string result;
    if (!FcInit()) {
        return result;
    }
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) {
        return result;
    }
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to match, so it is copied into result before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            result = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return result;
#endif
}

void TextEngine::Layout(std::string_view text, const TextSettings& settings, TextLayout& out)
{
    // The repeated pass at the end comes through here too, so it adds to the count and clears the
    // first result.
    ++_layoutCount;
    out.Clear();
    if (!_impl->Init()) {
        out.atlasGeneration = _atlas.Generation();
        return;
    }
    const std::uint64_t generationBefore = _atlas.Generation();

    const std::vector<TextRun> runs = Runs(text, settings);
    const std::vector<Piece> pieces = _impl->Pieces(runs, settings);
    const std::vector<LineRange> lines = BreakLines(pieces, settings);
    _impl->PlaceLines(pieces, lines, settings, _atlas, out);
    AlignVertically(settings, out);

    out.atlasGeneration = _atlas.Generation();
    if (out.atlasGeneration != generationBefore) {
        // The atlas grew or started over while we placed glyphs: the early ones point at old
        // places. Every glyph is in it now, so a second pass is exact.
        Layout(text, settings, out);
    }
}

}  // namespace tuko::engine
