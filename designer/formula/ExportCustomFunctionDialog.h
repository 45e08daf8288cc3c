#pragma once
// Add Custom Functions to Repository over its model: the repository's
// folders in a drop-down list, the one the functions came from selected;
// OK takes the folder shown.
#include "designer/formula/ExportCustomFunctionModel.h"
#include "widgets/combos/CSComboBox.h"
#include "widgets/dialogs/CSDialog.h"

class ExportCustomFunctionDialog : public CSDialog {
    DECLARE_DYNAMIC(ExportCustomFunctionDialog)
public:
    static constexpr UINT TemplateId = 16904;
    static constexpr int RepositoryLabel = 17834;
    static constexpr int FolderList = 17829;

    // The model must outlive the dialog.
    ExportCustomFunctionDialog(ExportCustomFunctionModel& model, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    ExportCustomFunctionModel& m_model;
    CSComboBox m_folderList;
};
