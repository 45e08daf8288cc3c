#pragma once
// The Choose Field dialog: one report field picked from a field tree (the
// caller's filter deciding which fields it shows), with Browse to look at
// the selected field's database values first.
#include "designer/formula/VChooseFieldDialogModel.h"
#include "designer/formula/VFieldItemSource.h"
#include "designer/formula/VItemTree.h"
#include "fields/lists/ReportFieldListTables.h"
#include "widgets/dialogs/CSDialog.h"

class CWnd;
class RDFieldDefinition;
class RDFieldManager;

class VChooseFieldDialog : public CSDialog {
    DECLARE_DYNAMIC(VChooseFieldDialog)
public:
    static constexpr UINT TemplateId = 16724;
    static constexpr int FieldTree = 17033;
    static constexpr int BrowseButton = 16889;

    // `manager` must outlive the dialog; `result` receives the chosen field
    // on OK (with one use taken for the caller).
    VChooseFieldDialog(CWnd* parent, RDFieldManager& manager, RDFieldDefinition*& result, int32_t sourceKind,
        VFieldItemSource::Filter filter, uint32_t filterContext);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void selectionChanged();
    void browse();

    RDFieldManager& m_manager;
    RDFieldDefinition*& m_result;
    ReportFieldListTables m_tables;
    VFieldItemSource m_source;
    VItemTree m_tree;
    VChooseFieldDialogModel m_model;
};

// Runs the dialog over the report's fields (the used ones, else the
// recurring formulas, else all) that `filter` lets through: the chosen
// field with one use taken for the caller, who gives it back with
// releaseUse; none when cancelled.
RDFieldDefinition* RunChooseFieldDialog(CWnd* parent, RDFieldManager& manager, bool usedFields,
    bool recurringFormulas, VFieldItemSource::Filter filter, uint32_t filterContext);
