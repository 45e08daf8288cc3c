#pragma once
// Matching a whole text against a wildcard pattern: '*' stands for any run
// of code points, '?' for one code point, and '\' makes the next pattern
// character literal. A '\' of the pattern also takes an optional '\' of the
// text, so "\*" matches "*" and "\*", and "\\" matches one backslash or two.
// A null text or pattern counts as empty.
//
// The time is bounded by the product of the text and pattern lengths, also
// for patterns with many stars, and the stack does not grow with them.

// True when the whole text matches; units are compared exactly.
bool WildcardMatch(const char16_t* text, const char16_t* pattern);

// Without caseSensitive both are compared as upper-cased copies.
bool WildcardMatchCase(const char16_t* text, const char16_t* pattern, bool caseSensitive);
