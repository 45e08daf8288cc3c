#pragma once
// The code editor's text model: lines of text without their breaks, edits
// that can be undone, search, bookmarks, the read-only and modified flags,
// and the colouring of a line by the model's language. Offsets count a line
// break as the two characters "\r\n". The undo and redo histories hold at
// most `undoLimit` steps (the oldest go first), so a long session cannot
// exhaust memory; typed characters of one run make one step.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"
#include "widgets/editor/CSSECEditLangConfig.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct SECEditPos {
    int line = 0;
    int column = 0;
    auto operator<=>(const SECEditPos&) const = default;
};

// A run of one colour class within a line.
struct CSEditColourRun {
    int column = 0;
    int length = 0;
    int colorClass = 0;
};

class CSSECEdit {
public:
    CSSECEdit();
    virtual ~CSSECEdit();
    CSSECEdit(const CSSECEdit&) = delete;
    CSSECEdit& operator=(const CSSECEdit&) = delete;

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // The text of a line; empty for a line out of range.
    const std::u16string& lineText(int line) const;
    int lineLength(int line) const { return static_cast<int>(lineText(line).size()); }
    SECEditPos endPosition() const;
    // The position brought into the text: line and column limited to what is there.
    SECEditPos clamp(SECEditPos position) const;
    int offsetOf(SECEditPos position) const;
    // Offsets past the end give the end; an offset inside a line break its start.
    SECEditPos positionOf(int offset) const;
    CString getText() const;
    CString getText(SECEditPos from, SECEditPos to) const;

    // Edits; each is refused (false) while the model is read-only. `end`
    // receives the position after the inserted text.
    bool insertText(SECEditPos at, std::u16string_view text, SECEditPos* end, bool typed = false);
    bool deleteText(SECEditPos from, SECEditPos to);
    // One undo step: `from` to `to` taken out and `text` put in their place.
    bool replaceText(SECEditPos from, SECEditPos to, std::u16string_view text, SECEditPos* end);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Undoes or redoes one step; `caret` receives where it was made.
    bool undo(SECEditPos* caret);
    bool redo(SECEditPos* caret);
    void emptyUndoBuffer();
    void setUndoLimit(size_t limit);
    size_t undoLimit() const { return m_undoLimit; }
    size_t undoCount() const { return m_undo.size(); }
    size_t redoCount() const { return m_redo.size(); }

    BOOL isModified() const { return m_modified; }
    void setModified(BOOL modified) { m_modified = modified; }
    BOOL isReadOnly() const { return m_readOnly; }
    // Views are told when the value changes, and repaint.
    void setReadOnly(BOOL readOnly);
    int maxLineLength() const { return m_maxLineLength; }
    void setMaxLineLength(int length) { m_maxLineLength = length; }
    int tabSize() const;
    // The width of a text in character cells, tabs reaching the next multiple of the tab size.
    int displayWidth(std::u16string_view text) const;

    // The next match of `text` from `from` (the last one ending at or
    // before it searching up); false when there is none. `length` the match's.
    bool find(std::u16string_view text, SECEditPos from, bool matchCase, bool up, SECEditPos* found) const;

    void toggleBookmark(int line);
    bool hasBookmark(int line) const;
    // The next bookmarked line after `line`, from the start again after the last; -1 with none.
    int nextBookmark(int line) const;

    // The language by its registered name; none colours everything as text.
    void setLanguage(const std::u16string& name);
    const std::u16string& languageName() const { return m_language; }
    // The language's configuration; null when no language is set or registered.
    CSSECEditLangConfig* languageConfig() const;
    // The colour runs of a line, in column order, covering it; the line's
    // state at its start is worked out from the lines above.
    void colourLine(int line, std::vector<CSEditColourRun>& runs);

    // Called after every change of text or state, with the first line that changed.
    void setChangeListener(std::function<void(int firstLine)> listener) { m_listener = std::move(listener); }

protected:
    // Where a span that is open at `column` of `line` ends within the line,
    // and whether it is still open after it (`carries`). A span without an
    // end token whose flag is set and that has a continuation token runs on
    // while the line, trailing blanks cut, ends with that token.
    virtual int findSpanEnd(const SECEditKeywordInfo& span, int line, int column, bool* carries) const;

private:
    struct Change {
        SECEditPos at;
        std::u16string removed;
        std::u16string inserted;
        bool typed = false;
    };

    bool edit(SECEditPos from, SECEditPos to, std::u16string_view text, SECEditPos* end, bool typed);
    SECEditPos rawInsert(SECEditPos at, std::u16string_view text);
    std::u16string rawDelete(SECEditPos from, SECEditPos to);
    SECEditPos endOf(SECEditPos at, std::u16string_view text) const;
    void record(Change change);
    void changed(int firstLine);
    // The start token of the span open at the start of `line`; empty for none.
    const std::u16string& openSpanAt(int line);
    // Colours `line` from the open span `open`; the span open after it.
    std::u16string scanLine(int line, const std::u16string& open, std::vector<CSEditColourRun>* runs) const;

    std::vector<std::u16string> m_lines;
    std::vector<uint8_t> m_bookmarks;
    std::deque<Change> m_undo;
    std::deque<Change> m_redo;
    size_t m_undoLimit = 256;
    BOOL m_modified = FALSE;
    BOOL m_readOnly = FALSE;
    int m_maxLineLength = 2048;
    std::u16string m_language;
    // The open span at each line's start, known for the first m_spansKnown lines.
    std::vector<std::u16string> m_openSpans;
    size_t m_spansKnown = 1;
    std::function<void(int)> m_listener;
};
