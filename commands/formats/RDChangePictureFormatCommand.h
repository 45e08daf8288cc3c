#pragma once
// Gives a picture (a BLOB field, OLE, chart or map object) new cropping
// and scaling; the object takes the size its picture then shows at. When
// that size reaches below the section, the section grows first through a
// height command the command owns, and shrinks back on undo.
#include "commands/framework/RDChangeObjectCommand.h"
#include "objects/pictures/PictureCropScale.h"

#include <cstdint>
#include <memory>

class RDChangeSectionHeightCommand;

class RDChangePictureFormatCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangePictureFormatCommand)
public:
    RDChangePictureFormatCommand(RDReportDocument* document, RDReportObject* object, const PictureCropScale& values);
    ~RDChangePictureFormatCommand() override;

    // 14596 when the picture is gone; else the section-height command's
    // setup.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

    bool growsSection() const { return m_sectionHeight != nullptr; }

private:
    [[nodiscard]] uint32_t apply(const PictureCropScale& values);

    PictureCropScale m_oldValues;
    PictureCropScale m_newValues;
    std::unique_ptr<RDChangeSectionHeightCommand> m_sectionHeight;
};
