#pragma once
// One part of a font that a font change across several objects sets: its
// size, its face, its whole style (bold, italic, underline, strike-out),
// or one style on or off, the others as each font has them.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class LogicalFont;
class FontManager;

struct RDFontChange {
    enum Part { Size, Face, Style, Bold, Italic, Underline };
    static constexpr uint16_t NormalWeight = 400;
    static constexpr uint16_t BoldWeight = 700;

    static RDFontChange size(int32_t twips) { return RDFontChange{Size, twips, CString(), 0, 0, 0, 0}; }
    static RDFontChange face(const CString& name) { return RDFontChange{Face, 0, name, 0, 0, 0, 0}; }
    static RDFontChange style(uint16_t weight, uint16_t italic, uint16_t underline, uint16_t strikeOut)
    {
        return RDFontChange{Style, 0, CString(), weight, italic, underline, strikeOut};
    }
    // `part` is Bold, Italic or Underline.
    static RDFontChange oneStyle(Part part, bool on)
    {
        const uint16_t flag = on ? 1 : 0;
        return RDFontChange{part, 0, CString(), on ? BoldWeight : NormalWeight, flag, flag, 0};
    }

    // Whether `font` already has the value.
    bool isIn(const LogicalFont& font) const;
    // The manager's font that is `font` with the part changed; none when it
    // cannot be made.
    LogicalFont* applyTo(const LogicalFont& font, FontManager& manager) const;

    Part part;
    int32_t sizeTwips;
    CString faceName;
    uint16_t weight;
    uint16_t italic;
    uint16_t underline;
    uint16_t strikeOut;
};
