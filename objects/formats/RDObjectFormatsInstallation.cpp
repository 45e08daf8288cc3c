#include "objects/formats/RDObjectFormatsInstallation.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/FieldObjectFormatServices.h"
#include "objects/formats/RDAdornmentType.h"
#include "objects/formats/RDFontColour.h"
#include "objects/formats/RDReportObjectFormat.h"

#include <new>

namespace {

RDReportObjectFormatInterface* makeObjectFormat()
{
    return new (std::nothrow) RDReportObjectFormat;
}

uint32_t readObjectFormat(CSRecordArchive& archive, RDReportObjectFormatInterface*& format)
{
    RDReportObjectFormat* read = nullptr;
    const uint32_t status = loadObjectFormat(archive, read);
    format = read;
    return status;
}

uint32_t loadLegacyObjectFormat(CSArchive& archive, RDReportObjectFormatInterface*& format)
{
    format = nullptr;
    auto* made = new (std::nothrow) RDReportObjectFormat;
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->serialize(archive)) {
        delete made;
        return status;
    }
    format = made;
    return 0;
}

const RDReportObjectFormatInterface::Makers objectFormatMakers{makeObjectFormat, readObjectFormat,
    loadLegacyObjectFormat};

RDFontColourInterface* makeFontColour()
{
    return new (std::nothrow) RDFontColour;
}

uint32_t readFontColour(CSRecordArchive& archive, RDFontColourInterface*& format)
{
    RDFontColour* read = nullptr;
    const uint32_t status = loadFontColour(archive, read);
    format = read;
    return status;
}

uint32_t loadLegacyFontColour(CSArchive& archive, RDFontColourInterface*& format)
{
    format = nullptr;
    auto* made = new (std::nothrow) RDFontColour;
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->serialize(archive)) {
        delete made;
        return status;
    }
    format = made;
    return 0;
}

const RDFontColourInterface::Makers fontColourMakers{makeFontColour, readFontColour, loadLegacyFontColour};

} // namespace

void installObjectFormatMakers()
{
    RDReportObjectFormatInterface::setMakers(&objectFormatMakers);
    RDAdornmentType::installMakers();
    RDFontColourInterface::setMakers(&fontColourMakers);
    installFieldObjectFormatServices();
}
