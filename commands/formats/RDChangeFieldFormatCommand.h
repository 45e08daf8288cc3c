#pragma once
// Gives a field object a whole field format (its eight sub-formats with
// their condition formulas): the object's own and the one given are kept
// as stored images.
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/VFormatOptionsCmdHelper.h"

#include <cstdint>

class RDFieldFormatInterface;
class RDFieldObject;

class RDChangeFieldFormatCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeFieldFormatCommand)
public:
    static constexpr int32_t NameId = 17200;

    // `format` is copied.
    RDChangeFieldFormatCommand(RDReportDocument* document, RDFieldObject* object, const RDFieldFormatInterface& format);

    // The status of taking the images (14596 when a format is not one the
    // formats subsystem made); 14596 when the field object is gone.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t apply(bool after);

    VFormatOptionsCmdHelper m_formats;
    uint32_t m_capture = 0;
};
