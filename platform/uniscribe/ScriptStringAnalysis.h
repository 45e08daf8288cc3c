#pragma once
// What ScriptStringAnalyse keeps of a string: its runs with their glyphs and
// positions, the visual extent and logical width of each character, and what
// drawing needs of the font. Built by StringLayout, drawn by StringDrawing.
#include "platform/gdi/FontFaces.h"
#include "platform/uniscribe/GlyphShaper.h"
#include "platform/uniscribe/ScriptTypes.h"

#include <string>
#include <vector>

namespace usp {

// One run of the string: an item, or the part of an item that a fallback
// face shows.
struct StringRun {
    int32_t first = 0; // first character
    int32_t count = 0;
    SCRIPT_ANALYSIS analysis;
    const GdiFontFace* face = nullptr; // a fallback face; null for the context's font
    ShapedRun shaped;
    int32_t left = 0; // visual position from the string's left edge
    int32_t width = 0;
};

} // namespace usp

struct ScriptStringAnalysis {
    HDC dc = nullptr;
    DWORD flags = 0;
    std::u16string text;              // the characters analysed (after the password mask)
    int32_t outChars = 0;             // the characters kept: all, or those left by SSA_CLIP
    std::vector<usp::StringRun> runs; // logical order
    std::vector<int32_t> visualRuns;  // indices of runs, left to right
    std::vector<int32_t> widths;      // logical width of each kept character
    std::vector<int32_t> left;        // visual extent of each kept character
    std::vector<int32_t> right;
    std::vector<bool> rtl; // whether each kept character runs right to left
    std::vector<SCRIPT_LOGATTR> logAttr;
    SIZE size;
    int32_t hotkey = -1;  // the character underlined as hot key
    bool invalid = false; // some character has no glyph in any face
    bool rtlParagraph = false;
    // The context's font at analysis time, for drawing.
    double escapement = 0;
    double alongBaseline = 1;
    double ascentDevice = 0;
    double heightDevice = 0;
};
