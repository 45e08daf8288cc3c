#pragma once
// The section growth that object commands share: an object placed or resized
// below its section's bottom makes the section tall enough first.
#include <cstdint>

class RDChangeSectionHeightCommand;
class RDReportDocument;
class RDSection;

// When `requiredHeight` exceeds the section's height, makes a height command
// for it (guidelines left as they are), sets it up and hands it back in
// `command`; the caller performs, undoes and owns it. Otherwise `command` is
// null and the result 0. A failed setup deletes the command and is returned;
// 14594 when it cannot be made.
[[nodiscard]] uint32_t makeSectionGrowCommand(RDReportDocument* document, RDSection* section, int32_t requiredHeight,
    RDChangeSectionHeightCommand*& command);
