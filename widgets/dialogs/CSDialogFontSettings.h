#pragma once
// Dialog font substitution: once a host set a dialog font for the process
// (setDialogFont of the designer report interface), every dialog of the
// designer runs from a copy of its template carrying that face and point
// size, and windows the system builds (property sheets) are patched after
// creation by applyDialogFont, which sets the font on them and scales them
// by two factors computed once per font from the reference template 4104.
// The values are the process-wide ones of DialogFontSettings; this class
// keeps no state of its own.
#include "platform/mfc/core/CString.h"

class CFont;
class CWnd;

// The reference template: an empty 200 by 200 dialog-unit dialog in "MS Shell Dlg" 8 point.
constexpr unsigned DialogFontReferenceTemplateId = 4104;

class CSDialogFontSettings {
public:
    // The settings object, made on first use and never destroyed; it also
    // makes the process-wide values when they do not exist yet.
    static CSDialogFontSettings* instance();
    // Makes updateScale the computation that setting a dialog font runs.
    // Done at start-up by a static initialiser of this library; callable again.
    static void install();

    // Recomputes the horizontal and vertical scale factors, when substitution
    // is on: the pixel size of template 4104 with the set face and size over
    // its size with its own font. Without template 4104 the factors stay.
    void updateScale();

    // Substitution is on: the settings exist and a font was set.
    static bool substitutionOn();
    static WORD pointSize();
    static double horizontalScale();
    static double verticalScale();

private:
    CSDialogFontSettings() = default;
};

// The negative font height of the point size on the display: -MulDiv(point
// size, the display's LOGPIXELSY, 72).
int pointSizeToHeight(int pointSize);
// A copy of the set face name; empty when none was set.
CString GetDialogFontName();
// Sets the font on the window and its direct children (WM_SETFONT, redraw)
// and, when one of the scale factors is above 1, scales the children's
// rectangles (a combo box's with its dropped-down list) and, with
// `resizeWindow`, the window's client size.
void applyDialogFont(CWnd* window, CFont* font, BOOL resizeWindow);
