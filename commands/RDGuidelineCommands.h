#pragma once
// Commands on the report's vertical guidelines. A guideline is named by its
// place in the report's ruler, since undo and redo make it anew.
#include "commands/RDReportCommand.h"

#include <vector>

class RDReportObject;

class RDAddVerticalGuidelineCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDAddVerticalGuidelineCommand)
public:
    RDAddVerticalGuidelineCommand(RDReportDocument* document, int32_t position);
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    int32_t m_position;
    int32_t m_index = -1;
};

// Removes the guideline at `index` of the ruler; undo puts one back there
// and attaches the objects that were attached to it.
class RDRemoveVerticalGuidelineCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDRemoveVerticalGuidelineCommand)
public:
    RDRemoveVerticalGuidelineCommand(RDReportDocument* document, int32_t index);
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    int32_t m_index;
    int32_t m_position = 0;
    std::vector<RDReportObject*> m_attached;
};
