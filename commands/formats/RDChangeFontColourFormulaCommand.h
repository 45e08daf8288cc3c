#pragma once
// Gives a field or subreport object a whole font and colour format, its
// condition formulas included: the object's own and the one given are
// kept as stored images. Other kinds of object are left as they are.
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/VFormatOptionsCmdHelper.h"

#include <cstdint>

class RDFontColourInterface;

class RDChangeFontColourFormulaCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeFontColourFormulaCommand)
public:
    static constexpr int32_t NameId = 16969;

    // `fontColour` is copied.
    RDChangeFontColourFormulaCommand(RDReportDocument* document, RDReportObject* object,
        const RDFontColourInterface& fontColour);

    // The status of taking the images (14596 when the object has no font
    // and colour format, or a format is not one the formats subsystem
    // made); 14596 when the object is gone.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t apply(bool after);

    VFormatOptionsCmdHelper m_formats;
    uint32_t m_capture = 0;
};
