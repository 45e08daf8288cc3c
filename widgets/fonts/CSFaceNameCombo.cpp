/*
 * Calls CWnd's pre-translation directly, passing over the combo classes in between.
 */
#include "widgets/fonts/CSFaceNameCombo.h"

IMPLEMENT_DYNAMIC(CSFaceNameCombo, CSFaceNameToolbarCombo)

BOOL CSFaceNameCombo::PreTranslateMessage(MSG* msg)
{
    return CWnd::PreTranslateMessage(msg);
}
