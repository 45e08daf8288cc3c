#pragma once
// Formats every object of a selection in one step: an adornment and object
// format pair (RDFormatObjectCommand) per object, in list order, each set
// up when its turn comes, so that it sees the section heights the objects
// before it left. Undo restores the last object first.
#include "commands/framework/RDMultipleCommandCommand.h"

#include <memory>
#include <vector>

class RDAdornmentType;
class RDAdornmentTypeInterface;
class RDReportObject;
class RDReportObjectFormat;
class RDReportObjectFormatInterface;
class RDReportPartBookmark;

class RDFormatMultipleObjectCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDFormatMultipleObjectCommand)
public:
    // The list, the options and the bookmark are copied.
    RDFormatMultipleObjectCommand(RDReportDocument* document, const std::vector<RDReportObject*>& objects,
        const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
        const RDReportPartBookmark* bookmark = nullptr);
    ~RDFormatMultipleObjectCommand() override;

    // Builds the children, then lets go of the list and the copies; 14596
    // when an option set could not be copied or the list has an empty
    // place, 14594 when a child cannot be made (no child is left then).
    [[nodiscard]] uint32_t setup() override;

private:
    std::vector<RDReportObject*> m_objects;
    std::unique_ptr<RDReportObjectFormat> m_formatOptions;
    std::unique_ptr<RDAdornmentType> m_adornmentOptions;
    std::unique_ptr<RDReportPartBookmark> m_bookmark;
};
