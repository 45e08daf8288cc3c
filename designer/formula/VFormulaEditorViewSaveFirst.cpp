// The editor view's questions before a custom function leaves the editor's
// hands: what the repository receives is the saved text, never an older one.
#include "designer/formula/VFormulaEditorView.h"

#include "platform/user/MessageBox.h"

namespace {

constexpr uint32_t saveBeforeExportQuestion = 26516;
constexpr uint32_t workshopTitle = 26505;

} // namespace

bool VFormulaEditorView::saveBeforeExport()
{
    if ((m_kind != CustomFunctionEditorKind && m_kind != CustomFunctionPropertiesKind) || !isModified())
        return true;
    CString question;
    CString caption;
    (void)question.LoadString(saveBeforeExportQuestion);
    (void)caption.LoadString(workshopTitle);
    if (MessageBoxW(m_hWnd, question.GetString(), caption.GetString(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    return saveEditor();
}
