#pragma once
// A drop-down colour chooser in the form of an owner-drawn combo box: the
// closed control shows a swatch of the current colour and its name (one of
// the sixteen named colours, else "Custom"); opening it shows a
// CColourPopup with their grid and a "More..." button. Every step reaches
// the parent as a private message: wParam the colour, lParam the picker's
// dialog id.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/controls/CComboBox.h"
#include "platform/user/OwnerDraw.h"

#include <cstdint>

class CColourPopup;

// From the popup to the picker and from the picker to its parent.
constexpr UINT WM_COLOUR_SELCHANGE = 0x7E9;
constexpr UINT WM_COLOUR_DROPDOWN = 0x7EA;
constexpr UINT WM_COLOUR_CLOSEUP = 0x7EB;
constexpr UINT WM_COLOUR_SELENDOK = 0x7EC;
constexpr UINT WM_COLOUR_SELENDCANCEL = 0x7ED;
// After a chosen colour that differs from the old one: the new current colour.
constexpr UINT WM_COLOUR_CHANGED = 0x7EE;

// The automatic colour: setColour keeps the colour and opens the popup without a chosen cell.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

class CColourPicker : public CComboBox {
    DECLARE_DYNAMIC(CColourPicker)
public:
    CColourPicker();
    ~CColourPicker() override;

    // CLR_DEFAULT only marks the colour automatic; any other value clears
    // the mark, becomes the background colour and is drawn at once.
    void setColour(COLORREF colour);
    void setTextColour(COLORREF colour);
    // The colour the picker edits: the text colour in text mode, else the background colour.
    COLORREF currentColour() const { return m_mode == TextMode ? m_textColour : m_colour; }
    // Adds CBS_OWNERDRAWVARIABLE to the item's style, as the picker draws itself.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    // Opens the popup below the control (above it at the bottom of the screen).
    void openPopup();
    CColourPopup* popup() const { return m_popup; }

    static constexpr int16_t TextMode = 1;

    int16_t m_popupActive = 0;
    // The colour follows the popup's hot cell while the popup is open.
    int16_t m_trackSelection = 0;
    COLORREF m_colour;
    COLORREF m_textColour;
    // 1 text mode (m_textColour is edited), otherwise background mode (m_colour).
    int16_t m_mode = 2;
    int16_t m_automatic = 0;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void storeColour(COLORREF colour);
    void tellParent(UINT message, COLORREF colour) const;
    void onSelEndOk(COLORREF colour);
    void onSelEndCancel(COLORREF colour);
    void onSelChange(COLORREF colour);
    void redraw();
    void paint();
    // The closed control: swatch and name in the item rectangle.
    void drawItem(const DRAWITEMSTRUCT& item);

    CColourPopup* m_popup = nullptr;
};
