/*
 * Keeps the text as a vector of lines that is never empty, with a bookmark flag beside each line.
 * Edits pass through edit, which clamps and orders the positions, changes the lines with rawDelete
 * and rawInsert, records an undo step and ends in changed. Undo and redo replay the recorded steps
 * with the same two raw methods and also end in changed. That call marks the text as modified,
 * cuts back the cached span states and tells the listener. Colouring scans a line from the span
 * open at its start, a state worked out on demand from the lines above.
 */
#include "widgets/editor/CSSECEdit.h"

#include "widgets/editor/CSEditLangManager.h"

#include <algorithm>

namespace {

// What lineText hands out for a line out of range; it returns a reference, so the empty string
// must outlive the call.
const std::u16string editModelNoLine;

// Decides what a word is both for joining typed characters into one undo step and for colouring.
// Units from 0x00C0 up count without a closer look, surrogate halves among them, so a pair is not
// split.
bool editModelWordCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c >= 0x00C0;
}

// Folds A to Z only: a search that ignores case still tells accented capitals from their small
// letters.
char16_t editModelFolded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool editModelMatchesAt(const std::u16string& line, size_t at, std::u16string_view text, bool matchCase)
{
    // Without this test the loop would read past the end of the line.
    if (at + text.size() > line.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t a = line[at + i];
        const char16_t b = text[i];
        if (a != b && (matchCase || editModelFolded(a) != editModelFolded(b)))
            return false;
    }
    return true;
}

// Joins a run to the one before it when they touch and share a class. scanLine relies on this, as
// it adds plain text one character at a time: three blanks in a row become one run of length 3.
void editModelAddRun(std::vector<CSEditColourRun>& runs, int column, int length, int colorClass)
{
    if (length <= 0)
        return;
    if (!runs.empty() && runs.back().colorClass == colorClass && runs.back().column + runs.back().length == column) {
        runs.back().length += length;
        return;
    }
    runs.push_back(CSEditColourRun{column, length, colorClass});
}

} // namespace

// An empty text is one empty line, not no lines; endPosition and clamp count on that.
CSSECEdit::CSSECEdit() : m_lines(1), m_bookmarks(1, 0), m_openSpans(1) {}

CSSECEdit::~CSSECEdit() = default;

const std::u16string& CSSECEdit::lineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return editModelNoLine;
    return m_lines[static_cast<size_t>(line)];
}

SECEditPos CSSECEdit::endPosition() const
{
    return SECEditPos{lineCount() - 1, static_cast<int>(m_lines.back().size())};
}

SECEditPos CSSECEdit::clamp(SECEditPos position) const
{
    position.line = std::clamp(position.line, 0, lineCount() - 1);
    // The column is limited by the line already clamped above, so the line must come first.
    position.column = std::clamp(position.column, 0, lineLength(position.line));
    return position;
}

int CSSECEdit::offsetOf(SECEditPos position) const
{
    position = clamp(position);
    int offset = 0;
    for (int line = 0; line < position.line; ++line)
        offset += lineLength(line) + 2;
    return offset + position.column;
}

SECEditPos CSSECEdit::positionOf(int offset) const
{
    offset = std::max(offset, 0);
    for (int line = 0; line < lineCount(); ++line) {
        const int length = lineLength(line);
        // The last line takes whatever offset is left, cut to its length.
        if (offset <= length || line == lineCount() - 1)
            return SECEditPos{line, std::min(offset, length)};
        offset -= length + 2;
        if (offset < 0)
            return SECEditPos{line, length};
    }
    return endPosition();
}

CString CSSECEdit::getText() const
{
    return getText(SECEditPos{}, endPosition());
}

// The positions may come in either order and may lie outside the text. Breaks are written as
// "\r\n" whatever form they had when they were inserted.
CString CSSECEdit::getText(SECEditPos from, SECEditPos to) const
{
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    if (from.line == to.line)
        return CString(m_lines[static_cast<size_t>(from.line)].substr(static_cast<size_t>(from.column),
                                                                       static_cast<size_t>(to.column - from.column)));
    std::u16string text = m_lines[static_cast<size_t>(from.line)].substr(static_cast<size_t>(from.column));
    for (int line = from.line + 1; line < to.line; ++line)
        text += u"\r\n" + m_lines[static_cast<size_t>(line)];
    text += u"\r\n" + m_lines[static_cast<size_t>(to.line)].substr(0, static_cast<size_t>(to.column));
    return CString(std::move(text));
}

SECEditPos CSSECEdit::endOf(SECEditPos at, std::u16string_view text) const
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            ++at.line;
            at.column = 0;
        } else {
            ++at.column;
        }
    }
    return at;
}

// Puts text in without recording it or telling anyone; `at` must already lie within the text.
// Inserting "x\r\ny" at column 2 of "abcd" leaves "abx", adds the line "ycd" and returns column 1
// of the new line.
SECEditPos CSSECEdit::rawInsert(SECEditPos at, std::u16string_view text)
{
    std::u16string& first = m_lines[static_cast<size_t>(at.line)];
    if (text.find_first_of(u"\r\n") == std::u16string_view::npos) {
        first.insert(static_cast<size_t>(at.column), text);
        return SECEditPos{at.line, at.column + static_cast<int>(text.size())};
    }
    std::u16string tail = first.substr(static_cast<size_t>(at.column));
    first.erase(static_cast<size_t>(at.column));
    std::vector<std::u16string> added;
    std::u16string current;
    bool firstLine = true;
    // The first piece is added to the line the insertion starts in; later pieces wait in `added`,
    // since inserting into m_lines at once could invalidate `first`.
    auto flush = [&] {
        if (firstLine)
            first += current;
        else
            added.push_back(current);
        firstLine = false;
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            flush();
        } else {
            current.push_back(text[i]);
        }
    }
    // Taken before the tail is joined on, so the returned position stands between the new text and
    // the old rest of the line.
    const int column = static_cast<int>(current.size());
    added.push_back(current + tail);
    const auto where = static_cast<ptrdiff_t>(at.line + 1);
    m_lines.insert(m_lines.begin() + where, added.begin(), added.end());
    // The bookmarks grow at the same place and by the same count as the lines, which keeps the
    // flags on their own lines.
    m_bookmarks.insert(m_bookmarks.begin() + where, added.size(), 0);
    return SECEditPos{at.line + static_cast<int>(added.size()), column};
}

// Takes out a range that must be clamped and in order, and returns it as text for the undo step.
// The first line stays and receives the rest of the last one, so the model keeps at least one
// line, and a bookmark on the first line survives.
std::u16string CSSECEdit::rawDelete(SECEditPos from, SECEditPos to)
{
    // The text has to be read before the lines are changed.
    std::u16string removed = getText(from, to).str();
    std::u16string& first = m_lines[static_cast<size_t>(from.line)];
    if (from.line == to.line) {
        first.erase(static_cast<size_t>(from.column), static_cast<size_t>(to.column - from.column));
        return removed;
    }
    first = first.substr(0, static_cast<size_t>(from.column)) +
            m_lines[static_cast<size_t>(to.line)].substr(static_cast<size_t>(to.column));
    m_lines.erase(m_lines.begin() + from.line + 1, m_lines.begin() + to.line + 1);
    m_bookmarks.erase(m_bookmarks.begin() + from.line + 1, m_bookmarks.begin() + to.line + 1);
    return removed;
}

// Adds a step to the undo history, or lengthens the last step when typing goes on. Typing "ab cd"
// makes three steps, "ab", the blank and "cd", because a blank neither joins a word nor lets one
// join it. A new edit drops the redo history, whose positions fit only the text as it was.
void CSSECEdit::record(Change change)
{
    m_redo.clear();
    if (change.typed && !m_undo.empty()) {
        Change& last = m_undo.back();
        // A word typed character by character is one step.
        if (last.typed && last.removed.empty() && change.removed.empty() && endOf(last.at, last.inserted) == change.at &&
            !last.inserted.empty() && editModelWordCharacter(last.inserted.back()) && change.inserted.size() == 1 &&
            editModelWordCharacter(change.inserted[0])) {
            last.inserted += change.inserted;
            return;
        }
    }
    m_undo.push_back(std::move(change));
    while (m_undo.size() > m_undoLimit)
        m_undo.pop_front();
}

void CSSECEdit::changed(int firstLine)
{
    m_modified = TRUE;
    m_spansKnown = std::min(m_spansKnown, static_cast<size_t>(std::max(firstLine, 0)) + 1);
    if (m_listener)
        m_listener(firstLine);
}

bool CSSECEdit::insertText(SECEditPos at, std::u16string_view text, SECEditPos* end, bool typed)
{
    return edit(at, at, text, end, typed);
}

bool CSSECEdit::deleteText(SECEditPos from, SECEditPos to)
{
    return edit(from, to, u"", nullptr, false);
}

bool CSSECEdit::replaceText(SECEditPos from, SECEditPos to, std::u16string_view text, SECEditPos* end)
{
    return edit(from, to, text, end, false);
}

// The one path for inserting, deleting and replacing; a plain insertion comes with `from` equal to
// `to`. Positions need not be in order or within the text.
bool CSSECEdit::edit(SECEditPos from, SECEditPos to, std::u16string_view text, SECEditPos* end, bool typed)
{
    if (m_readOnly)
        return false;
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    Change change;
    change.at = from;
    change.typed = typed;
    change.removed = rawDelete(from, to);
    const SECEditPos after = rawInsert(from, text);
    // Read back from the model instead of copied from `text`, so that breaks are recorded as
    // "\r\n" even if a lone "\n" was passed in.
    change.inserted = getText(from, after).str();
    if (end)
        *end = after;
    // An edit that takes nothing out and puts nothing in leaves no undo step.
    if (!change.removed.empty() || !change.inserted.empty())
        record(std::move(change));
    // Comes last, so the listener sees the finished text and the new undo state.
    changed(from.line);
    return true;
}

// Reverses the newest step: the inserted text is deleted from its recorded place and the removed
// text put back. If "x" replaced "ab" at column 3, columns 3 to 4 are deleted, "ab" returns and
// the caret gets column 5. Recorded positions fit only because steps are undone strictly newest
// first.
bool CSSECEdit::undo(SECEditPos* caret)
{
    if (m_undo.empty() || m_readOnly)
        return false;
    Change change = std::move(m_undo.back());
    m_undo.pop_back();
    (void)rawDelete(change.at, endOf(change.at, change.inserted));
    const SECEditPos after = rawInsert(change.at, change.removed);
    if (caret)
        *caret = after;
    m_redo.push_back(std::move(change));
    while (m_redo.size() > m_undoLimit)
        m_redo.pop_front();
    changed(m_redo.back().at.line);
    return true;
}

bool CSSECEdit::redo(SECEditPos* caret)
{
    if (m_redo.empty() || m_readOnly)
        return false;
    Change change = std::move(m_redo.back());
    m_redo.pop_back();
    (void)rawDelete(change.at, endOf(change.at, change.removed));
    const SECEditPos after = rawInsert(change.at, change.inserted);
    if (caret)
        *caret = after;
    // Typing after a redo then starts a step of its own instead of growing the redone one.
    change.typed = false;
    m_undo.push_back(std::move(change));
    while (m_undo.size() > m_undoLimit)
        m_undo.pop_front();
    changed(m_undo.back().at.line);
    return true;
}

void CSSECEdit::emptyUndoBuffer()
{
    m_undo.clear();
    m_redo.clear();
}

void CSSECEdit::setUndoLimit(size_t limit)
{
    // The limit is at least 1 because undo and redo read the step they have just pushed after
    // trimming the history.
    m_undoLimit = std::max<size_t>(limit, 1);
    while (m_undo.size() > m_undoLimit)
        m_undo.pop_front();
    while (m_redo.size() > m_undoLimit)
        m_redo.pop_front();
}

void CSSECEdit::setReadOnly(BOOL readOnly)
{
    // Compares truth values, so any nonzero value counts as the same as TRUE and the views are not
    // told for nothing.
    if (!readOnly == !m_readOnly)
        return;
    m_readOnly = readOnly ? TRUE : FALSE;
    if (m_listener)
        m_listener(0);
}

int CSSECEdit::tabSize() const
{
    const CSSECEditLangConfig* config = languageConfig();
    const int size = config ? config->tabSize() : 4;
    // A size of zero or less falls back to 4; displayWidth divides by the result.
    return size > 0 ? size : 4;
}

int CSSECEdit::displayWidth(std::u16string_view text) const
{
    const int tab = tabSize();
    int width = 0;
    // With a tab size of 4, "ab\tc" goes 1, 2, then to 4 at the tab, and ends at 5.
    for (const char16_t c : text)
        width = c == u'\t' ? (width / tab + 1) * tab : width + 1;
    return width;
}

// Looks at one line at a time, so a text holding a line break is never found. `found` is written
// only on success.
bool CSSECEdit::find(std::u16string_view text, SECEditPos from, bool matchCase, bool up, SECEditPos* found) const
{
    if (text.empty())
        return false;
    from = clamp(from);
    if (!up) {
        for (int line = from.line; line < lineCount(); ++line) {
            const std::u16string& content = m_lines[static_cast<size_t>(line)];
            for (size_t at = line == from.line ? static_cast<size_t>(from.column) : 0; at + text.size() <= content.size();
                 ++at) {
                if (editModelMatchesAt(content, at, text, matchCase)) {
                    *found = SECEditPos{line, static_cast<int>(at)};
                    return true;
                }
            }
        }
        return false;
    }
    for (int line = from.line; line >= 0; --line) {
        const std::u16string& content = m_lines[static_cast<size_t>(line)];
        // The match has to end at or before the start position. Searching up for "abc" from column
        // 5 of "abcabc" begins at column 2 and finds column 0, as the match at 3 would end at 6.
        const int last = (line == from.line ? from.column : static_cast<int>(content.size())) -
                         static_cast<int>(text.size());
        for (int at = last; at >= 0; --at) {
            if (editModelMatchesAt(content, static_cast<size_t>(at), text, matchCase)) {
                *found = SECEditPos{line, at};
                return true;
            }
        }
    }
    return false;
}

void CSSECEdit::toggleBookmark(int line)
{
    if (line < 0 || line >= lineCount())
        return;
    // The listener is called directly and not through changed: a bookmark neither marks the text
    // as modified nor touches the undo history.
    m_bookmarks[static_cast<size_t>(line)] ^= 1;
    if (m_listener)
        m_listener(line);
}

bool CSSECEdit::hasBookmark(int line) const
{
    return line >= 0 && line < lineCount() && m_bookmarks[static_cast<size_t>(line)] != 0;
}

int CSSECEdit::nextBookmark(int line) const
{
    for (int step = 1; step <= lineCount(); ++step) {
        const int candidate = (line + step) % lineCount();
        if (hasBookmark(candidate))
            return candidate;
    }
    return -1;
}

void CSSECEdit::setLanguage(const std::u16string& name)
{
    m_language = name;
    // The cached states name start tokens of the old language. Only the entry for the first line
    // holds for any language, as nothing can be open there.
    m_spansKnown = 1;
    if (m_listener)
        m_listener(0);
}

CSSECEditLangConfig* CSSECEdit::languageConfig() const
{
    return m_language.empty() ? nullptr : CSEditLangManager::instance().find(m_language);
}

int CSSECEdit::findSpanEnd(const SECEditKeywordInfo& span, int line, int column, bool* carries) const
{
    const std::u16string& content = lineText(line);
    if (!span.endToken.str().empty()) {
        const size_t end = content.find(span.endToken.str(), static_cast<size_t>(column));
        *carries = end == std::u16string::npos;
        return *carries ? static_cast<int>(content.size()) : static_cast<int>(end + span.endToken.str().size());
    }
    *carries = false;
    const std::u16string& continuation = span.continuation.str();
    if (span.flag && !continuation.empty()) {
        size_t length = content.size();
        while (length > 0 && (content[length - 1] == u' ' || content[length - 1] == u'\t' ||
                              content[length - 1] == u'\r' || content[length - 1] == u'\n'))
            --length;
        *carries = length >= continuation.size() &&
                   content.compare(length - continuation.size(), continuation.size(), continuation) == 0;
    }
    return static_cast<int>(content.size());
}

const std::u16string& CSSECEdit::openSpanAt(int line)
{
    if (m_openSpans.size() < m_lines.size())
        m_openSpans.resize(m_lines.size());
    m_openSpans[0].clear();
    // No runs are wanted here, only the span each line leaves open.
    for (size_t next = m_spansKnown; next <= static_cast<size_t>(line); ++next)
        m_openSpans[next] = scanLine(static_cast<int>(next) - 1, m_openSpans[next - 1], nullptr);
    m_spansKnown = std::max(m_spansKnown, static_cast<size_t>(line) + 1);
    return m_openSpans[static_cast<size_t>(line)];
}

void CSSECEdit::colourLine(int line, std::vector<CSEditColourRun>& runs)
{
    runs.clear();
    if (line < 0 || line >= lineCount())
        return;
    const CSSECEditLangConfig* config = languageConfig();
    if (!config) {
        // Without a configuration the whole line is one run of class 0; an empty line gives no
        // run.
        editModelAddRun(runs, 0, lineLength(line), 0);
        return;
    }
    (void)scanLine(line, openSpanAt(line), &runs);
}

// Walks the line from left to right: first the span carried in, then at each column a span start,
// a word or a single character. The result is the start token of the span still open at the end,
// which openSpanAt stores for the next line. `runs` may be null when only that state is needed.
std::u16string CSSECEdit::scanLine(int line, const std::u16string& open, std::vector<CSEditColourRun>* runs) const
{
    const CSSECEditLangConfig* config = languageConfig();
    const std::u16string& content = lineText(line);
    const int length = static_cast<int>(content.size());
    if (!config) {
        if (runs)
            editModelAddRun(*runs, 0, length, 0);
        return {};
    }
    const int textClass = std::max(config->colorClassIndex(u"Text"), 0);
    int column = 0;
    if (!open.empty()) {
        if (const SECEditKeywordInfo* span = config->span(open)) {
            bool carries = false;
            column = findSpanEnd(*span, line, 0, &carries);
            if (runs)
                editModelAddRun(*runs, 0, column, span->colorClass);
            // The span took the whole line, so nothing is left to scan. An empty line inside a
            // span with an end token passes through here too and keeps it open.
            if (carries)
                return open;
        }
    }
    while (column < length) {
        const char16_t c = content[static_cast<size_t>(column)];
        if (config->startsSpan(c)) {
            // The longest start token here; one of word characters must stand as a whole word.
            std::u16string token;
            const SECEditKeywordInfo* best = nullptr;
            for (int at = column; at < length && token.size() < config->longestSpanToken(); ++at) {
                token.push_back(content[static_cast<size_t>(at)]);
                // Growing stops once no span key matches the text so far; `best` keeps the longest
                // token accepted until then.
                if (!config->hasSpanKey(token))
                    break;
                const SECEditKeywordInfo* span = config->span(token);
                const bool wordStart = editModelWordCharacter(token.front());
                const bool wordEnd = editModelWordCharacter(token.back());
                const bool before = column > 0 && editModelWordCharacter(content[static_cast<size_t>(column) - 1]);
                const bool after = at + 1 < length && editModelWordCharacter(content[static_cast<size_t>(at) + 1]);
                // A start token "rem" is thus refused in "remark", where a word character follows,
                // while a token of signs may touch a word.
                if (span && !(wordStart && before) && !(wordEnd && after))
                    best = span;
            }
            if (best) {
                const int start = column;
                bool carries = false;
                column = findSpanEnd(*best, line, column + best->startToken.GetLength(), &carries);
                if (runs)
                    editModelAddRun(*runs, start, column - start, best->colorClass);
                if (carries)
                    return best->startToken.str();
                continue;
            }
        }
        // The word is taken whole, so a keyword is coloured only where it is the entire word and
        // not a part of one.
        if (editModelWordCharacter(c)) {
            int end = column;
            while (end < length && editModelWordCharacter(content[static_cast<size_t>(end)]))
                ++end;
            if (runs) {
                const int keyword = config->keywordClass(
                    std::u16string_view(content).substr(static_cast<size_t>(column), static_cast<size_t>(end - column)));
                editModelAddRun(*runs, column, end - column, keyword < 0 ? textClass : keyword);
            }
            column = end;
            continue;
        }
        if (runs)
            editModelAddRun(*runs, column, 1, textClass);
        ++column;
    }
    return {};
}
