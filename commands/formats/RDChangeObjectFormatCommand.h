#pragma once
// Gives one object a whole object format: the object's effective format
// when the command is built and the format given are kept as stored
// images, so that every perform, undo and redo sets a complete, equal
// format with its condition formulas. The report-part bookmark follows:
// the given one on perform, the object's own (as it was) on undo.
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/VFormatOptionsCmdHelper.h"

#include <cstdint>

class RDReportObjectFormatInterface;
class RDReportPartBookmark;

class RDChangeObjectFormatCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeObjectFormatCommand)
public:
    static constexpr int32_t DefaultNameId = 17201;

    // `format` and `bookmark` are copied; a name id of -1 gives "Change
    // Object Format"; a bookmark of none removes the object's on perform
    // (unless its hyperlink kind keeps it).
    RDChangeObjectFormatCommand(RDReportDocument* document, RDReportObject* object,
        const RDReportObjectFormatInterface& format, int32_t nameId = -1,
        const RDReportPartBookmark* bookmark = nullptr);
    ~RDChangeObjectFormatCommand() override;

    // The status of taking the images (14596 when the object or the format
    // is not one the formats subsystem made), or 14596 when the object is
    // gone.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t apply(bool after);

    VFormatOptionsCmdHelper m_formats;
    RDReportPartBookmark* m_newBookmark = nullptr;
    uint32_t m_capture = 0;
};
