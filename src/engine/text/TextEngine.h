#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace tuko::engine {

// Fonts, shaping and the glyph atlas of a scene (a scene service). The font is DejaVu Sans
// or whatever fontconfig offers as sans-serif, unless SetFontFile names one. Needs no GPU.
class TextEngine {
public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Takes effect before the first layout; an unreadable file falls back to the system font.
    void SetFontFile(std::string path);
    // False (and a logged reason, once) when no font at all could be opened; layouts are empty.
    bool Ready();
    const std::string& FontPath();

    void Layout(std::string_view text, const TextSettings& settings, TextLayout& out);

    GlyphAtlas& Atlas() { return _atlas; }
    // How many layouts ran: lets tests see that unchanged labels do not lay out again.
    std::uint64_t LayoutCount() const { return _layoutCount; }

    // Finds a font file through fontconfig ("sans-serif", "sans-serif:bold", ...).
    static std::string FindFont(const std::string& pattern);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    GlyphAtlas _atlas;
    std::uint64_t _layoutCount = 0;
};

}  // namespace tuko::engine
