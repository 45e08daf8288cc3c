/*
 * Hands the report structure small tables of functions that make, read and load the formats, so
 * that it can create them while knowing only their interfaces. One template builds the tables for
 * object formats and for font and colour formats; borders install their own, and the field object
 * services follow.
 */
#include "objects/formats/RDObjectFormatsInstallation.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/FieldObjectFormatServices.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include <new>

namespace {

// The makers of the format class `Concrete`, seen by the report structure
// as `Interface`; `load` reads one from its record.
template <typename Interface, typename Concrete, uint32_t (*load)(CSRecordArchive&, Concrete*&)>
struct ConcreteFormatMakers {
    static Interface* make() { return new (std::nothrow) Concrete; }

    // `format` is set on failure too, to whatever the loader left, or to null.
    static uint32_t read(CSRecordArchive& archive, Interface*& format)
    {
        Concrete* read = nullptr;
        const uint32_t status = load(archive, read);
        format = read;
        return status;
    }

    static uint32_t loadLegacy(CSArchive& archive, Interface*& format)
    {
        format = nullptr;
        auto* made = new (std::nothrow) Concrete;
        if (!made)
            return ReportError(Status::MemoryFull);
        // A format that fails part-way is deleted here, so the caller gets either a whole one or
        // null with the status.
        if (uint32_t status = made->serialize(archive)) {
            delete made;
            return status;
        }
        format = made;
        return 0;
    }

    // Installed by address, so it needs to outlive the call: a static member does.
    static constexpr RDFormatMakers<Interface> makers{make, read, loadLegacy};
};

using ObjectFormatMakers = ConcreteFormatMakers<RDReportObjectFormatInterface, RDReportObjectFormat, loadObjectFormat>;
using FontColourMakers = ConcreteFormatMakers<RDFontColourInterface, RDFontColour, loadFontColour>;

} // namespace

void installObjectFormatMakers()
{
    RDReportObjectFormatInterface::setMakers(&ObjectFormatMakers::makers);
    RDAdornmentType::installMakers();
    RDFontColourInterface::setMakers(&FontColourMakers::makers);
    installFieldObjectFormatServices();
}
