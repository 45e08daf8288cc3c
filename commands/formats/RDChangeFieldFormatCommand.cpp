/*
 * Replaces a field object's format as a whole, without merging single options. The constructor
 * copies both formats into images and keeps the outcome in m_capture, which setup returns when it
 * is not Ok. perform and undo both go through apply, which recreates the two formats from the
 * images on each call.
 */
#include "commands/formats/RDChangeFieldFormatCommand.h"

#include "commands/formats/FormatSnapshots.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "report/definition/RDReportDefinition.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDChangeFieldFormatCommand, RDChangeObjectCommand)

namespace {

std::unique_ptr<RDFieldFormat> copyOfFieldFormat(const RDFieldFormatInterface* format)
{
    const auto* own = dynamic_cast<const RDFieldFormat*>(format);
    return std::unique_ptr<RDFieldFormat>(own ? new (std::nothrow) RDFieldFormat(*own) : nullptr);
}

} // namespace

RDChangeFieldFormatCommand::RDChangeFieldFormatCommand(RDReportDocument* document, RDFieldObject* object,
    const RDFieldFormatInterface& format)
    : RDChangeObjectCommand(document, NameId, object), m_formats(document)
{
    // A null object gives a null copy, which the capture rejects, so setup reports it. The copies
    // last only until the constructor ends.
    auto before = copyOfFieldFormat(object ? object->getFieldFormat() : nullptr);
    auto after = copyOfFieldFormat(&format);
    m_capture = captureFormatCopies(m_formats, before.get(), after.get());
}

uint32_t RDChangeFieldFormatCommand::setup()
{
    if (m_capture != Status::Ok)
        return m_capture;
    return dynamic_cast<RDFieldObject*>(getTargetObject()) ? Status::Ok : ReportError(Status::NotSupported);
}

uint32_t RDChangeFieldFormatCommand::apply(bool after)
{
    auto* object = dynamic_cast<RDFieldObject*>(getTargetObject());
    RDReportDefinition* definition = getReportDefinition();
    if (!object || !definition)
        return ReportError(Status::NotSupported);
    auto format = recreatedFormat<RDFieldFormat>(after ? m_formats.createAfterFormat() : m_formats.createBeforeFormat());
    // The record names the format the object had, which the change
    // overwrites in place.
    auto previous = recreatedFormat<RDFieldFormat>(after ? m_formats.createBeforeFormat() : m_formats.createAfterFormat());
    // Both must exist before the definition is called, so a failure here leaves the object
    // untouched.
    if (!format || !previous)
        return ReportError(Status::MemoryFull);
    // format and previous are locals freed on return: the callback must run within this call, and
    // the pointer to previous is good only that long.
    return definition->changeFieldFormat(object, previous.get(), [&] { return object->setFieldFormat(*format); });
}

uint32_t RDChangeFieldFormatCommand::perform()
{
    return apply(true);
}

uint32_t RDChangeFieldFormatCommand::undo()
{
    return apply(false);
}
