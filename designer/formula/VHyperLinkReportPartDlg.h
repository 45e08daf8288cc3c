#pragma once
// The hyperlink page's child window for a link to another report object
// (template 16926) over its model: the copied link pasted through the
// "Paste Link" drop-down, the report the link opens and its title shown
// read-only, the object name and data context edited, and the formula
// buttons of the report and the data context, which open the formula
// workshop on the text through the page's editor.
#include "designer/formula/ReportPartHyperlinkRecord.h"
#include "designer/formula/VHyperLinkReportPartDlgModel.h"
#include "widgets/buttons/CSDropDownButton.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/dialogs/CSDialog.h"

#include <array>
#include <cstdint>
#include <functional>

class VHyperLinkReportPartDlg : public CSDialog {
    DECLARE_DYNAMIC(VHyperLinkReportPartDlg)
public:
    static constexpr UINT TemplateId = 16926;
    static constexpr UINT PasteMenuId = 16927;
    static constexpr int PasteLinkButton = 1093;
    static constexpr int URIEdit = 17850;
    static constexpr int TitleEdit = 17854;
    static constexpr int ObjectNameEdit = 17851;
    static constexpr int DataContextEdit = 17852;
    static constexpr int URIFormulaButton = 17861;
    static constexpr int ObjectNameFormulaButton = 17862;
    static constexpr int DataContextFormulaButton = 17853;
    // Opens the formula workshop on `text`: false when it changed nothing,
    // else true with the text of the formula it left (empty for none).
    using FormulaEditor = std::function<bool(CString& text)>;

    // The model and the record must outlive the window.
    VHyperLinkReportPartDlg(VHyperLinkReportPartDlgModel& model, ReportPartHyperlinkRecord& record);

    void setFormulaEditor(FormulaEditor editor) { m_formulaEditor = std::move(editor); }
    // The model set up on the record, then the window made as `parent`'s child.
    bool create(CWnd& parent);
    BOOL OnInitDialog() override;

    // The edited texts written to the record's bookmark: 1 when that
    // changed it.
    int32_t applyToBookmark();
    // The hyperlink kind the bookmark now gives (6 for none).
    uint32_t resultKind() const;
    // Ctrl+V on the page: the copied link pasted as the context report part.
    void pasteContextReportPart() { paste(VHyperLinkReportPartDlgModel::ContextReportPartItem); }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void showTexts();
    void readTexts();
    void paste(int32_t item);
    void editFormula(int buttonId);

    VHyperLinkReportPartDlgModel& m_model;
    ReportPartHyperlinkRecord& m_record;
    FormulaEditor m_formulaEditor;
    std::array<CSImageButton, 3> m_formulaButtons;
    CSDropDownButton m_pasteButton{PasteMenuId, u"DROPDOWNARROW"};
};
