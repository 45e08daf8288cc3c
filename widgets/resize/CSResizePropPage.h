#pragma once
// A page of a resizable sheet or wizard. It anchors its controls with its
// own layout, takes the size changes its sheet hands down (at once when its
// window exists, and again when it becomes active), and on its first
// activation grows to the largest page template of the sheet when its own
// template is smaller, so that every page fills the same area.
#include "widgets/resize/CSResizeLayout.h"
#include "widgets/sheets/CSPropertyPageEx.h"

#include "platform/user/WindowPlacement.h"

class CSResizePropSheet;

class CSResizePropPage : public CSPropertyPageEx {
    DECLARE_DYNCREATE(CSResizePropPage)
public:
    // Completed later with Construct; no template to measure.
    CSResizePropPage();
    // The wizard form; the template id is recorded for measuring the page.
    CSResizePropPage(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubtitleId);
    ~CSResizePropPage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    CSCtrlItemState* addControl(UINT controlId, double widthFactor, double heightFactor, double moveXFactor,
                                double moveYFactor, BOOL excludeFromErase = FALSE);
    CSCtrlItemState* addControl(CWnd* window, double widthFactor, double heightFactor, double moveXFactor,
                                double moveYFactor, BOOL excludeFromErase = FALSE, const RECT* baseRect = nullptr);

    // The size of the page's own template in pixels of its own font, from
    // the template name, else the template id; FALSE when it has neither or
    // the template does not load.
    BOOL getTemplateSize(SIZE& size) const;
    // The sheet's size change (dx, dy) from its initial size: kept for the
    // next activation, and applied to the controls at once when the page's
    // window exists; with `rebase` the result becomes the new base.
    void setPendingSizeChange(int dx, int dy, BOOL rebase);

    CSResizeLayout& getLayout() { return m_layout; }
    SIZE getPendingSizeChange() const { return SIZE{m_pendingDx, m_pendingDy}; }
    const WINDOWPLACEMENT& getPlacement() const { return m_placement; }
    // The page's template by name, which takes precedence over the id.
    void setTemplateName(LPCWSTR name) { m_templateName = name; }
    // The sheet's font has been put on the page: the controls moved, so
    // their places are recorded again, once.
    void onFontApplied() override;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The page's window is gone: what was kept for it goes too.
    void PostNcDestroy() override;

private:
    // The parent sheet when it is a resizable one.
    CSResizePropSheet* resizeSheet() const;

    CSResizeLayout m_layout;
    int m_pendingDx = 0;
    int m_pendingDy = 0;
    WINDOWPLACEMENT m_placement;
    BOOL m_firstActivation = TRUE;
    CString m_templateName;
    UINT m_templateId = 0;
    BOOL m_layoutRecorded = FALSE;
};
