#pragma once
// The designer's owner-drawn push button showing a bitmap of the module's
// resources, optionally with a caption beside, above or below it. It is
// configured from its dialog item's text, a style string of up to three
// fields separated by ';': style letters, bitmap resource name, caption
// ("IZ;FFNEWFORMULA", "IL;PASTE;&Paste Link",
// "IAP1,54,48,0;CHARTSUBTYPE5BUTTONS"). A text without ';' is style
// letters alone: no bitmap, no caption, nothing drawn.
//
// A bitmap named but not found, or found but not loadable, is reported
// through the host's message box ("Could not load bitmap") and the button
// then draws its caption alone.
#include "platform/mfc/controls/CButton.h"
#include "widgets/buttons/CDC16.h"
#include "widgets/themes/UxThemeTable.h"

#include <cstdint>

// m_style flags. The low four bits are the edge kind: 2 bump edges (etched
// when pressed), anything else raised edges (sunken when pressed).
constexpr DWORD CSImageButtonEdgeKind = 0x0000000F;
constexpr DWORD CSImageButtonImageAbove = 0x00000010;   // T
constexpr DWORD CSImageButtonImageBelow = 0x00000020;   // B
constexpr DWORD CSImageButtonImageLeft = 0x00000040;    // L
constexpr DWORD CSImageButtonImageRight = 0x00000080;   // R
constexpr DWORD CSImageButtonNoShift = 0x00000100;      // no one-pixel shift when pressed
constexpr DWORD CSImageButtonNoFocus = 0x00000200;      // no focus rectangle
constexpr DWORD CSImageButtonFixedSize = 0x00000400;    // cleared by Z
constexpr DWORD CSImageButtonS = 0x00000800;            // S: read by nothing
constexpr DWORD CSImageButtonNoEdge = 0x00004000;       // N
constexpr DWORD CSImageButtonWiden = 0x00008000;        // W
constexpr DWORD CSImageButtonNoCorners = 0x00010000;    // C
constexpr DWORD CSImageButtonNoFace = 0x00020000;       // F
constexpr DWORD CSImageButtonDarkFrame = 0x00040000;    // O
constexpr DWORD CSImageButtonLatching = 0x00080000;     // A
constexpr DWORD CSImageButtonPlain = 0x00100000;        // X
constexpr DWORD CSImageButtonHugImage = 0x00200000;     // U
constexpr DWORD CSImageButtonKeepBlanks = 0x00400000;   // D

// The image-cell geometry of the P numbers.
struct CSImageGeometry {
    int16_t mode = 0;
    int16_t cellWidth = 0;
    int16_t cellHeight = 0;
    int16_t index = 0;
    int16_t extra = 0;
};

class CSImageButton : public CButton {
    DECLARE_DYNAMIC(CSImageButton)
public:
    // colours (sixteen, copied) may be null for the default table.
    explicit CSImageButton(DWORD style = 0, const COLORREF* colours = nullptr);
    ~CSImageButton() override;

    // Loads the bitmap resource of that name with its greys in the system
    // colours and lays the button out again; FALSE (reported) when it is
    // missing or cannot be loaded, the button keeping no bitmap.
    virtual BOOL loadBitmap(LPCWSTR name);
    // Attaches to the dialog's item (parent null: to the window already
    // attached) and configures the button from its style string; whether a
    // bitmap is loaded.
    virtual BOOL subclassDlgItem(UINT id, CWnd* parent);
    // setStyle, then subclassDlgItem.
    virtual BOOL create(UINT id, CWnd* parent, DWORD style, const COLORREF* colours);
    // Places image, caption, content, focus and window rectangles; resizes
    // the window unless the size is fixed.
    virtual void recalcLayout();
    virtual void setStyle(DWORD style, const COLORREF* colours);
    virtual void setImageGeometry(int16_t mode, int16_t cellWidth, int16_t cellHeight, int16_t index,
                                  int16_t extra);
    // In latch mode the button stays down while latched, and a latching
    // click holds the mouse until its release.
    virtual void setLatchMode(int16_t mode);
    // Also shows the button pushed or up (BM_SETSTATE).
    virtual void setLatched(int16_t latched);
    virtual int16_t getLatchMode() const;
    virtual int16_t isLatched() const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // Enter on the button (not in latch mode) sends the parent the command.
    BOOL PreTranslateMessage(MSG* msg) override;

    DWORD getStyle() const { return m_style; }
    const CSImageGeometry& getImageGeometry() const { return m_geometry; }
    BOOL hasBitmap() const { return m_bitmap != nullptr; }
    const CString& getBitmapName() const { return m_bitmapName; }
    const CString& getCaption() const { return m_caption; }
    const RECT& getImageRect() const { return m_imageRect; }
    const RECT& getTextRect() const { return m_textRect; }
    const RECT& getContentRect() const { return m_contentRect; }
    const RECT& getFocusRect() const { return m_focusRect; }
    const RECT& getWindowRect() const { return m_windowRect; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The letters of the first field, the P numbers among them.
    void applyStyleLetters(const CString& letters);
    void layoutHorizontally(LONG contentWidth, bool fixed);
    void layoutVertically(LONG contentHeight, bool fixed);
    void drawThemed(CDC16& drawing, HDC dc, bool pressed, bool disabled, UINT itemState);
    void drawClassic(CDC16& drawing, bool pressed, bool disabled, UINT itemAction);
    void drawCaption(HDC dc, bool pressed, bool disabled);
    void drawImage(CDC16& drawing, bool pressed, bool disabled, bool mapped);
    // The report of a bitmap that could not be had, through the host's message box.
    void reportBitmap(LPCWSTR name);
    void sendCommand();
    BOOL onLButtonDown();
    BOOL onLButtonUp(LPARAM lParam);
    void onMouseMove();

protected:
    // The layout and look, for buttons that add to the image (the drop-down's arrow).
    BOOL m_hot = FALSE;
    CString m_bitmapName;
    CString m_caption;
    HBITMAP m_bitmap = nullptr;
    BOOL m_mapColours = FALSE;
    DWORD m_style = 0;
    COLORREF m_colours[CDC16ColourCount];
    DWORD m_windowStyle = 0;
    DWORD m_windowExStyle = 0;
    CSImageGeometry m_geometry;
    RECT m_windowRect;
    RECT m_contentRect;
    RECT m_focusRect;
    RECT m_imageRect;
    RECT m_textRect;
    int16_t m_latchMode = 0;
    int16_t m_latched = 0;
    int32_t m_themeState = -1;
    HTHEME m_theme = nullptr;
};
