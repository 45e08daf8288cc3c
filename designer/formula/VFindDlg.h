#pragma once
// The expression editors' modeless "Find" dialog: a find text and a replace
// text with their histories, where to search (fields, functions, operators
// or the edited text), the direction and match case. Each button posts its
// request to the editor (0x630), which reads it from the dialog's model.
#include "designer/formula/VFindDlgModel.h"
#include "widgets/resize/CSResizeModelessDialog.h"

class VFindDlg : public CSResizeModelessDialog {
    DECLARE_DYNAMIC(VFindDlg)
public:
    static constexpr UINT TemplateId = 17413;
    static constexpr int FindCombo = 17408;
    static constexpr int ReplaceCombo = 17409;
    static constexpr int FieldsRadio = 17402;
    static constexpr int FunctionsRadio = 17403;
    static constexpr int OperatorsRadio = 17404;
    static constexpr int EditTextRadio = 17405;
    static constexpr int DirectionList = 17406;
    static constexpr int MatchCaseBox = 17273;
    static constexpr int MarkAllButton = 17407;
    static constexpr int ReplaceButton = 1024;
    static constexpr int ReplaceAllButton = 1025;
    static constexpr int HelpButton = 57670;
    // "Up" and "Down".
    static constexpr uint32_t UpText = 17432;
    static constexpr uint32_t DownText = 17433;
    static constexpr UINT RequestMessage = 0x630;

    // The editor gets the requests; it must outlive the dialog.
    VFindDlg(CWnd* editor, int32_t editorFieldKind);
    // Writes the search type, match case and direction to the options.
    ~VFindDlg() override;

    VFindDlgModel& model() { return m_model; }
    const VFindDlgModel& model() const { return m_model; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void fillCombo(int id, const std::vector<CString>& entries);
    void enableControls();
    void post();

    CWnd* m_editor;
    VFindDlgModel m_model;
};
