/*
 * Fires a section's Format event through one process-wide event source. Installing swaps the
 * shared pointer and hands back the previous one, so a caller can put it back. Firing does nothing
 * unless a source is installed and knows an automation object for the section; otherwise instance
 * mode brackets the handlers' changes.
 */
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionEventSource.h"

#include "typelib/Lumora.h"

namespace {

// Answers a reference to the static pointer, so install can assign through the call; it starts as
// null, meaning no source.
RDSectionEventSource*& installedSource()
{
    static RDSectionEventSource* source = nullptr;
    return source;
}

} // namespace

RDSectionEventSource* RDSectionEventSource::install(RDSectionEventSource* source)
{
    RDSectionEventSource* previous = installedSource();
    installedSource() = source;
    return previous;
}

RDSectionEventSource* RDSectionEventSource::installed()
{
    return installedSource();
}

bool RDSection::getClassId(CLSID& classId) const
{
    classId = CLSID_Section;
    return true;
}

uint32_t RDSection::fireFormatEvent(FormattingContext* context)
{
    RDSectionEventSource* source = RDSectionEventSource::installed();
    if (!source || !source->hasAutomationObject(*this))
        return 0;
    // The event's handlers change the instance being formatted; what they
    // set stays readable once the event is over.
    enterInstanceMode();
    uint32_t status = source->fireFormat(*this, context);
    // Runs whatever status the handlers gave, so a failed event also ends with its values frozen.
    freezeInstanceValues();
    return status;
}
