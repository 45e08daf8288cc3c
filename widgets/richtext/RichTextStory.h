#pragma once
// The story of our rich-text control: the characters, each with its
// character format (kept in a pool, one index a character), one paragraph
// format per paragraph mark, the ranges kept over edits, and the undo and
// redo of whole edits. An edit made through `beginEdit` is one undo step
// of its kind; typed characters that follow one another are one step.
// Undo and redo put the other state back as one replacement of the part
// that differs, so that the kept ranges move as they do for any edit.
#include "export/text/RichTextDocument.h"

#include <functional>
#include <string>
#include <vector>

// Formatted text taken out of a story, to be put into another.
struct RichTextFragment {
    std::u16string text;
    std::vector<RichCharFormat> formats;
    // The formats of the paragraph marks the text holds, in order.
    std::vector<RichParaFormat> paragraphs;
};

class RichTextStory : public RichTextDocument {
public:
    enum UndoType : int32_t {
        UndoUnknown = 0,
        UndoTyping = 1,
        UndoDelete = 2,
        UndoDragDrop = 3,
        UndoCut = 4,
        UndoPaste = 5,
    };
    // The most undo steps kept; older ones go.
    static constexpr size_t UndoLimit = 100;

    RichTextStory();
    ~RichTextStory() override = default;
    RichTextStory(const RichTextStory&) = delete;
    RichTextStory& operator=(const RichTextStory&) = delete;

    int32_t getStoryLength() const override { return static_cast<int32_t>(m_text.size()); }
    CString getText(int32_t start, int32_t end) const override;
    bool replaceText(int32_t start, int32_t end, const CString& text, const RichCharFormat* format) override;
    void getCharFormat(int32_t start, int32_t end, RichCharFormat& format) const override;
    void setCharFormat(int32_t start, int32_t end, const RichCharFormat& format) override;
    void getParaFormat(int32_t start, int32_t end, RichParaFormat& format) const override;
    void setParaFormat(int32_t start, int32_t end, const RichParaFormat& format) override;
    int32_t paragraphEnd(int32_t position) const override;
    int32_t charFormatRunEnd(int32_t position) const override;
    int32_t find(const CString& text, int32_t start, int32_t end) const override;
    void freeze() override { ++m_frozen; }
    void unfreeze() override;
    void setDefaultTabStop(double points) override { m_defaultTabStop = points; }
    double getDefaultTabStop() const override { return m_defaultTabStop; }
    int32_t addTrackedRange(int32_t start, int32_t end) override;
    bool getTrackedRange(int32_t id, int32_t& start, int32_t& end) const override;
    void setTrackedRange(int32_t id, int32_t start, int32_t end) override;

    // The whole text, the final paragraph mark included.
    const std::u16string& text() const { return m_text; }
    // The format of the character at `position` (0 to length - 1).
    const RichCharFormat& charFormatAt(int32_t position) const;
    // The paragraph holding `position`, its start, and its format.
    int32_t paragraphIndexAt(int32_t position) const;
    int32_t paragraphStart(int32_t position) const;
    const RichParaFormat& paraFormatOf(int32_t paragraph) const { return m_paragraphs[static_cast<size_t>(paragraph)]; }
    int32_t paragraphCount() const { return static_cast<int32_t>(m_paragraphs.size()); }

    RichTextFragment copyFragment(int32_t start, int32_t end) const;
    // The fragment in place of [start, end); its length.
    int32_t insertFragment(int32_t start, int32_t end, const RichTextFragment& fragment);
    // Everything of `other` (not its undo history nor its ranges) in place of this story's content.
    void assignContent(const RichTextStory& other);

    // The next edits form one undo step of `type` (typing after typing
    // continues the step before); the redo steps go.
    void beginEdit(UndoType type);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    UndoType undoType() const { return m_undo.empty() ? UndoUnknown : m_undo.back().type; }
    UndoType redoType() const { return m_redo.empty() ? UndoUnknown : m_redo.back().type; }
    bool undo();
    bool redo();
    void emptyUndoBuffer();
    // Ends a typing step, so that the next typing starts one of its own.
    void breakTyping() { m_typingOpen = false; }

    // Called after every change while not frozen (and once on unfreezing after changes).
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    struct State {
        std::u16string text;
        std::vector<int32_t> formats;
        std::vector<RichParaFormat> paragraphs;
    };
    struct UndoStep {
        UndoType type;
        State before;
    };
    struct Tracked {
        int32_t start;
        int32_t end;
    };

    int32_t intern(const RichCharFormat& format);
    int32_t clampPosition(int32_t position) const;
    // The format typed text takes at `position`.
    RichCharFormat insertionFormat(int32_t position) const;
    void replaceRaw(int32_t start, int32_t end, std::u16string_view text, const std::vector<int32_t>& formats,
        const std::vector<RichParaFormat>& marks);
    void moveTracked(int32_t start, int32_t end, int32_t inserted);
    State capture() const;
    void restore(const State& state);
    void changed();

    std::u16string m_text;
    std::vector<int32_t> m_formats;
    std::vector<RichCharFormat> m_pool;
    std::vector<RichParaFormat> m_paragraphs;
    std::vector<Tracked> m_tracked;
    std::vector<UndoStep> m_undo;
    std::vector<UndoStep> m_redo;
    bool m_typingOpen = false;
    double m_defaultTabStop = 36.0;
    int32_t m_frozen = 0;
    bool m_changedWhileFrozen = false;
    std::function<void()> m_listener;
};
