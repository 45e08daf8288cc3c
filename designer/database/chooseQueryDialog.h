#pragma once
// "Choose Lumora SQL Query" (template 16923): asked when a report's query
// file cannot be found, for the file's new place or for going on with the
// query cached in the report. The path box opens empty and disabled; the
// browse button or clearing the use-cached-query box makes it editable. OK
// closes only for an existing file or the cached query; Esc and the close
// box cancel.
#include "designer/database/ChooseQueryModel.h"
#include "widgets/dialogs/CSDialog.h"

class chooseQueryDialog : public CSDialog {
    DECLARE_DYNAMIC(chooseQueryDialog)
public:
    static constexpr UINT TemplateId = 16923;
    static constexpr int MessageText = 1067;
    static constexpr int PathEdit = 1064;
    static constexpr int BrowseButton = 1065;
    static constexpr int UseCachedQueryBox = 1066;

    chooseQueryDialog(CWnd* parent, const CString& queryPath, bool useCachedQuery);

    // Runs the dialog: 0 with the path in its last state and the flag after
    // OK; 14597 after Esc or the close box, the path then empty.
    [[nodiscard]] uint32_t run(CString& path, bool& useCachedQuery);
    CString getPath() const { return m_model.getPath(); }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showModel();
    void browse();

    ChooseQueryModel m_model;
    bool m_showing = false;
};

// Installs the dialog as the designer's choice of a missing query file.
void InstallChooseQueryDialog();
