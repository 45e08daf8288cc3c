/*
 * Answers the base gallery's questions about its experts from one constant table, in which an
 * expert's index selects its text offset, its result code and its preview bitmap.
 */
#include "designer/experts/RDCGalleryDialog.h"

#include "foundation/drawing/SysColorBitmap.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"

#include <array>

IMPLEMENT_DYNAMIC(RDCGalleryDialog, ReportGalleryDialog)

namespace {

struct GalleryExpert {
    int16_t stringOffset;
    int16_t result;
    UINT previewBitmap;
};

// The row order is the expert index, and loadPreviewBitmaps appends in the same order; a new row
// needs ExpertCount raised with it.
constexpr std::array<GalleryExpert, RDCGalleryDialog::ExpertCount> GalleryExperts{{
    {0, 4, 16830},
    {3, 6, 16820},
    {5, 7, 16828},
    {8, 17, 16827},
}};

} // namespace

int16_t RDCGalleryDialog::getExpertStringOffset(int16_t expert) const
{
    return expert >= 0 && expert < ExpertCount ? GalleryExperts[static_cast<size_t>(expert)].stringOffset : 0;
}

int16_t RDCGalleryDialog::getExpertResult(int16_t expert) const
{
    // An index outside 0 to 3 yields the blank report, so no expert is started by mistake.
    return expert >= 0 && expert < ExpertCount ? GalleryExperts[static_cast<size_t>(expert)].result
                                               : ReportGalleryModel::BlankReport;
}

void RDCGalleryDialog::loadPreviewBitmaps(std::vector<HBITMAP>& bitmaps)
{
    for (const GalleryExpert& expert : GalleryExperts)
        bitmaps.push_back(LoadBitmapResource(AfxGetResourceHandle(),
            MAKEINTRESOURCEW(static_cast<WORD>(expert.previewBitmap))));
}
