#pragma once
// A tab control that tells its owner where the pages go, for dialogs that
// lay out child pages themselves under the tab strip.
#include "platform/mfc/windows/CTabCtrl.h"

class CSTabCtrl : public CTabCtrl {
    DECLARE_DYNAMIC(CSTabCtrl)
public:
    CSTabCtrl() = default;

    // 21 with no tabs; else the first tab's height times the rows plus 3.
    int getTabAreaHeight() const;
    // The window rectangle in screen coordinates narrowed to the page area:
    // left + 2, right - 4, bottom - 4, top below the tab area and 1 more.
    void getPageRect(RECT* rect) const;

protected:
    int OnCreate(CREATESTRUCTW* create) override;
};
