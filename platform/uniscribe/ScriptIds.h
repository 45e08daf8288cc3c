#pragma once
// The numbering of SCRIPT_ANALYSIS::eScript. 0 is SCRIPT_UNDEFINED; a
// Unicode script is its ICU script code + 1; a run of ASCII digits shown in
// national digits has an id of its own per digit set, from
// digitScriptBase on, so that shaping knows which digits to show.
#include "platform/base/WinTypes.h"

namespace usp {

constexpr WORD digitScriptBase = 512;

// The id of the Unicode script with this ICU code.
WORD scriptIdOfUnicodeScript(int32_t icuScript);

// The ICU script code of an id; nothing (-1) for SCRIPT_UNDEFINED and ids
// that are not in use. A digit id gives the script of its digits.
int32_t unicodeScriptOfId(WORD id);

// The id of the digit set whose zero is nativeZero; SCRIPT_UNDEFINED when
// the set is not known or nativeZero is '0'.
WORD digitScriptId(char16_t nativeZero);

// The zero of a digit id's digits; 0 for an id that is not a digit id.
char16_t nativeZeroOf(WORD id);

// Whether the script of this id needs shaping beyond one glyph per
// character (joining, reordering, marks); other scripts are shaped without
// ligatures or kerning so that their advances equal the font's character
// widths.
bool isComplexScript(WORD id);

} // namespace usp
