#pragma once
// The gallery the report expert runs: the standard, cross-tab and
// mailing-label experts of the report wizard (4, 6 and 7); the document
// import tool (17) has its description and preview only and is not offered.
#include "designer/experts/ReportGalleryDialog.h"

class RDCGalleryDialog : public ReportGalleryDialog {
    DECLARE_DYNAMIC(RDCGalleryDialog)
public:
    static constexpr int16_t ExpertCount = 4;

    explicit RDCGalleryDialog(CWnd* parent) : ReportGalleryDialog(parent) {}

protected:
    bool showsOptionalEntry() const override { return false; }
    int16_t getExpertCount() const override { return ExpertCount; }
    int16_t getExpertStringOffset(int16_t expert) const override;
    int16_t getExpertResult(int16_t expert) const override;
    void loadPreviewBitmaps(std::vector<HBITMAP>& bitmaps) override;
};
