#pragma once
// The string functions: a whole string analysed once (itemised, shaped with
// the font selected into a context and its fallback faces, placed), then
// measured, hit-tested and drawn through the analysis.
#include "platform/uniscribe/ScriptTypes.h"

// Analyses count characters of text: UTF-16 when charset is -1, else bytes
// of that character set's code page. glyphHint is only a hint. With SSA_CLIP
// and a required width above 0 the string is cut after the last whole
// cluster that fits; with SSA_FIT it is widened or narrowed to that width.
// widths (may be null) gives each character's logical width; tabs (may be
// null) the stops for SSA_TAB; inClass is not used. E_INVALIDARG for a null
// context, text or result, a count of 0 or below, an unknown character set
// or a context without a usable font.
[[nodiscard]] HRESULT ScriptStringAnalyse(HDC dc, const void* text, int32_t count, int32_t glyphHint, int32_t charset,
                                          DWORD flags, int32_t requiredWidth, SCRIPT_CONTROL* control,
                                          SCRIPT_STATE* state, const int32_t* widths, SCRIPT_TABDEF* tabs,
                                          const BYTE* inClass, SCRIPT_STRING_ANALYSIS* analysis);

// Draws the analysed string at (x, y) into the context it was analysed on,
// with that context's text alignment and colours; options take ETO_OPAQUE
// and ETO_CLIPPED with rect. Characters [selectionStart, selectionEnd) are
// highlighted (the text keeps its colour when disabled).
[[nodiscard]] HRESULT ScriptStringOut(SCRIPT_STRING_ANALYSIS analysis, int32_t x, int32_t y, UINT options,
                                      const RECT* rect, int32_t selectionStart, int32_t selectionEnd, BOOL disabled);

// Releases the analysis and sets it to null. E_INVALIDARG for null.
[[nodiscard]] HRESULT ScriptStringFree(SCRIPT_STRING_ANALYSIS* analysis);

// The string's width and height in logical units; null for a null analysis.
const SIZE* ScriptString_pSize(SCRIPT_STRING_ANALYSIS analysis);
// The number of characters kept after clipping; null for a null analysis.
const int32_t* ScriptString_pcOutChars(SCRIPT_STRING_ANALYSIS analysis);
// One attribute per kept character; null for a null analysis.
const SCRIPT_LOGATTR* ScriptString_pLogAttr(SCRIPT_STRING_ANALYSIS analysis);

// The x of a character's leading (or trailing) edge from the string's left
// edge; the leading edge of a right-to-left character is its right side.
// character may be the count of kept characters (its leading edge is the
// end of the last one). E_INVALIDARG out of range.
[[nodiscard]] HRESULT ScriptStringCPtoX(SCRIPT_STRING_ANALYSIS analysis, int32_t character, BOOL trailing, int32_t* x);

// The character at x and whether x is in its trailing half. Left of the
// string: -1 and trailing 1 for a left-to-right paragraph, the count and 0
// for a right-to-left one; right of it the other way round.
[[nodiscard]] HRESULT ScriptStringXtoCP(SCRIPT_STRING_ANALYSIS analysis, int32_t x, int32_t* character,
                                        int32_t* trailing);

// The logical width of each kept character.
[[nodiscard]] HRESULT ScriptStringGetLogicalWidths(SCRIPT_STRING_ANALYSIS analysis, int32_t* widths);

// For each kept character, the position of its cluster's first glyph among
// all glyphs of the string in visual order.
[[nodiscard]] HRESULT ScriptStringGetOrder(SCRIPT_STRING_ANALYSIS analysis, UINT* order);

// S_OK when every character has a glyph and the text is well formed, S_FALSE
// when not.
[[nodiscard]] HRESULT ScriptStringValidate(SCRIPT_STRING_ANALYSIS analysis);
