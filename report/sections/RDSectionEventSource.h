#pragma once
// What a section asks of the automation model when one of its instances is
// formatted. The automation model installs the source of section events;
// while none is installed, or for a section that has no automation object
// yet, no event is fired.
#include <cstdint>

class FormattingContext;
class RDSection;

class RDSectionEventSource {
public:
    // Installs `source` (kept, not owned; none uninstalls) and answers the
    // one installed before.
    static RDSectionEventSource* install(RDSectionEventSource* source);
    static RDSectionEventSource* installed();

    // Whether the section already has an automation object to fire to.
    virtual bool hasAutomationObject(const RDSection& section) const = 0;
    // Makes `context` the document's current formatting context, fires the
    // section's Format event with its formatting information and clears
    // the context again; a status.
    [[nodiscard]] virtual uint32_t fireFormat(RDSection& section, FormattingContext* context) = 0;

protected:
    ~RDSectionEventSource() = default;
};
