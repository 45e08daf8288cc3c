#pragma once
// The editor area of the formula workshop, in its plain form: one
// multi-line edit showing the text of the field whose node is selected.
// Saving hands the text to the report as one undoable command; closing
// with unsaved text asks whether to save it first, and the user may refuse.
#include "platform/mfc/core/CString.h"
#include "widgets/editor/CSMFCEditCtrlInterface.h"

#include <cstdint>

class CWnd;
class RDFieldDefinitionInterface;
class RDReportDocument;

class VFormulaEditorView {
public:
    // "Do you want to save your changes?" and "There is an error in this
    // formula. Do you want to save it anyway?"
    static constexpr uint32_t SaveQuestion = 18043;
    static constexpr uint32_t ErrorQuestion = 17149;

    // The document must outlive the view.
    explicit VFormulaEditorView(RDReportDocument* document) : m_document(document) {}

    // The edit, as the frame's pane with `id`; FALSE when it cannot be made.
    BOOL create(CWnd* frame, const RECT& rect, UINT id);
    // Shows the field's text; the edit is hidden while no field is shown.
    void showEditorFor(RDFieldDefinitionInterface* field, bool readOnly);
    // Closes the shown editor: with `discard` its unsaved text is dropped,
    // else the user is asked to save it (Yes saves, No drops, Cancel keeps
    // the editor). True when no editor is left.
    bool queryCloseEditor(bool discard);
    // The shown text saved: a text that does not compile is saved only
    // when the user says so; an unchanged text runs no command. True when
    // saved (also with no editor shown).
    bool saveEditor();
    void focusEditor();
    // A command of the edit (undo, redo) carried out by it; false when it has none.
    bool routeCommand(UINT id);

    bool hasNoEditor() const { return m_field == nullptr; }
    // True also when no editor is shown.
    bool isReadOnly() const { return m_field == nullptr || m_readOnly; }
    bool isModified();
    RDFieldDefinitionInterface* getField() const { return m_field; }
    // The title the shown editor gives the frame ("Formula Editor" ...);
    // empty with no editor shown.
    CString getTitleText() const;
    CString getText();
    CWnd* getWnd() { return m_edit.getWnd(); }

private:
    RDReportDocument* m_document;
    CSMFCEditCtrlInterface m_edit;
    RDFieldDefinitionInterface* m_field = nullptr;
    bool m_readOnly = false;
};
