#pragma once
// Whether a changed selection stays within the records an earlier one
// selected. Saved records hold only the records their selection accepted,
// so a new selection can be applied to them only when it accepts no record
// the earlier one rejected. That is decided on the formula texts: a
// selection is the conditions joined by "and" at its top level, and a later
// selection that keeps every condition of the earlier one (and may add
// more) accepts a part of what the earlier one accepted. Anything else (a
// condition dropped or changed, an "or" added) may reach further, and the
// records must be read again.
#include "platform/mfc/core/CString.h"

#include <string>
#include <vector>

// The top-level conditions of a selection text, each without comments and
// enclosing parentheses, with white space only between two words and in
// lower case outside quoted texts;
// none for an empty text (a selection that accepts every record). A text
// longer than MaxSelectionScopeLength gives one condition: the whole text.
inline constexpr size_t MaxSelectionScopeLength = 65536;
std::vector<std::u16string> SelectionConditions(const CString& text);

// Every condition of `earlier` is one of `later`'s.
bool SelectionStaysWithin(const CString& earlier, const CString& later);
