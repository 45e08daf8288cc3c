#pragma once
// The report's preview picture: page 1 drawn at a fifth of its size with
// its margins, reduced to a palette of at most 236 colours. The page
// manager makes it when it first keeps page 1 and the report asks for it.
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

class CDC;
class PFFormattedPage;

// The paper around the printable area, and the printer's information
// context the picture is drawn for (none: the screen's).
struct PFPreviewFrame {
    int32_t leftMargin = 0;
    int32_t topMargin = 0;
    int32_t rightMargin = 0;
    int32_t bottomMargin = 0;
    CDC* deviceInfo = nullptr;
};

// What the page manager asks of the report about its preview picture.
class PFPreviewPictureTaker {
public:
    virtual ~PFPreviewPictureTaker() = default;
    // Whether the report keeps a preview picture, and the frame to draw it
    // in; false when it keeps none or has no printer information.
    virtual bool wantsPreviewPicture(PFPreviewFrame& frame) = 0;
    // The picture made, the taker's from now on.
    virtual void takePreviewPicture(HBITMAP picture) = 0;
};

namespace PFPreviewPicture {

// Zoom of the picture, per cent.
constexpr uint16_t ZoomPercent = 20;

// The paper's size in twips: the printable width (or the content width
// rounded up to whole printable widths) with the side margins, and the
// printable height with the top and bottom margins.
SIZE PaperSize(PFFormattedPage& page, const PFPreviewFrame& frame);
// The page, its lines and boxes laid out already, drawn on white at 20 %
// zoom and reduced to the palette; 14594 when a bitmap cannot be made, or
// the page's drawing failure.
[[nodiscard]] uint32_t Make(PFFormattedPage& page, const PFPreviewFrame& frame, HBITMAP& picture);

} // namespace PFPreviewPicture
