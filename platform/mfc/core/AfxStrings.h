#pragma once
// The framework's small text helpers: prompts with inserted arguments,
// parts of separated lists, and the names within a path.
#include "platform/mfc/core/CString.h"

// `format` with every "%1" replaced by `argument` (and "%2" by `second`);
// any other '%' stays as it is.
CString AfxFormatText(const char16_t* format, const char16_t* argument, const char16_t* second = nullptr);
// String `id` of the framework's string table with the arguments
// inserted; empty when the table has no such string.
void AfxFormatString1(CString& result, UINT id, const char16_t* argument);
void AfxFormatString2(CString& result, UINT id, const char16_t* first, const char16_t* second);

// Part `index` of `text` split at `separator`; FALSE (and empty) when the
// text has fewer parts.
BOOL AfxExtractSubString(CString& result, const char16_t* text, int index, char16_t separator = u'\n');

// The part of `path` after its last '/' or '\\'.
CString AfxGetFileName(const char16_t* path);
// The part of `path` after its last '/', '\\' or ':'.
CString AfxGetFileTitle(const char16_t* path);
// Whether two paths name the same file as the framework compares them:
// the texts as given, without normalising (names here are case-sensitive).
BOOL AfxComparePath(const char16_t* first, const char16_t* second);
