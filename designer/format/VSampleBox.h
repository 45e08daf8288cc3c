#pragma once
// The "Sample:" box of a format page: an owner-drawn button of the page's
// template that draws the sheet's sample whenever it is painted, so that a
// page redraws its sample by invalidating the box.
#include "platform/mfc/controls/CButton.h"

class ReportObjectSample;

class VSampleBox : public CButton {
    DECLARE_DYNAMIC(VSampleBox)
public:
    // Not owned; none draws nothing.
    void setSample(const ReportObjectSample* sample) { m_sample = sample; }
    void setSmallMargins(bool small) { m_smallMargins = small; }
    // Asks for the box to be painted again.
    void redraw();

protected:
    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    const ReportObjectSample* m_sample = nullptr;
    bool m_smallMargins = false;
};
