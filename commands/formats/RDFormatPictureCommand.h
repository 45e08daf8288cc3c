#pragma once
// Formats a picture (a blob field, OLE or chart object) in one step: its
// adornment and object format (RDFormatObjectCommand), then its cropping
// and scaling. The cropping child is set up after the format children
// have run, so that the section it grows is measured with the new border.
#include "commands/framework/RDMultipleCommandCommand.h"
#include "objects/pictures/PictureCropScale.h"

class RDAdornmentTypeInterface;
class RDReportObject;
class RDReportObjectFormatInterface;
class RDReportPartBookmark;

class RDFormatPictureCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDFormatPictureCommand)
public:
    // Builds both children; the options and the bookmark are copied.
    RDFormatPictureCommand(RDReportDocument* document, RDReportObject* object,
        const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
        const PictureCropScale& cropScale, const RDReportPartBookmark* bookmark = nullptr);

    // 14594 when a child could not be made (or there is no object).
    [[nodiscard]] uint32_t setup() override;
    // Whatever the children answer.
    BOOL isUndoable() const override { return TRUE; }
};
