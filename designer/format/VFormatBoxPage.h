#pragma once
// The Format Editor's "Box" page: the line-and-box page of a box, whose
// close-border and drop-shadow check boxes follow the rounding page: a
// rounded box closes its border and has no shadow.
#include "designer/format/VFormatLineBoxPage.h"

#include <vector>

class RDBoxObject;
class VFormatRoundBoxPage;

class VFormatBoxPage : public VFormatLineBoxPage {
    DECLARE_DYNAMIC(VFormatBoxPage)
public:
    VFormatBoxPage() : VFormatLineBoxPage(BoxCaptionId, true) {}

    int initFromBox(RDBoxObject& box);
    int initFromBoxes(const std::vector<RDReportObject*>& boxes, const RDReportObjectFormat& format,
        const RDAdornmentType& border);
    // The sheet's rounding page, which the box page follows; not owned.
    void setRoundingPage(const VFormatRoundBoxPage* page) { m_roundingPage = page; }
    // Takes the controls' states and follows the rounding page's values.
    void followRounding();

    BOOL OnSetActive() override;

private:
    const VFormatRoundBoxPage* m_roundingPage = nullptr;
};
