#pragma once
// The Format Editor of OLE objects and picture fields: the base sheet with
// the Picture page between its Common and Border pages. After OK it builds
// one RDFormatPictureCommand of the object format, the border, the
// cropping and scaling and the bookmark, with a rename as its child, when
// any of them changed.
#include "designer/format/VObjectPropertySheet.h"
#include "designer/format/VPictureFormatPage.h"
#include "objects/pictures/PictureCropScale.h"

// It keeps the base's run-time class: what asks for a format editor sheet
// finds this one as such.
class VPicturePropertySheet : public VObjectPropertySheet {
public:
    // Start page 4 opens on the Picture page.
    static constexpr UINT PictureStartPage = 4;

    // "Format Editor" on one object.
    VPicturePropertySheet(CWnd* parent, RDReportObject* object, UINT startPage);

    // Common, Picture, Border and Hyperlink (always), in that order; false
    // when one of them refuses its sample.
    bool addPages() override;
    // The base's, then the object's cropping and scaling as the initial values.
    void setObject(RDReportObject* object) override;
    // The Common and Border pages applied straight to the object, as the
    // base does, and then, unlike the base, not the command that empties
    // the history: a new RDChangePictureFormatCommand of the page's
    // cropping and scaling, which the caller executes through the history
    // (and can undo) or deletes; none when it cannot be made.
    CSCommand* applyToObject(RDReportDocument* document) override;
    // After OK: none when neither a format, the cropping and scaling, the
    // bookmark nor the name changed.
    CSCommand* createFormatCommand(RDReportDocument* document, RDReportObject* object) override;

    const PictureCropScale& getInitialCropScale() const { return m_initialCropScale; }
    VPictureFormatPage& getPicturePage() { return m_picturePage; }

private:
    PictureCropScale m_initialCropScale;
    VPictureFormatPage m_picturePage;
};
