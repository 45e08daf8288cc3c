#pragma once
// Text by Unicode code points: counting, indexing, cutting, reversing and
// replacing so that a surrogate pair is one character and is never split.
// A high surrogate always takes the unit after it (unless that is the
// terminator), as CodeUnitIndex walks; a surrogate that is not part of a
// proper pair reads as the replacement character 0xFFFD.
#include "foundation/strings/CSString.h"

#include <cstdint>

constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// -1 for null, 0 for an empty text, otherwise
// CountCodePointsInUnits(text, length - 1) + 1.
int32_t CountCodePoints(const char16_t* text);

// The position one code point on: two units at a high surrogate, else one.
// It never passes the terminator: at the terminator it stays, and a high
// surrogate that ends the text moves on by one. Null for null.
const char16_t* NextCodePoint(const char16_t* position);
char16_t* NextCodePoint(char16_t* position);

// A value below 0x10000 unchanged; otherwise the code point of the pair form
// high << 16 | low, or 0xFFFD when either half is not of its kind.
uint32_t DecodeSurrogatePair(uint32_t value);

// 0xFFFD above 0x10FFFF, a value below 0x10000 unchanged, otherwise the pair
// form high << 16 | low.
uint32_t EncodeSurrogatePair(uint32_t codePoint);

// The code point at code-point index `index`; -1 for a null text or an index
// outside 0..CountCodePoints - 1. A surrogate is decoded with the unit after
// it, so a lone one gives 0xFFFD.
int32_t CodePointAt(const char16_t* text, int32_t index);

// The pieces below are written to `out`; `text` may be `out` itself.

// `count` code points from code point `start` (fewer at the end; a negative
// start counts as 0, a non-positive count gives an empty text).
void MidCodePoints(CSString& out, const CSString& text, int32_t start, int32_t count);
// The first n code points.
void LeftCodePoints(CSString& out, const CSString& text, int32_t n);
// The code points from index n to the end; empty when there are fewer than n.
void MidCodePointsToEnd(CSString& out, const CSString& text, int32_t n);
// The last n code points; the whole text when it has fewer.
void RightCodePoints(CSString& out, const CSString& text, int32_t n);
// The first n units (empty for n <= 0), one fewer when the last one kept is
// a high surrogate.
void LeftUnitsNoSplit(CSString& out, const CSString& text, int32_t n);
// The code points in reverse order, each pair kept in its own order.
void ReverseCodePoints(CSString& out, const CSString& text);
// The text of one code point: one unit, or the high and the low surrogate;
// 0xFFFD for a value above 0x10FFFF.
void CodePointToString(CSString& out, uint32_t codePoint);

// Replaces the code point at `index` by `codePoint`; at or past the end the
// code point is appended.
void ReplaceCodePointAt(CSString& text, int32_t index, uint32_t codePoint);

// Character classes of a code point. Up to 0xFFFF the unit's class word
// decides; above it there is no class word, and such a code point counts as
// alphabetic (and so alphanumeric) only.
bool IsSpaceCodePoint(uint32_t codePoint);
bool IsAlphaCodePoint(uint32_t codePoint);
bool IsAsciiDigitCodePoint(uint32_t codePoint);
bool IsDigitCodePoint(uint32_t codePoint);
bool IsAlnumCodePoint(uint32_t codePoint);
bool IsUpperCodePoint(uint32_t codePoint);
bool IsLowerCodePoint(uint32_t codePoint);
