#pragma once
// The two rules for carriage returns and line feeds in text: a text
// element never holds one (line breaks are paragraphs), so text read into
// an element is cleaned, and text appended to a text definition is cut
// into one piece per paragraph.
#include "platform/mfc/core/CString.h"

#include <vector>

namespace LineBreaks {

// Scans for the first carriage return or line feed again and again: one
// that ends the text is cut off and cleaning ends; otherwise a partner
// character right after it (the other one of the two) is removed and the
// found character becomes a space.
void clean(CString& text);

// The pieces between line breaks, in order. One carriage return or line
// feed is a break; a carriage return followed by a line feed, or the
// reverse, is one break; two equal characters are two. With
// `ignoreFinalBreak` a break that ends the text starts no further piece;
// without it the text ends with an empty piece.
std::vector<CString> split(const CString& text, bool ignoreFinalBreak);

} // namespace LineBreaks
