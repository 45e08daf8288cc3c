/*
 * Answers as whichever printer is the system's default at the time of the call, unless a device
 * name is stored. The settings follow the stored DEVMODE: one with driver data is used directly,
 * while a public-only one is merged into the driver's block, and that result is kept until new
 * settings are set. Loading from either file form replaces the names with the current default
 * printer's when a DEVMODE is present.
 */
#include "foundation/printers/DefaultPrinter.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/printers/PrinterProfile.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_SERIAL(DefaultPrinter, SpecificPrinter, 0)

namespace {

bool hasDriverData(const DEVMODEW* devmode)
{
    return devmode && devmode->dmDriverExtra != 0;
}

PrinterNames systemDefaultPrinter()
{
    PrinterNames names;
    GetDefaultPrinterNames(names);
    return names;
}

} // namespace

DefaultPrinter::DefaultPrinter() = default;

DefaultPrinter::DefaultPrinter(const char16_t* driver, const char16_t* device, const char16_t* port,
    const DEVMODEW* devmode)
    : SpecificPrinter(driver, device, port, devmode)
{
}

int16_t DefaultPrinter::isDefault() const
{
    return 1;
}

int16_t DefaultPrinter::getSettings(CString&, CString&, CString&, DevModePtr& devmode)
{
    devmode = copyDevMode();
    // Fails only when there are settings and they could not be copied. Without a stored DEVMODE
    // the answer is 1 with a null `devmode`.
    return !m_devMode || devmode ? 1 : 0;
}

int16_t DefaultPrinter::createDeviceContext(CDC& dc, int16_t forOutput)
{
    if (!m_deviceName.IsEmpty())
        return SpecificPrinter::createDeviceContext(dc, forOutput);
    // All three names come from one query, so they belong to the same printer even if the system
    // default changes meanwhile.
    PrinterNames names;
    if (!GetDefaultPrinterNames(names))
        return 0;
    ensureDriverData(names.device);
    return createContext(dc, forOutput, names.driver, names.device, names.port, m_devMode.get());
}

int16_t DefaultPrinter::setDevMode(const DEVMODEW* devmode)
{
    m_effectiveDevMode.reset();
    return SpecificPrinter::setDevMode(devmode);
}

CString DefaultPrinter::getDeviceName()
{
    return m_deviceName.IsEmpty() ? systemDefaultPrinter().device : m_deviceName;
}

CString DefaultPrinter::getPortName()
{
    // The device name alone decides for the port and the driver too, so stored and system names
    // are never mixed by this test.
    return m_deviceName.IsEmpty() ? systemDefaultPrinter().port : m_portName;
}

CString DefaultPrinter::getDriverName()
{
    return m_deviceName.IsEmpty() ? systemDefaultPrinter().driver : m_driverName;
}

const DEVMODEW* DefaultPrinter::getDevMode()
{
    if (!m_devMode || hasDriverData(m_devMode.get()))
        return m_devMode.get();
    // Built on the first request and kept. A failed build answers null and is tried again on the
    // next call. The block stays this object's, and the pointer is no longer good after
    // setDevMode.
    if (!m_effectiveDevMode)
        m_effectiveDevMode = copyDevMode();
    return m_effectiveDevMode.get();
}

DevModePtr DefaultPrinter::copyDevMode()
{
    // Asks the driver of the device in use now, so this can fail and answer null although settings
    // are stored.
    if (m_devMode && !hasDriverData(m_devMode.get()))
        return driverDevMode(getDeviceName(), m_devMode.get());
    return copyWithPaperFix(m_devMode.get());
}

uint32_t DefaultPrinter::store(CSRecordArchive& archive)
{
    return storePrinterRecords(archive, DefaultPrinterTag, 1, DefaultPrinterEndTag, nullptr);
}

uint32_t DefaultPrinter::read(CSRecordArchive& archive)
{
    int16_t hasDevMode = 0;
    if (uint32_t status = archive.readShort(hasDevMode))
        return status;
    // The flag is the last thing read from record 1. The DEVMODE is a record of its own, so this
    // one has to be ended first.
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (hasDevMode) {
        if (uint32_t status = readDevModeRecord(archive))
            return status;
        takeDefaultPrinterNames();
    }
    return readEndRecord(archive, DefaultPrinterEndTag);
}

uint32_t DefaultPrinter::serialize(CSArchive& archive)
{
    if (uint32_t status = Printer::serialize(archive))
        return status;
    if (archive.IsStoring())
        return archive.writeWordSafe(LegacyVersion);
    uint16_t version = 0;
    if (uint32_t status = archive.readWordSafe(version))
        return status;
    // The Printer part is already loaded when a wrong version is refused.
    if (version != LegacyVersion)
        return ReportError(Status::BadVersion);
    // Without a DEVMODE the names loaded by the Printer part stay.
    if (m_devMode)
        takeDefaultPrinterNames();
    return Status::Ok;
}

void DefaultPrinter::takeDefaultPrinterNames()
{
    const PrinterNames names = systemDefaultPrinter();
    setNames(names.driver, names.device, names.port);
}
