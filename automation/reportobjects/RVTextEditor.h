#pragma once
// The in-place editor that a text object's automation object opens over
// the object on a designer host's canvas: a rich-edit window loaded with
// the object's text, which the host drives through IDEditTextObject and
// which reports back through its sink (RVTextEditSink). The window belongs
// to the designer, which installs the maker of its editors (setMaker);
// without one no editor can be made.
//
// What is the same for every editor lives here: the HTML paste from the
// clipboard and the insertion of HTML, RTF and text files (through the text
// objects' offline HTML import and their RTF import), and the rule
// that an editor asked to go while it handles a key goes only once the
// handler has returned (destroy and InputScope).
#include "foundation/fonts/FontSelectionEditor.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string_view>

class LogicalFont;
class RDFieldDefinition;
class RDFontColour;
class RDFieldFormat;
class RDReportDocument;
class RDTextDefinition;

// What the editor asks of its owner. Called on the host's thread from the
// editor's window handling.
class RVTextEditSink {
public:
    // The window's content needs the rectangle (editor pixels): on each
    // change and once when the sink is set. The owner's answer goes back.
    virtual HRESULT requestResize(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // The user pressed Enter with Ctrl held (`save` 1).
    virtual HRESULT requestDeactivate(int32_t save) = 0;

protected:
    ~RVTextEditSink() = default;
};

class RVTextEditor : public FontSelectionEditor {
public:
    using Maker = RVTextEditor* (*)();
    // Undo kinds of the window's last edit.
    static constexpr int32_t TypingUndo = 1;
    static constexpr int32_t DeleteUndo = 2;
    static constexpr int32_t DragUndo = 3;
    static constexpr int32_t CutUndo = 4;
    static constexpr int32_t PasteUndo = 5;
    // The largest file insertFile reads.
    static constexpr size_t MaxInsertedFileSize = 16 * 1024 * 1024;

    // Installs the designer's maker (null removes it); the previous one.
    static Maker setMaker(Maker maker);
    // A new editor by the installed maker; none without one or when it
    // cannot be allocated.
    static RVTextEditor* make();
    // Deletes `editor` now, or, while it handles input (InputScope), once
    // the outermost handler returns.
    static void destroy(RVTextEditor* editor);
    // The registered "HTML Format" clipboard format.
    static UINT getHtmlClipboardFormat();

    ~RVTextEditor() override = default;

    // A visible multi-line window over the client rectangle of `parent`,
    // laid out for the report printer at `objectWidth` twips, zoomed, in
    // `background` (white for 0xFFFFFFFF); false when it cannot be made.
    virtual bool create(HWND parent, RDReportDocument* document, const RECT& client, int16_t magNum, int16_t magDen,
        int32_t objectWidth, uint32_t background) = 0;
    // Paragraphs, fonts, colours and embedded fields; the undo buffer
    // emptied, the caret at the start.
    virtual void loadTextDefinition(const RDTextDefinition& definition) = 0;
    // A new definition with one use from the window's contents; none
    // without a window or memory.
    virtual RDTextDefinition* buildTextDefinition() = 0;
    // Stores the sink and asks the window for a resize request at once.
    virtual void setSink(RVTextEditSink* sink) = 0;
    virtual void setFocus() = 0;
    virtual void setSize(int32_t width, int32_t height) = 0;
    virtual void changeZoom(const RECT& client, int16_t magNum, int16_t magDen) = 0;
    virtual void revokeDragDrop() = 0;
    // Collapses the selection at the character under the screen point.
    virtual void trackPoint(int32_t screenX, int32_t screenY) = 0;
    // Whether the window can undo (redo), and the kind of that edit.
    virtual bool canUndo(int32_t& kind) const = 0;
    virtual bool canRedo(int32_t& kind) const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // A non-empty selection; copy and cut act only on one.
    virtual bool canCopy() const = 0;
    virtual void copy() = 0;
    virtual void cut() = 0;
    // The HTML format, or a format the window itself can paste.
    bool canPaste(UINT format) const;
    // The HTML format is read from the clipboard and inserted as HTML;
    // any other (0 the ordinary paste) goes to the window's own paste.
    void paste(UINT format);
    // The file's contents at the selection: a file starting "<!DOCTYPE HTML"
    // or "<HTML" (any case) is read as HTML, one starting "{\rtf" as RTF,
    // any other as plain text; nothing for a file that cannot be read whole
    // or passes MaxInsertedFileSize.
    void insertFile(const CString& path);
    // An embedded field at the selection, in `font` (none: the text's
    // font there) with `format`.
    virtual void insertField(RDFieldDefinition* field, const RDFontColour* font, const RDFieldFormat& format) = 0;
    // The field of the selected embedded field element; none.
    virtual RDFieldDefinition* getSelectedField() const = 0;
    // The field format of the selected embedded field element, and its
    // replacement; none, and nothing done, without one.
    virtual const RDFieldFormat* getSelectedFieldFormat() const = 0;
    virtual void setSelectedFieldFormat(const RDFieldFormat& format) = 0;
    // The selection's text colour (0x00BBGGRR).
    virtual void setSelectionColour(uint32_t colour) = 0;
    // LMAlignment of the selected paragraphs, -1 when they differ; the
    // setter takes 1 to 4 and ignores other values.
    virtual int32_t getAlignment() const = 0;
    virtual void setAlignment(int32_t alignment) = 0;
    virtual void toggleBold() = 0;
    virtual void toggleItalic() = 0;
    virtual void toggleUnderline() = 0;
    // The window's text length.
    virtual int32_t hasText() const = 0;
    // A Delete key press.
    virtual void clear() = 0;

protected:
    // Held by an editor's input handlers: a destroy asked meanwhile waits
    // for the outermost one to return. The scope must not outlive input
    // handling, and nothing of the editor may be used after it ends.
    class InputScope {
    public:
        explicit InputScope(RVTextEditor& editor) : m_editor(editor) { ++m_editor.m_inputDepth; }
        ~InputScope();
        InputScope(const InputScope&) = delete;
        InputScope& operator=(const InputScope&) = delete;

    private:
        RVTextEditor& m_editor;
    };

    // Whether the window itself can paste `format`, and its paste of it.
    virtual bool canPasteFormat(UINT format) const = 0;
    virtual void pasteFormat(UINT format) = 0;
    // Inserts the paragraphs of `definition` at the selection.
    virtual void insertParagraphs(const RDTextDefinition& definition) = 0;
    // The report document the editor was made for; none before create.
    virtual RDReportDocument* getDocument() const = 0;
    // The font inserted HTML takes as its base: the one at the insertion
    // point; none (the default face) where the editor knows none.
    virtual LogicalFont* getInsertionFont() const { return nullptr; }

private:
    int32_t m_inputDepth = 0;
    bool m_destroyAsked = false;
};

// The HTML of a clipboard block in the HTML format: the document its header
// names (else the fragment), the markup after the header when it names
// neither; empty when the offsets lie outside the block or cross.
std::string_view HtmlClipboardFragment(std::string_view block);
