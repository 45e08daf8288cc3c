#pragma once
// The custom function properties dialog over its model: the name, return
// type and repository shown only; summary, category, author, the experts
// switch and the help text edited; the arguments in a grid whose
// description cells are edited in place and whose default values open the
// Supply Value dialog. Modal, OK applies and Cancel asks before losing a
// change.
#include "designer/formula/CustomFunctionPropertiesModel.h"
#include "designer/formula/ReadOnlyFieldBrush.h"
#include "widgets/editgrid/InPlaceEdit.h"
#include "widgets/editgrid/TovrinGridCtrl.h"
#include "widgets/resize/CSResizeDialog.h"

#include <utility>
#include <vector>

class CustomFunctionPropertiesEditor : public CSResizeDialog {
    DECLARE_DYNAMIC(CustomFunctionPropertiesEditor)
public:
    static constexpr UINT TemplateId = 16881;
    static constexpr int NameEdit = 17766;
    static constexpr int SummaryEdit = 17767;
    static constexpr int CategoryCombo = 17769;
    static constexpr int CategoryEdit = 18010;
    static constexpr int RepositoryEdit = 17771;
    static constexpr int DisplayInExpertsBox = 17770;
    static constexpr int AuthorEdit = 17774;
    static constexpr int ReturnTypeEdit = 17762;
    static constexpr int HelpTextButton = 17768;
    static constexpr int ArgumentGrid = 17761;
    static constexpr int DescriptionEdit = 17763;
    static constexpr int DescriptionColumn = 2;
    static constexpr int DefaultValuesColumn = 3;
    static constexpr uint32_t ColumnHeaders[4] = {25843, 25844, 25845, 18156};
    static constexpr uint32_t CloseText = 25842;
    static constexpr UINT DefaultValuesHelp = 46633;

    // The model must outlive the dialog.
    CustomFunctionPropertiesEditor(CustomFunctionPropertiesModel& model, CWnd* parent);

    BOOL OnInitDialog() override;
    // Editable: applies, and stays open unless the values were stored.
    void OnOK() override;
    void OnCancel() override { (void)close(false); }
    // Ends the dialog: unchanged or forced as Cancel; changed, after asking,
    // as OK when stored, Cancel when declined; Cancel keeps it open (2).
    int close(bool force);
    // The controls' values into the model.
    void readControls();

    TovrinGridCtrl& getGrid() { return m_grid; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void setEditable();
    void fillGrid();
    void beginDescriptionEdit(int32_t row);
    void endDescriptionEdit(const CString& text);
    void editDefaultValues(int32_t row);
    void editHelpText();
    bool readOnlyControl(HWND control) const;

    CustomFunctionPropertiesModel& m_model;
    TovrinGridCtrl m_grid;
    InPlaceEdit m_descriptionEdit;
    bool m_inPlaceEditing = false;
    ReadOnlyFieldBrush m_readOnlyBrush;
};

// The modal dialog on a function of the report, its compiled signature and
// commands; true when it ended with OK.
bool ShowCustomFunctionProperties(RDCustomFunctionFieldDefinition& definition, CWnd* parent, bool editable);
// The modal dialog on a new function not yet in the report, the signature
// made of the extracted arguments (name and type each) and return type;
// the values go straight into the function; true when it ended with OK.
bool ShowExtractedFunctionProperties(RDCustomFunctionFieldDefinition& definition,
    const std::vector<std::pair<CString, FLValueType>>& arguments, FLValueType returnType, CWnd* parent,
    bool editable, RDReportDocument* owner);
