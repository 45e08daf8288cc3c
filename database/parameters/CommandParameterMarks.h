#pragma once
// The "{?name}" marks of a command's SQL text and the list of parameter
// descriptions that goes with the command: which descriptions the text
// refers to, found by name whatever the letter case.
#include "database/parameters/PromptParameterValue.h"

#include <cstdint>

// The text holds "{?".
bool hasParameterMark(const CString& text);
// The name of the mark at the start of `mark` ("{?" first): what follows
// up to the first "}"; empty when no "}" closes it before the next "{?".
CString extractParameterName(const CString& mark);
// The first description of that name, ignoring letter case; -1 when none.
int32_t findParameterByName(const CString& name, const PromptParameterValueList& list);
// Takes the first description of that name out of the list without
// deleting it; none when there is none.
PromptParameterValue* removeParameterByName(const CString& name, PromptParameterValueList& list);
// Deletes every description and empties the list.
void deleteAllParameters(PromptParameterValueList& list);
// A new description like `value`, its default value duplicated; none when
// memory runs out.
PromptParameterValue* copyParameter(const PromptParameterValue& value);
// Appends a copy of every description of `source` to `target`; 14594 when
// memory runs out (what was copied stays).
[[nodiscard]] uint32_t copyParameterList(const PromptParameterValueList& source, PromptParameterValueList& target);
// Each of `values` (the engine's parameters of a command) takes over the
// prompting text, value type and default of the description of its name
// in `described`, the user's.
void takeParameterDescriptions(const PromptParameterValueList& described, PromptParameterValueList& values);
// Marks in use every description whose name a mark of the text gives.
// Marks are read in order; an unclosed mark names nothing and the search
// goes on at the next "{?", so "{?a {?b}" marks b.
void markReferencedParameters(const CString& text, PromptParameterValueList& list);
