#pragma once
// Shaping of one run over a realised face: HarfBuzz turns the characters into
// glyphs in visual order with their clusters and positions, which are then
// converted to the context's logical units.
#include "platform/gdi/FontFaces.h"
#include "platform/uniscribe/ScriptTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct hb_font_t;

namespace usp {

// A HarfBuzz font over the file of a realised face, at that face's size. It
// reads the file itself, so no other user of the face can change its size.
// Positions come out in font units and are scaled here, each advance
// rounded to whole device units as the drawing layer rounds its widths.
class ShapingFont {
public:
    explicit ShapingFont(const GdiFontFace& face);
    ~ShapingFont();
    ShapingFont(const ShapingFont&) = delete;
    ShapingFont& operator=(const ShapingFont&) = delete;

    // Whether the font file could be read.
    bool valid() const { return m_valid; }
    // Whether this font was made for the same face at the same sizes.
    bool matches(const GdiFontFace& face) const;

    hb_font_t* font() const { return m_font; }
    // A distance in font units along the baseline (or across it) in device
    // units, and device units in the context's logical units.
    double deviceAlong(double units) const { return units * m_emX / m_unitsPerEm; }
    double deviceAcross(double units) const { return units * m_emY / m_unitsPerEm; }
    double alongBaseline() const { return m_along; }
    double acrossBaseline() const { return m_across; }
    // Whether the font has a glyph of its own for the character.
    bool hasGlyph(char32_t ch) const;
    // The font's glyph for a character, 0 when it has none.
    uint32_t glyphOf(char32_t ch) const;

private:
    std::string m_path;
    int32_t m_index = 0;
    hb_font_t* m_font = nullptr;
    bool m_valid = false;
    double m_unitsPerEm = 1000;
    double m_emX = 0;
    double m_emY = 0;
    double m_escapement = 0;
    double m_along = 1;
    double m_across = 1;
};

struct ShapedRun {
    std::vector<WORD> glyphs;               // visual order
    std::vector<WORD> clusters;             // per character: the first glyph of its cluster in logical order
    std::vector<SCRIPT_VISATTR> attributes; // per glyph
    std::vector<int32_t> advances;          // per glyph, logical units
    std::vector<GOFFSET> offsets;           // per glyph, logical units
    int32_t missingCharacters = 0;          // characters the font has no glyph for
};

struct ShapeOptions {
    bool displayZeroWidth = false; // zero-width and control characters keep visible glyphs
    bool inhibitLigatures = false;
};

// Shapes chars[0, count) as one run of the analysis' script and direction.
// Characters of a digit script show that script's digits; control characters
// get a blank glyph without advance. SCRIPT_UNDEFINED maps each character to
// its glyph without shaping.
void shapeRun(const ShapingFont& font, const WCHAR* chars, int32_t count, const SCRIPT_ANALYSIS& analysis,
              const ShapeOptions& options, ShapedRun& run);

// Turns a right-to-left run's glyphs (and their attributes and positions)
// from visual into logical order, the cluster map with them.
void toLogicalOrder(ShapedRun& run);

// The advance of each glyph from the font alone (zero for zero-width glyphs)
// and the run's overall ABC widths, for glyphs not just shaped.
void placeGlyphs(const ShapingFont& font, const WORD* glyphs, int32_t count, const SCRIPT_VISATTR* attributes,
                 int32_t* advances, GOFFSET* offsets, ABC* abc);

// The overall ABC widths of placed glyphs: the first glyph's left bearing, the
// last one's right bearing and the rest.
ABC runAbc(const ShapingFont& font, const WORD* glyphs, const int32_t* advances, int32_t count);

} // namespace usp
