#pragma once
// The CSS class dialog "Set CSS Class" (template 16626): one class name
// for a whole scope of the report (all sections, the sections of one kind,
// the summary objects, all objects, or the objects in the sections of one
// kind). OK applies the name to the scope directly in the model, without a
// command; the opener then tells the views and marks the report modified.
#include "platform/mfc/controls/CComboBox.h"
#include "platform/mfc/core/CString.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>

class RDReportDocument;

class VCssClassDialog : public CSDialog {
    DECLARE_DYNAMIC(VCssClassDialog)
public:
    static constexpr UINT TemplateId = 16626;
    static constexpr int ScopeComboId = 17181;
    static constexpr int ClassNameEditId = 17191;
    // The scopes' texts, strings 21216 to 21232; the index is the scope.
    static constexpr UINT FirstScopeTextId = 21216;
    static constexpr int ScopeCount = 17;

    VCssClassDialog(CWnd* parent, RDReportDocument& document);

    BOOL OnInitDialog() override;
    // Reads the controls, ends with IDOK, then applies the name to the scope.
    void OnOK() override;

    const CString& className() const { return m_className; }
    int32_t scopeIndex() const { return m_scopeIndex; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;

private:
    CComboBox m_scopeCombo;
    CString m_className;
    int32_t m_scopeIndex = 0;
    RDReportDocument& m_document;
};
