#pragma once
// The help text of a custom function in a resizable dialog of its own,
// editable or shown only ("Close" instead of OK and Cancel).
#include "designer/formula/ReadOnlyFieldBrush.h"
#include "widgets/resize/CSResizeDialog.h"

class CustomFunctionHelpTextEditor : public CSResizeDialog {
    DECLARE_DYNAMIC(CustomFunctionHelpTextEditor)
public:
    static constexpr UINT TemplateId = 16882;
    static constexpr int TextEdit = 17772;
    static constexpr uint32_t TitleText = 25846;
    static constexpr uint32_t CloseText = 25842;

    CustomFunctionHelpTextEditor(const CString& helpText, const CString& functionName, bool editable, CWnd* parent);

    // The text after OK, with the line breaks the edit gives.
    const CString& getHelpText() const { return m_helpText; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CString m_helpText;
    CString m_functionName;
    bool m_editable;
    ReadOnlyFieldBrush m_readOnlyBrush;
};
