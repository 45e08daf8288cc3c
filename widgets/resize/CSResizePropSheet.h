#pragma once
// A property sheet or wizard the user can resize. The sheet grows by 6 x 5
// dialog units at initialisation to make room for the size grip; its
// buttons keep to the bottom right, a wizard's dividers and header stretch
// across it, a tabbed sheet's tab control fills it, and every page is given
// the sheet's size change. It cannot be made smaller than it was made (a
// wizard not less than 50 pixels taller than that), and with keep-rectangle
// its rectangle is kept in the application profile as a resizable dialog's
// is (CSResizeDialog.h).
#include "platform/mfc/controls/CStatic.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "widgets/resize/CSResizeLayout.h"
#include "widgets/resize/CSResizePropPage.h"
#include "widgets/sheets/CSPropertySheetEx.h"

#include <cstdint>

class CSResizePropSheet : public CSPropertySheetEx {
    DECLARE_DYNAMIC(CSResizePropSheet)
public:
    // Adds PSH_NOAPPLYNOW, and PSH_WIZARDHASFINISH with `hasFinish`. Empty
    // section: "ResizableDialogs"; empty entry: the caption.
    CSResizePropSheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0, HBITMAP watermark = nullptr,
                      HPALETTE palette = nullptr, HBITMAP header = nullptr, BOOL keepRect = FALSE,
                      LPCWSTR profileSection = nullptr, LPCWSTR profileEntry = nullptr, BOOL hasFinish = FALSE);
    ~CSResizePropSheet() override;

    BOOL OnInitDialog() override;

    // AddPage with size tracking: the largest page template takes the
    // page's template size in. A page added to a sheet already resized gets
    // the sheet's size change, so it opens at the resized layout.
    void addPage(CSResizePropPage* page, BOOL trackSize = TRUE);
    // Hands the size change to every resizable page.
    void resizePages(int dx, int dy, BOOL rebase);

    CSCtrlItemState* addControl(UINT controlId, double widthFactor, double heightFactor, double moveXFactor,
                                double moveYFactor, BOOL excludeFromErase = FALSE);
    CSCtrlItemState* addControl(CWnd* window, double widthFactor, double heightFactor, double moveXFactor,
                                double moveYFactor, BOOL excludeFromErase = FALSE, const RECT* baseRect = nullptr);

    CSResizeLayout& getLayout() { return m_layout; }
    const RECT& getInitialRect() const { return m_initialRect; }
    SIZE getLargestPageTemplate() const { return m_largestPageTemplate; }
    int getMinimumHeight() const { return m_minimumHeight; }
    BOOL isInitialised() const { return m_initialised; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The creation step: a sheet that may grow gets the sizing border and
    // the system menu. The frame is made before this object is attached to
    // it, so OnInitDialog takes this step when WM_CREATE did not reach it.
    void OnCreate();

    CSResizeLayout m_layout;
    RECT m_initialRect;
    RECT m_currentRect;
    int m_minimumWidth = 0;
    int m_minimumHeight = 0;
    int16_t m_widthMayGrow = TRUE;
    int16_t m_heightMayGrow = TRUE;
    CBitmap m_gripBitmap;
    CStatic m_grip;
    int16_t m_initialised = FALSE;
    RECT m_previousRect;
    SIZE m_largestPageTemplate;
    int16_t m_keepRect;
    CString m_profileSection;
    CString m_profileEntry;

private:
    // The window rectangle grown by the sheet's change, for the page in front.
    void growActivePage();
    void onSize();

    bool m_frameStyled = false;
};
