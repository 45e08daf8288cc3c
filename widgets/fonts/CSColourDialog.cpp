#include "widgets/fonts/CSColourDialog.h"

#include "platform/mfc/windows/CWnd.h"
#include "platform/user/MessageBox.h"

namespace {

// Only the red, green and blue bytes reach the chooser.
constexpr COLORREF colourDialogRgbMask = 0xFFFFFF;

} // namespace

CSColourDialog::CSColourDialog(COLORREF initial, DWORD flags, CWnd* parent)
{
    m_cc.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_cc.rgbResult = initial & colourDialogRgbMask;
    m_cc.lpCustColors = m_customColours;
    m_cc.Flags = flags | CC_RGBINIT;
}

INT_PTR CSColourDialog::DoModal()
{
    return ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}
