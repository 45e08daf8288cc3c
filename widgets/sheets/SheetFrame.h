#pragma once
// What both sheet families do to the frame the system built: the sheet font
// from the substituted face, the rectangle pages are moved into, button
// captions from the string table and the Help button turned into the
// caption's context-help button.
#include "platform/mfc/windows/CPropertySheet.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/MessageBox.h"

// The sheet's own font (WM_GETFONT) with the face and the height of the
// point size, into `font` (emptied first); `font` stays empty when the sheet
// has no font or the face does not fit a LOGFONT (32 characters or more).
void createSheetFont(CPropertySheet& sheet, CFont& font, const CString& faceName, int pointSize);
// For a wizard: between the top divider's bottom-left and the bottom
// divider's top-right; else the tab control's display area; client
// coordinates of the sheet. False, and `rect` left, when the controls are missing.
bool computeSheetPageRect(CPropertySheet& sheet, RECT& rect);
// Moves the page to the rectangle (repaint) and invalidates the whole sheet;
// nothing for an empty rectangle.
void movePageTo(CPropertySheet& sheet, CPropertyPage& page, const RECT& rect);
// Gives the sheet's button `id` the caption of string `stringId` when both exist.
void captionSheetButton(CPropertySheet& sheet, int id, UINT stringId);
// With a Help button (id 9): WS_EX_CONTEXTHELP on the sheet and the button
// hidden. Not a wizard: OK and Cancel move right so that the farther one ends
// where Help ended. A wizard with `wizardRule`: Cancel, Finish, Next and Back
// each grow by 8 pixels and the row moves to end where Help ended, keeping
// its gaps. A wizard without it: nothing moves.
void moveSheetHelpToCaption(CPropertySheet& sheet, bool wizardRule);
