#pragma once
// The designer's in-place text editor: our rich-text control laid over a
// text object at the view's zoom, loaded with the object's text definition
// and read back into a new one when editing ends. Undo and redo live in the
// control alone, so that the document's history gets one command for the
// whole edit. Paste goes through a scratch control, whose fields get keys
// of this editor's table before the text comes over; HTML and RTF reach the
// text imports. The selection formatting serves the text format sheet, the
// field element sheet and the host; a character format change over
// embedded fields reaches the fields' own font-colours too.
#include "automation/reportobjects/RVTextEditor.h"
#include "designer/format/RVRichEditCtrl.h"
#include "objects/text/FormatAttributeSet.h"

#include <memory>

class CSObjectArray;
class RDTabStopList;

class VTextEditor : public RVTextEditor {
public:
    // The mixed (reading) or unchanged (writing) colour and character spacing.
    static constexpr uint32_t MixedColour = 0xFF000000;
    static constexpr int32_t MixedSpacing = static_cast<int32_t>(0x80000000);
    static constexpr int32_t MixedAlignment = -1;

    VTextEditor();
    ~VTextEditor() override;
    VTextEditor(const VTextEditor&) = delete;
    VTextEditor& operator=(const VTextEditor&) = delete;

    // Installs VTextEditor as the maker of the designer's text editors.
    static void install();

    bool create(HWND parent, RDReportDocument* document, const RECT& client, int16_t magNum, int16_t magDen,
        int32_t objectWidth, uint32_t background) override;
    void loadTextDefinition(const RDTextDefinition& definition) override;
    // The converter's status of the last load.
    uint32_t getLoadStatus() const { return m_loadStatus; }
    RDTextDefinition* buildTextDefinition() override;
    void setSink(RVTextEditSink* sink) override;
    void setFocus() override;
    void setSize(int32_t width, int32_t height) override;
    void changeZoom(const RECT& client, int16_t magNum, int16_t magDen) override;
    void revokeDragDrop() override {}
    void trackPoint(int32_t screenX, int32_t screenY) override;
    bool canUndo(int32_t& kind) const override;
    bool canRedo(int32_t& kind) const override;
    void undo() override;
    void redo() override;
    bool canCopy() const override;
    void copy() override;
    void cut() override;
    int32_t hasText() const override;
    void clear() override;

    // Embedded fields.
    void insertField(RDFieldDefinition* field, const RDFontColour* font, const RDFieldFormat& format) override;
    uint32_t insertEmbeddedField(RDFieldDefinition* field, const RDFieldFormat& format, const RDFontColour* fontColour);
    RDFieldDefinition* getSelectedField() const override;
    const RDFieldFormat* getSelectedFieldFormat() const override;
    bool getSelectedFieldFormat(RDFieldDefinition*& field, const RDFieldFormat*& format,
        const RDFontColour*& fontColour) const;
    void setSelectedFieldFormat(const RDFieldFormat& format) override;
    bool selectionHasEmbeddedField() const;
    void applyFontToSelectedFields(const CSFontDescription& description, uint32_t colour);
    void formatSelectedField(const RDFieldFormat& format, const RDFontColour& fontColour);

    // Selection formatting.
    void readSelectionFont(CSFontDescription& description) const override { (void)getFontDesc(description); }
    void applySelectionFont(const CSFontDescription& description) override { setFontDesc(description); }
    bool getFontDesc(CSFontDescription& description) const;
    bool getInsertionFontDesc(CSFontDescription& description) const;
    uint32_t getSelectionColour() const;
    int32_t getSelectionCharacterSpacing() const;
    bool getSelectionParagraph(FormatAttributeSet& attributes) const;
    // New RDTabStop objects appended to `stops` (the caller's); true when every tab was read.
    bool getSelectionTabStops(CSObjectArray& stops) const;
    int32_t getSelectionAlignment() const;
    int32_t getAlignment() const override { return getSelectionAlignment(); }
    void setFontDesc(const CSFontDescription& description);
    void setSelectionColour(uint32_t colour) override;
    void setSelectionFont(const CSFontDescription& description, uint32_t colour, int32_t characterSpacing);
    void setSelectionParagraph(const FormatAttributeSet& attributes, const RDTabStopList& stops);
    void setSelectionAlignment(int32_t alignment);
    void setAlignment(int32_t alignment) override { setSelectionAlignment(alignment); }
    void toggleSelectionBold();
    void toggleSelectionItalics();
    void toggleSelectionUnderline();
    void toggleBold() override { toggleSelectionBold(); }
    void toggleItalic() override { toggleSelectionItalics(); }
    void toggleUnderline() override { toggleSelectionUnderline(); }

    RVRichEditCtrl& control() { return m_control; }
    const RVRichEditCtrl& control() const { return m_control; }

protected:
    bool canPasteFormat(UINT format) const override;
    void pasteFormat(UINT format) override;
    void insertParagraphs(const RDTextDefinition& definition) override;
    RDReportDocument* getDocument() const override { return m_document; }
    // The report's font for getInsertionFontDesc.
    LogicalFont* getInsertionFont() const override;

private:
    // The editor's control: while it handles a message the editor stays,
    // even when the message asks the owner to end editing.
    class EditorControl : public RVRichEditCtrl {
    public:
        explicit EditorControl(VTextEditor& owner) : m_owner(owner) {}
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        VTextEditor& m_owner;
    };

    // A scratch control holding the editor's content and selection; none when it cannot be made.
    std::unique_ptr<RVRichEditCtrl> makeScratch();
    // The scratch's selection in place of the editor's, then the fields found again.
    void takeScratchSelection(RVRichEditCtrl& scratch, RichTextStory::UndoType type);
    void scratchPaste(UINT format);
    FontManager* fontManager() const;
    // The converted description (and, when the selection holds fields, their fonts).
    void afterCharFormatChange(const CSFontDescription& description, uint32_t colour);

    EditorControl m_control{*this};
    RDReportDocument* m_document = nullptr;
    uint16_t m_zoomNumerator = 1;
    uint16_t m_zoomDenominator = 1;
    uint32_t m_loadStatus = 0;
};
