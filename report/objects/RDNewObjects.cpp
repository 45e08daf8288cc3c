/*
 * Holds the one installed set of makers for the process and sends each request through makeWith,
 * which turns missing makers and a null result into their own error statuses.
 */
#include "report/objects/RDNewObjects.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/InstalledMaker.h"

namespace RDNewObjects {
namespace {

InstalledMaker<const Makers*>& installed()
{
    // A local static is built on first use, so install works even when called during another
    // file's static initialisation.
    static InstalledMaker<const Makers*> makers;
    return makers;
}

template <typename Make> uint32_t makeWith(Make make, RDReportObject*& object)
{
    // Cleared first, so that the caller sees null after either failure.
    object = nullptr;
    const Makers* makers = installed().get();
    if (!makers)
        return ReportError(Status::NotSupported);
    object = make(*makers);
    return object ? 0 : ReportError(Status::MemoryFull);
}

} // namespace

const Makers* install(const Makers* makers)
{
    // Handing back the previous set lets a caller restore it later.
    return installed().exchange(makers);
}

uint32_t makeDrawing(bool box, RDSection* section, const POINT& start, RDSection* endSection, const POINT& end,
    RDReportObject*& object)
{
    return makeWith(
        [&](const Makers& makers) { return makers.drawing(box, section, start, endSection, end); }, object);
}

uint32_t makeField(RDSection* section, RDFieldDefinitionInterface* field, RDReportObject*& object)
{
    return makeWith([&](const Makers& makers) { return makers.field(section, field); }, object);
}

uint32_t makeText(RDSection* section, const CString& text, RDReportObject*& object)
{
    return makeWith([&](const Makers& makers) { return makers.text(section, text); }, object);
}

} // namespace RDNewObjects
