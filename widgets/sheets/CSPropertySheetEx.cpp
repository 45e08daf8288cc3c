/*
 * Runs a sheet that may be a wizard, sharing its font with the pages and feeding a self-drawn
 * header above them. With substitution on, OnInitDialog creates the font, applies it to the frame
 * and activates the current page again; only then does a wizard get its header window. From there
 * each activation of a page with a usable font goes through repositionPage, which updates the
 * header texts before moving the page. Button captions are set with or without substitution.
 */
#include "widgets/sheets/CSPropertySheetEx.h"

#include "platform/user/WindowGeometry.h"
#include "platform/user/MessageBox.h"
#include "widgets/dialogs/CSDialogFontSettings.h"
#include "widgets/sheets/SheetFrame.h"

IMPLEMENT_DYNAMIC(CSPropertySheetEx, CPropertySheet)

namespace {

constexpr UINT csPropertySheetExCancelString = 4444;
constexpr UINT csPropertySheetExBackString = 8194;
constexpr UINT csPropertySheetExNextString = 8195;
constexpr UINT csPropertySheetExFinishString = 8196;

} // namespace

CSPropertySheetEx::CSPropertySheetEx(UINT captionId, CWnd* parent, UINT selectPage, HBITMAP watermark,
                                     HPALETTE palette, HBITMAP header)
    : CPropertySheet(captionId, parent, selectPage, watermark, palette, header)
{
}

CSPropertySheetEx::CSPropertySheetEx(LPCWSTR caption, CWnd* parent, UINT selectPage, HBITMAP watermark,
                                     HPALETTE palette, HBITMAP header)
    : CPropertySheet(caption, parent, selectPage, watermark, palette, header)
{
}

CSPropertySheetEx::~CSPropertySheetEx() = default;

void CSPropertySheetEx::AddPage(CSPropertyPageEx* page)
{
    if (!page)
        return;
    // The pointer has to be set before the base call, which may create the page's window at once.
    page->m_font = &m_sheetFont;
    CPropertySheet::AddPage(page);
}

void CSPropertySheetEx::updatePageRect()
{
    computeSheetPageRect(*this, m_pageRect);
}

void CSPropertySheetEx::repositionPage(CPropertyPage* page)
{
    if (!page || !m_hWnd)
        return;
    // Before the header window exists this only stores the texts, and they are drawn once it is
    // created.
    m_pageHeader.setTexts(nullptr, page->m_strHeaderTitle, page->m_strHeaderSubTitle);
    updatePageRect();
    movePageTo(*this, *page, m_pageRect);
}

// The leading :: in the body is needed, because inside the class the bare name finds this
// two-argument method and hides the free function.
void CSPropertySheetEx::createSheetFont(const CString& faceName, int pointSize)
{
    ::createSheetFont(*this, m_sheetFont, faceName, pointSize);
}

void CSPropertySheetEx::setUpPageHeader(const CString& faceName, int pointSize)
{
    HWND divider = GetDlgItem(PropertySheetTopDivider);
    // A sheet without the top divider has no header area, so no header is made.
    if (!divider)
        return;
    RECT rect;
    ::GetWindowRect(divider, &rect);
    // A count of 2 converts both corners of the rectangle from screen to client coordinates. A
    // divider at screen row 260 in a client area starting at row 200 gives a top of 60, which
    // becomes the header's height.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    m_pageHeader.setHeight(rect.top);
    int height = pointSizeToHeight(pointSize);
    // Height and fonts are set before create, so on the first call they are only stored and the
    // window is built once with its final values. On a later call create does nothing and these
    // setters change the existing window.
    m_pageHeader.setFont(faceName, height, height);
    m_pageHeader.create(this);
    if (CPropertyPage* active = GetActivePage())
        m_pageHeader.setTexts(nullptr, active->m_strHeaderTitle, active->m_strHeaderSubTitle);
}

BOOL CSPropertySheetEx::OnInitDialog()
{
    BOOL result = CPropertySheet::OnInitDialog();
    if (CSDialogFontSettings::substitutionOn()) {
        CString face = GetDialogFontName();
        int pointSize = CSDialogFontSettings::pointSize();
        createSheetFont(face, pointSize);
        applyDialogFont(this, &m_sheetFont, TRUE);
        // The pointers must be in place before the page is activated again below, since a page
        // without one skips both the font and the move.
        for (int i = 0; i < GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CSPropertyPageEx*>(GetPage(i)))
                page->m_font = &m_sheetFont;
        // Again, so that the page in front runs its activation with the font.
        SetActivePage(GetActivePage());
        if (IsWizard())
            setUpPageHeader(face, pointSize);
    }
    captionSheetButton(*this, IDCANCEL, csPropertySheetExCancelString);
    captionSheetButton(*this, ID_WIZBACK, csPropertySheetExBackString);
    captionSheetButton(*this, ID_WIZNEXT, csPropertySheetExNextString);
    captionSheetButton(*this, ID_WIZFINISH, csPropertySheetExFinishString);
    moveSheetHelpToCaption(*this, true);
    return result;
}

BOOL CSPropertySheetEx::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The mask drops the low four bits, which Windows uses internally, so the comparison sees the
    // bare command.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CONTEXTHELP) {
        SendMessage(WM_COMMANDHELP);
        *result = 0;
        return TRUE;
    }
    return CPropertySheet::OnWndMsg(message, wParam, lParam, result);
}
