#pragma once
// The item-level measuring calls beside shaping: break attributes of an
// item's characters, the property table of the script ids, the logical
// width of each character of a shaped item, and justification of its
// glyph advances.
#include "platform/uniscribe/ScriptTypes.h"

// One attribute per character of chars[0, count) (see logicalAttributes).
// E_INVALIDARG for null text, analysis or attributes or a count of 0 or
// below.
[[nodiscard]] HRESULT ScriptBreak(const WCHAR* chars, int32_t count, const SCRIPT_ANALYSIS* analysis,
                                  SCRIPT_LOGATTR* attributes);

// The property table, indexed by script id; *count is its length. The table
// lives for the process. E_INVALIDARG for null arguments.
[[nodiscard]] HRESULT ScriptGetProperties(const SCRIPT_PROPERTIES*** properties, int32_t* count);

// The width of each of the count characters of a shaped item: each cluster's
// advances shared out evenly over its characters (the first takes what the
// division leaves). Glyphs are in visual order unless the analysis asks for
// logical order. E_INVALIDARG for null arrays or counts of 0 or below.
[[nodiscard]] HRESULT ScriptGetLogicalWidths(const SCRIPT_ANALYSIS* analysis, int32_t count, int32_t glyphCount,
                                             const int32_t* advances, const WORD* clusters,
                                             const SCRIPT_VISATTR* attributes, int32_t* widths);

// Spreads dx over the advances into justified: over the blanks (classes
// SCRIPT_JUSTIFY_BLANK and SCRIPT_JUSTIFY_ARABIC_BLANK) when there are any,
// else over the other cluster starts that may be widened, else over the last
// glyph; the first glyphs take what the division leaves. A narrowing dx
// (below 0) takes from the same glyphs, never below zero width. minKashida
// is not used: no kashida is inserted. E_INVALIDARG for null arrays or a
// count of 0 or below.
[[nodiscard]] HRESULT ScriptJustify(const SCRIPT_VISATTR* attributes, const int32_t* advances, int32_t count,
                                    int32_t dx, int32_t minKashida, int32_t* justified);
