/*
 * Hands the colour popup a function that runs the colour dialog on request; a cancelled dialog
 * answers FALSE and leaves the popup's chosen colour as it was.
 */
#include "designer/format/ColourPickerDialog.h"

#include "platform/user/MessageBox.h"
#include "widgets/colours/CColourPopup.h"
#include "widgets/fonts/CSColourDialog.h"

namespace {

BOOL runColourPickerDialog(CWnd* owner, COLORREF initial, COLORREF& chosen)
{
    CSColourDialog dialog(initial, CC_FULLOPEN | CC_ANYCOLOR, owner);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    chosen = dialog.GetColor();
    return TRUE;
}

} // namespace

void InstallColourPickerDialog()
{
    CColourPopup::setColourDialogRunner(runColourPickerDialog);
}
