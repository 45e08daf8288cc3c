#pragma once
// The text work of the expression editors that needs no window: the text a
// picked tree item inserts (its caret mark taken out, a long string literal
// cut into literals the compiler accepts), the comment toggle over whole
// lines, and the find and replace histories.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// The longest string literal inserted in one piece.
constexpr int32_t ExpressionLiteralPieceLength = 300;
// The syntaxes: the first formula syntax and the Basic syntax.
constexpr uint32_t ExpressionFirstSyntax = 0;
constexpr uint32_t ExpressionBasicSyntax = 1;

struct ExpressionInsertion {
    CString text;
    // Where the caret goes, counted from the start of `text`; -1 for after it.
    int32_t caret = -1;
};

// The first "!" removed when `hasCaretMark` (its place becomes the caret);
// then a text that is exactly one complete string literal ("..." with its
// quotes doubled inside) longer than 300 characters is cut into pieces of
// at most 300, never between the two quotes of a doubled quote nor inside a
// surrogate pair; each piece but the last is followed by `" + `, in the
// Basic syntax by ` _` as well, then by a line feed and a new opening quote.
ExpressionInsertion PrepareExpressionInsertion(const CString& text, bool hasCaretMark, uint32_t syntax);

// Whether `text` is one complete string literal in double quotes.
bool IsSingleStringLiteral(const CString& text);

// The comment mark of a syntax: "'" for the Basic syntax, "//" otherwise.
CString ExpressionCommentMark(uint32_t syntax);
// True when every line starts with `mark` (an empty line never does).
bool AreLinesCommented(const std::vector<CString>& lines, const CString& mark);
// The lines with one mark removed from each when all are commented, else
// with the mark put before each.
std::vector<CString> ToggleLineComments(const std::vector<CString>& lines, const CString& mark);

// A used find or replace text: an empty text or one equal (with case) to
// an entry changes nothing; otherwise the entries move down one place, the
// last is dropped and the text becomes entry 0. True when it changed.
bool AddToSearchHistory(CString* history, int32_t size, const CString& text);
