#pragma once
// Text rules of OLAP report fields and stored member paths. A field that
// stands for one level of a dimension is named "<dimension>, Level <n>",
// optionally followed by " (long)"; a stored member path joins its steps with
// two backslashes and may begin with two.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// `dimension`, and for a level of 0 or more ", Level " and the level, and
// " (long)" when `longForm` is set. A negative level gives the bare name.
void BuildLevelFieldName(const CString& dimension, int16_t level, CString& name, bool longForm);
// The reverse. `longForm` becomes false; when the name has a ",", the
// dimension is the text before the first one, and a " (long)" at or after
// it sets `longForm` and ends the text that the level is read from. The
// level is the run of decimal digits at the end of that text, 0 when it
// ends in another character and 32767 for a larger run. Without a comma
// `dimension` is left as it was.
void ParseLevelFieldName(const CString& name, CString& dimension, int16_t& level, bool& longForm);
// As ParseLevelFieldName without the long form; a name without a "," gives
// itself and level 0.
void SplitLevelFieldName(const CString& name, CString& dimension, int16_t& level);
// The level at the end of a field's name, read as ParseLevelFieldName reads
// it.
int16_t GetLevelFromFieldName(const CString& fieldName);

// The name with every blank, "!", "(", ")" and "." made "_".
void MakeOlapSafeName(const CString& name, CString& safe);
// A stored path in the component's form: for a cube that speaks the
// bracketed dialect, a leading pair of backslashes is dropped and, unless the
// path then begins with "[", the steps are bracketed and joined by ".";
// otherwise every pair of backslashes becomes "@".
void ToOlapMemberPath(const CString& stored, CString& path, bool bracketedDialect);
// Keeps the last step of a path: while the text holds a backslash, only what
// follows two characters after the first one is kept.
void StripOlapPathPrefix(CString& text);
// Drops each run from a "$" (not the first character) to the next "]", not
// the bracket itself; a "$" without a "]" after it ends the stripping.
void StripOlapNameSuffixes(CString& text);
