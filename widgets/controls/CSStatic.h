#pragma once
// A static text shown in a chosen font and text colour on the dialog face
// colour: the sample of a font and colour.
#include "platform/mfc/controls/CStatic.h"
#include "platform/mfc/gdi/CGdiObject.h"

class CDC;

// The control colour request a parent reflects to the control that asked
// (wParam the control's context, lParam the colour type); the answer is the brush.
constexpr UINT WM_REFLECT_CTLCOLOR = 0xBC00 + 0x0019;

class CSStatic : public CStatic {
    DECLARE_DYNAMIC(CSStatic)
public:
    CSStatic();
    ~CSStatic() override;

    // A font from a copy of the description whose height (in twips) becomes
    // minus that many screen pixels; the previous font is deleted first and
    // the control redrawn at once. When the font cannot be made the control
    // draws with the context's own font.
    void setFont(const LOGFONTW& twipsFont);
    void setTextColour(COLORREF colour);
    // The reflected control colour: the font, the background and the text
    // colour on the context; the background brush as the answer.
    HBRUSH ctlColor(CDC* dc, UINT colourType);

    COLORREF getBackgroundColour() const { return m_backgroundColour; }
    COLORREF getTextColour() const { return m_textColour; }
    CFont& getFont() { return m_font; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void redraw();

    CBrush m_backgroundBrush;
    COLORREF m_backgroundColour;
    COLORREF m_textColour = 0;
    CFont m_font;
};
