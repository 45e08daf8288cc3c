// The installed makers of the object formats and the process-wide
// defaults of the two that every object has, made with the makers
// installed when first asked for.
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDFontColourInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <memory>

namespace {

// Keeps one set of makers for each of three format interfaces and routes the static functions of
// those interfaces to it. Creating, record reading and legacy loading go straight to the installed
// makers, and their status is returned unchanged. Object and border formats also cache a default,
// which is built on demand and tied to the makers that built it. Font colour has makers only, so
// it uses the bare holder instead of this struct.
template <typename Format> struct Installation {
    RDInstalledFormatMakers<Format> makers;
    std::unique_ptr<Format> processDefault;
    const RDFormatMakers<Format>* defaultMadeBy = nullptr;

    // The result stays owned here. A pointer kept by a caller dangles once a later call rebuilds
    // the default for other makers, so ask again after makers change.
    const Format* getDefault()
    {
        const RDFormatMakers<Format>* current = makers.get();
        if (!current)
            return nullptr;
        // Makers are compared by address. With A installed, the first call builds and later calls
        // reuse; after a switch to B, the next call builds again. Removing A and putting it back
        // without a call under B in between finds A's default still cached.
        if (!processDefault || defaultMadeBy != current) {
            processDefault.reset(current->make());
            // When make() gives null, no maker is recorded and the caller gets null; the next call
            // tries again.
            defaultMadeBy = processDefault ? current : nullptr;
        }
        return processDefault.get();
    }
};

Installation<RDReportObjectFormatInterface>& objectFormats()
{
    // Constructed on the first call, so makers can be installed during another file's static
    // initialisation.
    static Installation<RDReportObjectFormatInterface> installation;
    return installation;
}

Installation<RDAdornmentTypeInterface>& borderFormats()
{
    static Installation<RDAdornmentTypeInterface> installation;
    return installation;
}

RDInstalledFormatMakers<RDFontColourInterface>& fontColourMakers()
{
    static RDInstalledFormatMakers<RDFontColourInterface> makers;
    return makers;
}

} // namespace

// Leaves the cached default alone; getProcessDefault() notices the change on its next call.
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

// Null while no makers are installed, even if a default was built earlier.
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

const RDFontColourInterface::Makers* RDFontColourInterface::setMakers(const Makers* makers)
{
    return fontColourMakers().exchange(makers);
}

bool RDFontColourInterface::isInstalled()
{
    return fontColourMakers().get() != nullptr;
}

uint32_t RDFontColourInterface::create(RDFontColourInterface*& format)
{
    return fontColourMakers().make(format);
}

uint32_t RDFontColourInterface::createFromRecord(CSRecordArchive& archive, RDFontColourInterface*& format)
{
    return fontColourMakers().read(archive, format);
}

uint32_t RDFontColourInterface::createFromLegacy(CSArchive& archive, RDFontColourInterface*& format)
{
    return fontColourMakers().loadLegacy(archive, format);
}
