#pragma once
// Caret, word and line-break attributes of each character, from the Unicode
// segmentation rules (grapheme clusters, words, line breaks).
#include "platform/uniscribe/ScriptTypes.h"

#include <vector>

namespace usp {

// One attribute per unit of text[0, count): a caret stop at each grapheme
// start, a word stop at each word start that is not white space, a soft break
// where a line may break before the unit, white space for spaces and tabs,
// and invalid for unpaired surrogates.
std::vector<SCRIPT_LOGATTR> logicalAttributes(const WCHAR* text, int32_t count);

} // namespace usp
