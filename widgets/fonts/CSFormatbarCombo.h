#pragma once
// A toolbar combo box that sits on a format bar: Tab, Enter and Escape
// leave it for the bar's next control or its focus target, the arrows
// open its list, and Delete does nothing. The bar is reached through the
// interface below, which the format bar implements.
#include "widgets/fonts/CSToolbarCombo.h"

class CDC;

// What a format bar offers the combo boxes on it.
class CSFormatBarKeys {
public:
    virtual ~CSFormatBarKeys() = default;
    // Escape pressed in a combo: the bar puts its combos back as the font of the context shows.
    virtual void onEscape(CDC* fontDC) = 0;
    // The context whose fonts the bar lists.
    virtual CDC* getFontDC() = 0;
    // The window that takes the focus when the user leaves a combo.
    virtual CWnd* getFocusTarget() = 0;
};

class CSFormatbarCombo : public CSToolbarCombo {
    DECLARE_DYNAMIC(CSFormatbarCombo)
public:
    CSFormatbarCombo() = default;

    // The format bar's keys for a key pressed in the combo or its edit
    // field (the parent must be a format bar); TRUE when consumed.
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    CSFormatBarKeys* formatBar() const;
};
