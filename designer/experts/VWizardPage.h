#pragma once
// The page of a VWizardSheet. Each page has its page identifier (the
// template id the wizard knows it by), a header icon the sheet shows while
// it is in front, and a store operation that writes its controls' values
// into the wizard's record. Next and Back store the page and answer the
// identifier of the page to go to, or 0 for the neighbour in page order;
// Finish stores it, leaves it and runs the sheet's finish hook. A drag in
// progress on the page refuses Cancel once, ending the drag.
#include "widgets/resize/CSResizePropPage.h"

#include <cstdint>

class VWizardSheet;

class VWizardPage : public CSResizePropPage {
    DECLARE_DYNAMIC(VWizardPage)
public:
    // The wizard buttons of PSM_SETWIZBUTTONS.
    static constexpr DWORD BackFlag = 1;
    static constexpr DWORD NextFlag = 2;
    static constexpr DWORD FinishFlag = 4;

    // `templateId` is the window's template; `pageId` the identifier the
    // wizard moves by (the same for a page of its own template).
    VWizardPage(VWizardSheet& sheet, UINT templateId, UINT titleId, UINT subtitleId, UINT pageId, UINT iconId);
    ~VWizardPage() override;

    UINT getPageId() const { return m_pageId; }
    UINT getHeaderIconId() const { return m_iconId; }
    VWizardSheet& getSheet() const { return m_sheet; }

    // Writes the page's values into the wizard's record; nothing by default.
    virtual void store() {}
    // Store, then the identifier of the page to go to (0: the next one).
    virtual UINT wizardNext();
    // Store, then the identifier of the page to go to (0: the previous one).
    virtual UINT wizardBack();
    // The buttons the page shows when it comes to front: by its position
    // (Next on the first page, Back on the last, else both), always with
    // Finish, which the sheet keeps beside them.
    virtual DWORD activeButtons() const;
    // Posts the buttons to the sheet.
    void setButtons(DWORD buttons);

    // A Link page makes links of tables added while it was away when it is
    // shown next; other pages have none to make.
    virtual void setAutoLinkPending() {}

    // The drag the page's trees run; Cancel ends it rather than the wizard.
    bool isDragging() const { return m_dragging; }
    void beginDrag() { m_dragging = true; }
    virtual void endDrag() { m_dragging = false; }
    // The cursor of a drag between a page's source tree and its drop tree:
    // "DragDropCursor" from the source tree over the drop tree,
    // "DragRemoveCursor" from the drop tree anywhere off it, else "MoveCursor".
    static HCURSOR dragCursor(bool fromSourceTree, bool overDropTree);

    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    BOOL OnQueryCancel() override;

private:
    // 0 goes to the neighbour; another identifier is brought to front by
    // the sheet (-1 keeps the layer from moving on its own).
    LRESULT goTo(UINT pageId);

    VWizardSheet& m_sheet;
    UINT m_pageId;
    UINT m_iconId;
    bool m_dragging = false;
};
