#pragma once
// The colour picker's popup: a borderless window with a "More..." button
// over a grid of the sixteen named colours. It holds the mouse and the
// keys while open; moving over a cell (or an arrow key) makes it hot and
// tells the picker (WM_COLOUR_SELCHANGE); Enter or a release inside it
// chooses, Escape or a release outside cancels. It tells the picker the
// end (WM_COLOUR_SELENDOK or WM_COLOUR_SELENDCANCEL with the colour),
// destroys its window and deletes itself.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/windows/CWnd.h"
#include "widgets/colours/ColourPopupLayout.h"
#include "widgets/tips/CSToolTipCtrl.h"

#include <array>
#include <memory>

class CColourPicker;

class CColourPopup : public CWnd {
    DECLARE_DYNAMIC(CColourPopup)
public:
    // Runs the colour dialog "More..." opens, starting on `initial`; TRUE
    // with the colour chosen on OK. By default `runColourDialog`.
    using ColourDialogRunner = BOOL (*)(CWnd* owner, COLORREF initial, COLORREF& chosen);
    // Installs another runner (a test's; none puts the default back); returns the previous one.
    static ColourDialogRunner setColourDialogRunner(ColourDialogRunner runner);
    // The colour dialog of the font choosers (CSColourDialog), full open and
    // offering any colour, starting on `initial` without its marks.
    static BOOL runColourDialog(CWnd* owner, COLORREF initial, COLORREF& chosen);

    // Makes the popup window with its top-left at the picker's window
    // rectangle's bottom-left (or where the screen makes room); the popup
    // deletes itself when it ends. Null when the window cannot be made.
    static CColourPopup* open(CColourPicker* owner, COLORREF colour, BOOL selectCurrent);

    struct Entry {
        COLORREF colour = 0;
        CString name;
    };
    static constexpr int MaxColours = 40;

    std::array<Entry, MaxColours> m_entries;
    int m_colourCount = 0;
    int m_columns = 8;
    int m_rows = 0;
    int m_boxSize = 18;
    int m_margin = 0;
    ColourCell m_hot;
    ColourCell m_chosen;
    int16_t m_showMore = 1;
    CString m_moreText;
    RECT m_moreRect{};
    RECT m_windowRect{};
    CColourPicker* m_owner = nullptr;
    COLORREF m_initialColour = 0;
    COLORREF m_colour = 0;
    int16_t m_ignoreNextButtonUp = 1;
    int16_t m_selectCurrent = 0;

    // The hot cell becomes `cell`: both cells redrawn, a colour cell's
    // colour taken, and the picker told (the initial colour for "More...").
    void changeHot(ColourCell cell);
    // The cell under the point names its colour in the tip; -1 elsewhere.
    INT_PTR OnToolHitTest(POINT point, TOOLINFOW* info) override;
    // The tip sees every message first.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Ends choosing the hot cell's colour (with "More...", the dialog's).
    void choose();
    void cancel();

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override;

private:
    CColourPopup(CColourPicker* owner, COLORREF colour, BOOL selectCurrent);
    BOOL create();
    void paint();
    void drawCell(HDC dc, ColourCell cell);
    void drawMore(HDC dc);
    void invalidateCell(ColourCell cell);
    void onKey(WPARAM key);
    void onButtonUp(POINT point);
    // Lets the mouse go, destroys the window and tells the picker the colour.
    void end(UINT message, COLORREF colour);

    std::unique_ptr<ColourPopupLayout> m_layout;
    CSToolTipCtrl m_toolTip;
    HFONT m_font = nullptr;
    bool m_ending = false;
};
