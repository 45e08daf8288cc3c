#pragma once
// Shaping, placing and drawing one item: the run-level calls under the
// string functions, for callers that lay out text themselves.
#include "platform/uniscribe/ScriptTypes.h"

// Turns chars[0, count) of one item into glyphs of the font selected into dc
// (or the cache's font when dc is null): glyphs in visual order,
// clusters[i] the glyph that starts character i's cluster, attributes per
// glyph (may be null). E_INVALIDARG for null or empty arguments,
// E_OUTOFMEMORY when more than maxGlyphs glyphs result, E_PENDING without
// context and filled cache, USP_E_SCRIPT_NOT_IN_FONT when the font lacks a
// character of a script item (shape it again with SCRIPT_UNDEFINED or another
// font).
[[nodiscard]] HRESULT ScriptShape(HDC dc, SCRIPT_CACHE* cache, const WCHAR* chars, int32_t count, int32_t maxGlyphs,
                                  SCRIPT_ANALYSIS* analysis, WORD* glyphs, WORD* clusters, SCRIPT_VISATTR* attributes,
                                  int32_t* glyphCount);

// The advance (logical units) and offset of each glyph, and the run's ABC
// widths (abc and offsets may be null). Glyphs just shaped with the same
// cache keep the positions shaping gave them (kerning, marks); others get
// the font's advances.
[[nodiscard]] HRESULT ScriptPlace(HDC dc, SCRIPT_CACHE* cache, const WORD* glyphs, int32_t count,
                                  const SCRIPT_VISATTR* attributes, SCRIPT_ANALYSIS* analysis, int32_t* advances,
                                  GOFFSET* offsets, ABC* abc);

// Draws placed glyphs of dc's font from (x, y) with dc's text alignment and
// colours; options take ETO_OPAQUE and ETO_CLIPPED with rect. Justified
// advances replace the advances when given; offsets may be null.
[[nodiscard]] HRESULT ScriptTextOut(HDC dc, SCRIPT_CACHE* cache, int32_t x, int32_t y, UINT options, const RECT* rect,
                                    const SCRIPT_ANALYSIS* analysis, const WCHAR* reserved, int32_t reservedCount,
                                    const WORD* glyphs, int32_t count, const int32_t* advances,
                                    const int32_t* justified, const GOFFSET* offsets);
