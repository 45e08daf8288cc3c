// The installed makers of the two object formats and their process-wide
// defaults, made with the makers installed when first asked for.
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <memory>

namespace {

template <typename Format> struct Installation {
    RDInstalledFormatMakers<Format> makers;
    std::unique_ptr<Format> processDefault;
    const RDFormatMakers<Format>* defaultMadeBy = nullptr;

    const Format* getDefault()
    {
        const RDFormatMakers<Format>* current = makers.get();
        if (!current)
            return nullptr;
        if (!processDefault || defaultMadeBy != current) {
            processDefault.reset(current->make());
            defaultMadeBy = processDefault ? current : nullptr;
        }
        return processDefault.get();
    }
};

Installation<RDReportObjectFormatInterface>& objectFormats()
{
    static Installation<RDReportObjectFormatInterface> installation;
    return installation;
}

Installation<RDAdornmentTypeInterface>& borderFormats()
{
    static Installation<RDAdornmentTypeInterface> installation;
    return installation;
}

} // namespace

const RDReportObjectFormatInterface::Makers* RDReportObjectFormatInterface::setMakers(const Makers* makers)
{
    return objectFormats().makers.exchange(makers);
}

bool RDReportObjectFormatInterface::isInstalled()
{
    return objectFormats().makers.get() != nullptr;
}

uint32_t RDReportObjectFormatInterface::create(RDReportObjectFormatInterface*& format)
{
    return objectFormats().makers.make(format);
}

uint32_t RDReportObjectFormatInterface::createFromRecord(CSRecordArchive& archive, RDReportObjectFormatInterface*& format)
{
    return objectFormats().makers.read(archive, format);
}

uint32_t RDReportObjectFormatInterface::createFromLegacy(CSArchive& archive, RDReportObjectFormatInterface*& format)
{
    return objectFormats().makers.loadLegacy(archive, format);
}

const RDReportObjectFormatInterface* RDReportObjectFormatInterface::getProcessDefault()
{
    return objectFormats().getDefault();
}

const RDAdornmentTypeInterface::Makers* RDAdornmentTypeInterface::setMakers(const Makers* makers)
{
    return borderFormats().makers.exchange(makers);
}

bool RDAdornmentTypeInterface::isInstalled()
{
    return borderFormats().makers.get() != nullptr;
}

uint32_t RDAdornmentTypeInterface::create(RDAdornmentTypeInterface*& format)
{
    return borderFormats().makers.make(format);
}

uint32_t RDAdornmentTypeInterface::createFromRecord(CSRecordArchive& archive, RDAdornmentTypeInterface*& format)
{
    return borderFormats().makers.read(archive, format);
}

uint32_t RDAdornmentTypeInterface::createFromLegacy(CSArchive& archive, RDAdornmentTypeInterface*& format)
{
    return borderFormats().makers.loadLegacy(archive, format);
}

const RDAdornmentTypeInterface* RDAdornmentTypeInterface::getProcessDefault()
{
    return borderFormats().getDefault();
}
