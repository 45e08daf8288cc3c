#pragma once
// Itemising: a paragraph of text split into runs of one script and one bidi
// embedding level each. Levels come from the Unicode bidi algorithm with the
// state's level as the paragraph level (every character takes it when the
// state overrides the direction); common and inherited characters (spaces,
// punctuation, marks) join the script of the text around them. With the
// state's digit-substitute flag, ASCII digits that the control's default
// language shows in its national digits become runs of their own digit
// script: always, or with contextual digits only when the closest preceding
// strong character is of that digit set's script (at the start: when the
// state's Arabic-number context is set).
#include "platform/uniscribe/ScriptTypes.h"

#include <vector>

// Writes the runs of chars[0, count) into items, each with its first
// character position and analysis, then one more item whose position is
// count; *itemCount (when not null) receives the number of runs.
// E_INVALIDARG for null text or items, a count of 0 or below or fewer than 2
// items; E_OUTOFMEMORY when the runs and the closing item do not fit
// maxItems.
[[nodiscard]] HRESULT ScriptItemize(const WCHAR* chars, int32_t count, int32_t maxItems, const SCRIPT_CONTROL* control,
                                    const SCRIPT_STATE* state, SCRIPT_ITEM* items, int32_t* itemCount);

// The visual order of runs with the given bidi levels: visualToLogical[v]
// is the run shown at visual position v, logicalToVisual[l] where run l is
// shown (either may be null). E_INVALIDARG for no runs or null levels.
[[nodiscard]] HRESULT ScriptLayout(int32_t count, const BYTE* levels, int32_t* visualToLogical,
                                   int32_t* logicalToVisual);

namespace usp {

// The runs of text[0, count) with the closing item; false when the bidi
// analysis fails.
bool itemize(const WCHAR* chars, int32_t count, const SCRIPT_CONTROL* control, const SCRIPT_STATE* state,
             std::vector<SCRIPT_ITEM>& items);

} // namespace usp
