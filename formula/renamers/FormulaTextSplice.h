#pragma once
// Putting new text into a formula text at ranges found in its parse tree.
// Offsets are UTF-16 units of the stored text, as the tree's spans are.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// The characters [start, end) of a text to be replaced by `text`.
struct FLTextReplacement {
    uint32_t start = 0;
    uint32_t end = 0;
    CString text;
};

// `text` with the replacements put in, taken in the order of their starts:
// the text up to each start, the replacement, and on from its end. A range
// that lies outside the text or overlaps one put in before is left out, so
// a tree that names one place twice changes it once.
CString SpliceFormulaText(const CString& text, std::vector<FLTextReplacement> replacements);
