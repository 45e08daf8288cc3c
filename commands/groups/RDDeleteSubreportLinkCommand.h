#pragma once
// Removes the link of a target field from a subreport object; undo sets it
// again with its former fields, rebuilt from their images, and redo removes
// it once more.
#include "commands/groups/RDChangeSubreportLinkCommand.h"

class RDDeleteSubreportLinkCommand : public RDChangeSubreportLinkCommand {
    DECLARE_DYNAMIC(RDDeleteSubreportLinkCommand)
public:
    // Which run of perform is due.
    static constexpr int32_t BuiltMode = 0;
    static constexpr int32_t FirstPerformMode = 1;
    static constexpr int32_t UndoMode = 2;
    static constexpr int32_t RedoMode = 3;

    RDDeleteSubreportLinkCommand(RDReportDocument* document, RDSubreportObject* object,
        RDFieldDefinitionInterface* targetField);

    [[nodiscard]] uint32_t setup() override;
    // The first perform and a redo remove the link (nothing to remove is no
    // failure); an undo's perform sets it again. 14596 before setup.
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    int32_t m_mode = BuiltMode;
};
