#pragma once
// The in-place editor's rich-text control: the story with its table of
// embedded fields and the rules that make each field one unit. A field's
// text is "{" + key + formula name + "}", the key hidden; keys are the
// table's count plus one and never come back within one control. The
// caret and the selection never stop inside a field, Delete and Backspace
// take it whole, and after undo, redo, drag and drop or paste the fields
// whose text went are found again by their text.
#include "export/text/RVTextConverter.h"
#include "widgets/richtext/CSRichEditCtrl.h"

#include <functional>

struct CSFontDescription;
class FontManager;
class RVEmbeddedFieldInfo;
class RVTextEditSink;

class RVRichEditCtrl : public CSRichEditCtrl {
public:
    RVRichEditCtrl() = default;
    ~RVRichEditCtrl() override;
    RVRichEditCtrl(const RVRichEditCtrl&) = delete;
    RVRichEditCtrl& operator=(const RVRichEditCtrl&) = delete;

    // Not owned; none until the owner attaches one.
    void setSink(RVTextEditSink* sink) { m_sink = sink; }
    RVTextEditSink* getSink() const { return m_sink; }
    // What Ctrl+V asks for, when the owner pastes itself (none: the control's own paste).
    void setPasteHandler(std::function<void()> handler) { m_pasteHandler = std::move(handler); }

    CString addEmbeddedField(RDFieldDefinition* field, const RDFieldFormat& format,
        const RDFontColour& fontColour) override;
    bool setEmbeddedFieldRange(const CString& key, int32_t start, int32_t end) override;
    bool lookupEmbeddedField(const CString& key, RDFieldDefinition*& field, const RDFieldFormat*& format,
        const RDFontColour*& fontColour) const override;
    int32_t getEmbeddedFieldCount() const { return static_cast<int32_t>(m_fields.getCount()); }
    RVEmbeddedFieldInfo* getEmbeddedField(const CString& key) const;
    // The text a field shows under its key.
    static CString embeddedFieldText(const CString& key, const RVEmbeddedFieldInfo& info);

    // The first field, in key order, whose text holds the position.
    RVEmbeddedFieldInfo* embeddedFieldAt(int32_t position) const;
    // (-1, -1): the selection; true when a field's pair lies within [start, end].
    bool selectionCoversEmbeddedField(int32_t start, int32_t end) const;
    // The field the selection holds whole (from s + 1 to e - 1); none.
    RDFieldDefinition* getSelectedField() const;
    bool getSelectedFieldFormat(RDFieldDefinition*& field, const RDFieldFormat*& format,
        const RDFontColour*& fontColour) const;
    void setSelectedFieldFormat(const RDFieldFormat& format, const RDFontColour& fontColour);
    // The attributes `description` sets and `colour` (unless 0xFF000000)
    // on the own font-colours of the fields within [start, end] ((-1, -1): the selection).
    void applyFontToEmbeddedFields(const CSFontDescription& description, uint32_t colour, FontManager* fonts,
        int32_t start, int32_t end);
    void relinkEmbeddedFields();
    // Gives the fields pasted into [start, end) of `source` keys of this
    // control's table; the bounds follow the changes.
    void renumberPastedFields(CSRichEditCtrl& source, int32_t& start, int32_t& end);
    int32_t charFromPointSnapped(POINT point);

    // The selection rules.
    void OnSelChange(int32_t selectionMin, int32_t selectionMax);
    bool handleDeleteKey(UINT key, int32_t start, int32_t end);
    void adjustSelectionAfterArrowKey(UINT key, int32_t oldStart, int32_t oldEnd, int32_t newStart, int32_t newEnd);

protected:
    void onKeyDown(UINT key) override;
    void onSelectionChanged(int32_t selectionMin, int32_t selectionMax) override;
    void onRequestResize(const RECT& rect) override;
    void onDragDropDone() override { relinkEmbeddedFields(); }

private:
    RVEmbeddedFieldInfo* findEmbeddedFieldForPaste(const CString& key, const CString& name) const;

    RVTextEditSink* m_sink = nullptr;
    RVEmbeddedFieldInfoMap m_fields;
    std::function<void()> m_pasteHandler;
    uint16_t m_keyGuard = 0;
    bool m_adjusting = false;
};
