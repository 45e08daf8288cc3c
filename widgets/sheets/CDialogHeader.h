#pragma once
// The page header a wizard draws itself when the dialog font is
// substituted: the page's title in bold and its subtitle below it, on the
// window colour, across the top of the sheet above the top divider.
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/mfc/windows/CWnd.h"

class CDialogHeader : public CWnd {
    DECLARE_DYNAMIC(CDialogHeader)
public:
    CDialogHeader();
    ~CDialogHeader() override;

    // Only when the sheet's window exists: makes the header a child at the
    // sheet's top left, as wide as the sheet and as high as the header
    // height, and its fonts from the sheet's font with the header's face.
    void create(CWnd* sheet);
    void setHeight(int height);
    void setFont(LPCWSTR faceName, int titleHeight, int subtitleHeight);
    // The icon may be null; the texts are copied.
    void setTexts(HICON icon, LPCWSTR title, LPCWSTR subtitle);

    int getHeight() const { return m_headerHeight; }
    const CString& getTitle() const { return m_title; }
    const CString& getSubtitle() const { return m_subtitle; }
    const CString& getFaceName() const { return m_faceName; }
    CFont& getTitleFont() { return m_titleFont; }
    CFont& getSubtitleFont() { return m_subtitleFont; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void makeFonts();
    void paint();
    void repaint();

    int m_titleFontHeight = 15;
    int m_subtitleFontHeight = 13;
    int m_headerHeight = 60;
    int m_iconWidth;
    int m_iconHeight;
    int m_edgeWidth;
    int m_edgeHeight;
    int m_margin = 5;
    BOOL m_iconOnLeft = FALSE;
    int m_textLeftMargin = 10;
    int m_subtitleIndent = 10;
    // 0 left, 1 centred, 2 right: also the text drawing's alignment flag.
    int m_alignment = 0;
    BOOL m_reserveIconSpace = TRUE;
    HICON m_icon = nullptr;
    CFont m_titleFont;
    CFont m_subtitleFont;
    CString m_title;
    CString m_faceName = CString(u"Tahoma");
    CString m_subtitle;
    COLORREF m_backgroundColour;
    HBITMAP m_backgroundBitmap = nullptr;
};
