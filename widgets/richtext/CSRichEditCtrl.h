#pragma once
// Our rich-text edit control: a window over a RichTextStory that lays the
// paragraphs out at a target line width (twips, zoomed to the screen),
// paints through the renderer's context, and takes keys, clicks and the
// clipboard through the window layer. A selection runs from its anchor to
// its active end. What the owner hears of it goes to virtual handlers: the
// selection changed, the content wants another size, a drag and drop
// ended. Its formatted copy reaches the clipboard as text and as a mark of
// our own, with the formatted text kept in the process for a paste here.
#include "export/text/RichTextControl.h"
#include "platform/mfc/windows/CWnd.h"
#include "widgets/richtext/RichTextStory.h"

#include <utility>
#include <vector>

class CSRichEditCtrl : public CWnd, public RichTextControl {
    DECLARE_DYNAMIC(CSRichEditCtrl)
public:
    // The window class and the control id scratch controls are made with.
    static constexpr LPCWSTR WindowClass = u"LumoraRichEdit";
    static constexpr UINT ScratchId = 42;
    static constexpr int32_t PixelsPerInch = 96;

    CSRichEditCtrl();
    ~CSRichEditCtrl() override;
    CSRichEditCtrl(const CSRichEditCtrl&) = delete;
    CSRichEditCtrl& operator=(const CSRichEditCtrl&) = delete;

    BOOL create(DWORD style, const RECT& rect, HWND parent, UINT id);

    RichTextDocument* getTextDocument() override { return &m_story; }
    RichTextStory& story() { return m_story; }
    const RichTextStory& story() const { return m_story; }

    // Text length without the final paragraph mark.
    int32_t getTextLength() const { return m_story.getStoryLength() - 1; }
    // Ordered bounds of the selection.
    void getSel(int32_t& start, int32_t& end) const;
    int32_t getAnchor() const { return m_anchor; }
    int32_t getActive() const { return m_active; }
    // Selects from `anchor` to `active` (clamped; -1 as `active`: to the end).
    void setSel(int32_t anchor, int32_t active);
    bool selectionEmpty() const { return m_anchor == m_active; }
    // `text` in place of the selection, the caret after it; an undo step of `type` unless kept out of the history.
    void replaceSel(const CString& text, bool canUndo, RichTextStory::UndoType type = RichTextStory::UndoTyping);
    // The selection's formatted text, and a fragment in place of the selection (caret after it).
    RichTextFragment getSelectedFragment() const;
    void replaceSelWithFragment(const RichTextFragment& fragment, RichTextStory::UndoType type);

    // Character format of the selection (empty: what typing would take) and its change;
    // on an empty selection the change is kept for what is typed next.
    void getSelectionCharFormat(RichCharFormat& format) const;
    void setSelectionCharFormat(const RichCharFormat& format);
    void getDefaultCharFormat(RichCharFormat& format) const { format = m_defaultFormat; }
    void setDefaultCharFormat(const RichCharFormat& format);
    void getSelectionParaFormat(RichParaFormat& format) const;
    void setSelectionParaFormat(const RichParaFormat& format);

    // The character nearest the client point, and a character's place.
    int32_t charFromPos(POINT point);
    POINT posFromChar(int32_t position);
    void setZoom(int32_t numerator, int32_t denominator);
    void setTargetWidth(int32_t twips);
    // -1: white.
    void setBackgroundColour(int32_t colour);
    // Tells onRequestResize the size the laid-out content needs.
    void requestResize();

    bool canUndo() const { return m_story.canUndo(); }
    bool canRedo() const { return m_story.canRedo(); }
    void undo();
    void redo();
    void emptyUndoBuffer() { m_story.emptyUndoBuffer(); }
    void copy();
    void cut();
    void clear();
    // Our own formatted copy or plain text (0: the best the clipboard has).
    bool canPaste(UINT format) const;
    void paste(UINT format);
    // The clipboard format of our formatted copies.
    static UINT richClipboardFormat();

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The key's own handling (moves, deletion, clipboard keys); false when it is none of them.
    bool defaultKeyDown(UINT key);
    virtual void onKeyDown(UINT key) { (void)defaultKeyDown(key); }
    virtual void onSelectionChanged(int32_t, int32_t) {}
    virtual void onRequestResize(const RECT&) {}
    virtual void onDragDropDone() {}
    static bool keyHeld(int key);

private:
    struct Line {
        int32_t start;
        int32_t end;
        int32_t top;
        int32_t height;
        int32_t ascent;
        // The x of each character's left edge, and of the line's end.
        std::vector<int32_t> x;
    };

    void layout();
    void paint();
    void storyChanged();
    void typeCharacter(char16_t character);
    void moveCaret(int32_t position, bool extend);
    // The selected text moved to `position` as one drag-and-drop step.
    void dropSelectionAt(int32_t position);
    void notifySelection();
    int32_t lineOf(int32_t position) const;
    int32_t pixels(double points) const;
    HFONT fontFor(const RichCharFormat& format) const;

    RichTextStory m_story;
    int32_t m_anchor = 0;
    int32_t m_active = 0;
    RichCharFormat m_defaultFormat;
    // Set on an empty selection for what is typed next.
    RichCharFormat m_pendingFormat;
    bool m_hasPending = false;
    std::vector<Line> m_lines;
    // The fonts made for the formats drawn so far.
    mutable std::vector<std::pair<RichCharFormat, HFONT>> m_fonts;
    bool m_layoutValid = false;
    int32_t m_zoomNumerator = 1;
    int32_t m_zoomDenominator = 1;
    int32_t m_targetWidth = 0;
    uint32_t m_background = 0xFFFFFF;
    bool m_dragging = false;
    // The button went down inside the selection: a release elsewhere moves the selected text there.
    bool m_movingSelection = false;
};
