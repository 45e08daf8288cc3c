#pragma once
// The SQL command dialog (template 16385): the command's SQL text and its
// "{?name}" parameters, over `SQLCommandModel`. Add mode keeps the
// template's caption "Add Command To Report"; modify mode is "Modify
// Command"; view mode is "View Command", with only the read-only text, OK
// and Cancel usable. Create and Modify open the "Command Parameter"
// dialog; a double click on a parameter writes its mark at the caret.
#include "designer/database/SQLCommandModel.h"
#include "widgets/resize/CSResizeDialog.h"

#include <cstdint>

class SQLCommandDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(SQLCommandDialog)
public:
    static constexpr UINT TemplateId = 16385;
    static constexpr int CommandEdit = 1006;
    static constexpr int ParameterGroup = 1062;
    static constexpr int ParameterList = 1046;
    static constexpr int CreateButton = 1044;
    static constexpr int ModifyButton = 1061;
    static constexpr int RemoveButton = 1045;
    static constexpr int RepositoryCheck = 1043;
    static constexpr UINT ModifyCaption = 20400;
    static constexpr UINT ViewCaption = 20401;

    // `mode` is SQLCommandModel's; every caller hides the repository option.
    SQLCommandDialog(CWnd* parent, int32_t mode, bool hideRepositoryOption);

    SQLCommandModel& getModel() { return m_model; }
    void setCommandText(const CString& text) { m_model.setCommandText(text); }
    const CString& getCommandText() const { return m_model.getCommandText(); }
    PromptParameterValueList& getParameters() { return m_model.getParameters(); }
    int32_t getAddToRepository() const { return m_addToRepository; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void onTextChanged();
    void onCreate();
    void onModify();
    void onRemove();
    void onInsertMark();
    void onListFocus();
    // The list as the model holds it, `selected` chosen (-1: none).
    void fillList(int32_t selected);
    int32_t selectedParameter() const;
    void enableParameterButtons(bool enabled);
    void disableForViewing();

    SQLCommandModel m_model;
    bool m_hideRepositoryOption;
    int32_t m_addToRepository = 0;
};
