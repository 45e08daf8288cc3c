#pragma once
// The text-format toolbar: a face-name combo box on its first button and a
// font-size combo box on its third, whose focus, drop-down and close-up
// events, and the keys pressed in them, go to the operations a subclass
// supplies.
#include "widgets/fonts/CSFaceNameToolbarCombo.h"
#include "widgets/fonts/CSFontSizeToolbarCombo.h"
#include "widgets/toolbars/CSToolBar.h"

class CSFormatBar : public CSToolBar, public CSFormatBarKeys {
    DECLARE_DYNAMIC(CSFormatBar)
public:
    static constexpr UINT FaceComboId = 4128;
    static constexpr UINT SizeComboId = 4129;

    // Takes the default GUI font's character sizes, which every face combo's items follow.
    CSFormatBar();

    // Makes the face combo (32 average characters wide, 32 characters of
    // text) and the size combo (11 wide, 6 characters) and places them; FALSE when one cannot be made.
    virtual BOOL createCombos();
    // Makes buttons 0 and 2 separators as wide as the combos and centres the combos on them.
    virtual void positionCombos();

    virtual void onSizeKillFocus() = 0;
    virtual void onFaceKillFocus() = 0;
    virtual void onSizeDropDown() = 0;
    virtual void onCloseUp() = 0;

    // Fills the face combo with the fonts of getFontDC.
    virtual void fillFaceNames();
    // Gives both combos' fields one height and returns the face combo's window height.
    virtual int getComboHeight();

    int m_nAveCharWidth = 0;
    int m_nCharHeight = 0;
    CSFaceNameToolbarCombo m_faceCombo;
    CSFontSizeToolbarCombo m_sizeCombo;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void equaliseFieldHeights();
    void placeCombo(int button, UINT id, CWnd& combo);
};
