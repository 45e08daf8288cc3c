#pragma once
// The source of section events the automation model installs for the
// report model (RDSectionEventSource): a section's Format event reaches the
// sinks of its automation object, with a new formatting information object
// and the document's formatting context set for the event's length.
#include "report/sections/RDSectionEventSource.h"

class CMSectionEventSource final : public RDSectionEventSource {
public:
    // Installs the one source of the process; idempotent.
    static void install();

    // Only a section whose automation object a client already asked for.
    bool hasAutomationObject(const RDSection& section) const override;
    // 14594 when the formatting information cannot be made (no sink hears
    // the event then); 0 otherwise, whatever the sinks did.
    [[nodiscard]] uint32_t fireFormat(RDSection& section, FormattingContext* context) override;
};
