#pragma once
// The format editor's border and common pages applied to one object as one
// step: an adornment command, then an object-format command with the
// report-part bookmark. Both take the options their formats' set masks
// carry over into copies of the object's own formats, as the object was
// when the command was built.
#include "commands/framework/RDMultipleCommandCommand.h"

#include <cstdint>

class RDAdornmentTypeInterface;
class RDReportObject;
class RDReportObjectFormatInterface;
class RDReportPartBookmark;

class RDFormatObjectCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDFormatObjectCommand)
public:
    static constexpr int32_t NameId = 16953;

    // The options and the bookmark are copied.
    RDFormatObjectCommand(RDReportDocument* document, RDReportObject* object,
        const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
        const RDReportPartBookmark* bookmark = nullptr);

    // 14594 when either child could not be made.
    [[nodiscard]] uint32_t setup() override;
};
