/*
 * Prepares text for the expression editors without touching a window. An inserted text first loses
 * its caret mark, is then tested as one string literal and cut into joined pieces, and its caret
 * offset is carried through both steps. The comment toggle judges the whole block before it
 * changes a line. No state is kept between calls; the search history belongs to the caller.
 */
#include "designer/formula/ExpressionEditorText.h"

namespace {

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// The end of the piece that starts at `start`: 300 characters on, moved
// back before a doubled quote's second half or a surrogate's low half.
// `pairs` marks the first quote of each doubled quote.
int32_t pieceEnd(const CString& text, const std::vector<bool>& pairs, int32_t start)
{
    int32_t end = start + ExpressionLiteralPieceLength;
    // A mark at end - 1 means the cut would split a doubled quote: with quotes at 299 and 300, end
    // drops from 300 to 299 and both go into the next piece.
    if (end > start + 1 && pairs[static_cast<size_t>(end - 1)])
        --end;
    if (end > start + 1 && isHighSurrogate(text[end - 1]))
        --end;
    return end;
}

} // namespace

bool IsSingleStringLiteral(const CString& text)
{
    const int32_t length = text.GetLength();
    if (length < 2 || text[0] != u'"' || text[length - 1] != u'"')
        return false;
    for (int32_t i = 1; i < length - 1; ++i) {
        if (text[i] != u'"')
            continue;
        // The partner must lie before the closing quote, so "a"" fails: its quote at 2 could only
        // pair with the closing one at 3.
        if (i + 1 >= length - 1 || text[i + 1] != u'"')
            return false;
        ++i;
    }
    return true;
}

ExpressionInsertion PrepareExpressionInsertion(const CString& text, bool hasCaretMark, uint32_t syntax)
{
    ExpressionInsertion result;
    result.text = text;
    if (hasCaretMark) {
        const int32_t mark = text.Find(u'!');
        if (mark >= 0) {
            result.text = text.Left(mark) + text.Mid(mark + 1);
            result.caret = mark;
        }
    }
    const CString& literal = result.text;
    const int32_t length = literal.GetLength();
    if (length <= ExpressionLiteralPieceLength || !IsSingleStringLiteral(literal))
        return result;
    std::vector<bool> pairs(static_cast<size_t>(length), false);
    for (int32_t i = 1; i < length - 1; ++i) {
        if (literal[i] == u'"') {
            pairs[static_cast<size_t>(i)] = true;
            ++i;
        }
    }
    const CString join = syntax == ExpressionBasicSyntax ? CString(u"\" +  _\n\"") : CString(u"\" + \n\"");
    CString joined;
    int32_t start = 0;
    int32_t added = 0;
    int32_t caret = result.caret;
    while (length - start > ExpressionLiteralPieceLength) {
        const int32_t end = pieceEnd(literal, pairs, start);
        joined += literal.Mid(start, end - start);
        joined += join;
        // A caret at or past the cut moves by all the joins so far. With the 6-character join and
        // a 700-character literal, a caret at 650 becomes 656 at the cut at 300 and 662 at the cut
        // at 600; -1 never moves.
        if (result.caret >= end)
            caret = result.caret + added + join.GetLength();
        added += join.GetLength();
        start = end;
    }
    joined += literal.Mid(start);
    result.text = joined;
    result.caret = caret;
    return result;
}

CString ExpressionCommentMark(uint32_t syntax)
{
    return syntax == ExpressionBasicSyntax ? CString(u"'") : CString(u"//");
}

bool AreLinesCommented(const std::vector<CString>& lines, const CString& mark)
{
    if (lines.empty())
        return false;
    for (const CString& line : lines) {
        if (line.IsEmpty() || line.Left(mark.GetLength()) != mark)
            return false;
    }
    return true;
}

std::vector<CString> ToggleLineComments(const std::vector<CString>& lines, const CString& mark)
{
    // One uncommented line makes the block count as uncommented, so toggling twice restores it:
    // //a and b become ////a and //b, then //a and b again.
    const bool commented = AreLinesCommented(lines, mark);
    std::vector<CString> result;
    result.reserve(lines.size());
    for (const CString& line : lines)
        result.push_back(commented ? line.Mid(mark.GetLength()) : mark + line);
    return result;
}

bool AddToSearchHistory(CString* history, int32_t size, const CString& text)
{
    if (text.IsEmpty() || size <= 0)
        return false;
    for (int32_t i = 0; i < size; ++i) {
        if (history[i] == text)
            return false;
    }
    // Copied from the end, so no entry is overwritten before it has moved: a, b, c with d added
    // becomes d, a, b.
    for (int32_t i = size - 1; i > 0; --i)
        history[i] = history[i - 1];
    history[0] = text;
    return true;
}
