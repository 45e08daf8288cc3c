/*
 * Asks for a scope and a class name, then hands both to applyCssClass for the document the dialog
 * was opened on.
 */
#include "designer/format/VCssClassDialog.h"

#include "automation/designer/CssClasses.h"
#include "platform/user/MessageBox.h"

IMPLEMENT_DYNAMIC(VCssClassDialog, CSDialog)

VCssClassDialog::VCssClassDialog(CWnd* parent, RDReportDocument& document)
    : CSDialog(TemplateId, parent), m_document(document)
{
}

BOOL VCssClassDialog::OnInitDialog()
{
    m_scopeIndex = 0;
    m_className.Empty();
    // Filled before the base's exchange selects the index in it.
    m_scopeCombo.SubclassDlgItem(ScopeComboId, this);
    for (int i = 0; i < ScopeCount; ++i) {
        // Entry i shows string 21216 + i, up to 21232 for i = 16. The list index is taken as the
        // scope, so the order must be kept.
        CString text;
        text.LoadString(FirstScopeTextId + static_cast<UINT>(i));
        m_scopeCombo.AddString(text.GetString());
    }
    return CSDialog::OnInitDialog();
}

void VCssClassDialog::DoDataExchange(CDataExchange* exchange)
{
    CSDialog::DoDataExchange(exchange);
    DDX_Text(exchange, ClassNameEditId, m_className);
    int index = m_scopeIndex;
    DDX_CBIndex(exchange, ScopeComboId, index);
    m_scopeIndex = index;
}

void VCssClassDialog::OnOK()
{
    // A failed exchange leaves the dialog open and the document untouched.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
    // Any text is applied as typed, an empty one too.
    applyCssClass(m_document, m_scopeIndex, m_className);
}
