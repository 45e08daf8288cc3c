/*
 * Keeps a printer's three names and its DEVMODE, and makes device contexts, settings and stored
 * records from them. Creating a context first completes the DEVMODE through ensureDriverData and
 * then goes through createContext, which adjusts the block for the call and puts it back. Both
 * reading routes, read and serialize, end in checkNamesOrClear, so names the profile does not
 * confirm are emptied and later requests for a context fail. The driver's own name and the state
 * derived from it are cached until setNames resets them.
 */
#include "foundation/printers/SpecificPrinter.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/printers/PrinterProfile.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Printing.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/spooler/Spooler.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(SpecificPrinter, Printer, 0)

namespace {

constexpr int32_t compareEqual = 2;
constexpr DWORD compareIgnoringCase = 1;
// The 40 bytes a DEVNAMES block carries besides its names: the 8-byte
// header and 32 spare bytes.
constexpr size_t devNamesSpareBytes = 32;
// The input of GETSETPAPERORIENT: the orientation, then reserved values.
constexpr int32_t orientationInputSize = 20;
// A DEVMODE whose dmSpecVersion is at least this is handed to the driver.
constexpr WORD firstDriverSpecVersion = 0x300;

enum BlackIceState : int32_t { blackIceUnknown = 0, blackIceYes = 1, blackIceNo = 2 };

} // namespace

// Makes a printer without names, which read or serialize then fills; readPrinterRecord and the
// serial macros need this form.
SpecificPrinter::SpecificPrinter() = default;

SpecificPrinter::SpecificPrinter(const char16_t* driver, const char16_t* device, const char16_t* port,
    const DEVMODEW* devmode)
    : Printer(devmode), m_driverName(driver), m_deviceName(device), m_portName(port)
{
}

int16_t SpecificPrinter::isSpecific() const
{
    return 1;
}

int16_t SpecificPrinter::resetDC(CDC& dc, int32_t copies, int16_t collate)
{
    // The changes go into a copy, so the stored settings keep their own copies and collation.
    DevModePtr devmode = copyDevMode();
    if (devmode) {
        if (copies > 1) {
            devmode->dmFields |= DM_COPIES;
            // dmCopies is a SHORT, so a larger request is capped: 40000 becomes 32767.
            devmode->dmCopies = static_cast<SHORT>(std::min(copies, 0x7FFF));
        }
        // canCollate is true only when DM_COLLATE is already among the fields, so the bit need not
        // be set along with the value.
        if (canCollate())
            devmode->dmCollate = collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    }
    return ResetDCW(dc.m_hAttribDC, devmode.get()) ? 1 : 0;
}

int32_t SpecificPrinter::getMaxCopies()
{
    const CString device = getDeviceName();
    const CString port = getPortName();
    const int32_t copies = DeviceCapabilitiesW(device, port, DC_COPIES, nullptr, getDevMode());
    // DeviceCapabilitiesW gives -1 when it fails; that and 0 both count as one copy.
    return std::max(copies, 1);
}

int16_t SpecificPrinter::canCollate()
{
    const DEVMODEW* devmode = getDevMode();
    return devmode && (devmode->dmFields & DM_COLLATE) ? 1 : 0;
}

int16_t SpecificPrinter::getSettings(CString& driver, CString& device, CString& port, DevModePtr& devmode)
{
    driver = getDriverName();
    device = getDeviceName();
    port = getPortName();
    devmode = copyDevMode();
    // Having no settings at all is a success with a null `devmode`; 0 means that there are
    // settings but copying them failed.
    return !m_devMode || devmode ? 1 : 0;
}

// Stricter than getSettings: it needs a device name and a DEVMODE, and the driver name is the one
// the spooler reports, not the stored one. Without a device the three names are still filled in,
// but `devmode` is left as it was.
int16_t SpecificPrinter::getDeviceSettings(CString& device, CString& driverName, CString& port, DevModePtr& devmode)
{
    device = getDeviceName();
    driverName = getDriverOwnName();
    port = getPortName();
    if (device.IsEmpty())
        return 0;
    devmode = copyDevMode();
    return devmode ? 1 : 0;
}

int16_t SpecificPrinter::isBlackIceDriver()
{
    // The spooler is asked on the first call and the answer is kept until setNames resets it. An
    // empty name does not match and so counts as a no.
    if (m_blackIceState == blackIceUnknown) {
        const CString name = getDriverOwnName();
        m_blackIceState =
            LocaleCompareStrings(compareIgnoringCase, name, -1, BlackIceDriverName, -1) == compareEqual ? blackIceYes : blackIceNo;
    }
    return m_blackIceState == blackIceYes ? 1 : 0;
}

HGLOBAL SpecificPrinter::getDevNames()
{
    const CString device = getDeviceName();
    if (device.IsEmpty())
        return nullptr;
    return CreateDevNames(getDriverName(), device, getPortName(), isDefault() ? DN_DEFAULTPRN : 0,
                          devNamesSpareBytes);
}

int16_t SpecificPrinter::createDeviceContext(CDC& dc, int16_t forOutput)
{
    if (m_deviceName.IsEmpty())
        return 0;
    // Must come before m_devMode.get() below, because it may replace the block and leave an
    // earlier pointer dangling.
    ensureDriverData(m_deviceName);
    return createContext(dc, forOutput, m_driverName, m_deviceName, m_portName, m_devMode.get());
}

CString SpecificPrinter::getDeviceName()
{
    return m_deviceName;
}

CString SpecificPrinter::getPortName()
{
    return m_portName;
}

CString SpecificPrinter::getDriverName()
{
    return m_driverName;
}

const DEVMODEW* SpecificPrinter::getDevMode()
{
    return m_devMode.get();
}

DevModePtr SpecificPrinter::copyDevMode()
{
    return copyWithPaperFix(m_devMode.get());
}

uint32_t SpecificPrinter::store(CSRecordArchive& archive)
{
    // The order driver, device, port is the one read expects.
    const CString names[] = {m_driverName, m_deviceName, m_portName};
    return storePrinterRecords(archive, SpecificPrinterTag, 2, SpecificPrinterEndTag, names);
}

uint32_t SpecificPrinter::read(CSRecordArchive& archive)
{
    int16_t hasDevMode = 0;
    if (uint32_t status = archive.readShort(hasDevMode))
        return status;
    CString* names[] = {&m_driverName, &m_deviceName, &m_portName};
    for (CString* name : names)
        if (uint32_t status = archive.readString(*name))
            return status;
    // The DEVMODE is a record of its own, so the names' record has to be closed before it is read;
    // the flag read first tells whether it follows.
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (hasDevMode)
        if (uint32_t status = readDevModeRecord(archive))
            return status;
    // Cleared names are not a read error: the closing record is still read and its status
    // returned.
    checkNamesOrClear();
    return readEndRecord(archive, SpecificPrinterEndTag);
}

uint32_t SpecificPrinter::serialize(CSArchive& archive)
{
    if (uint32_t status = Printer::serialize(archive))
        return status;
    return serializeNames(archive);
}

// Storing and loading walk the same array, which keeps the order of the names equal in both
// directions. Loading accepts exactly LegacyVersion, neither older nor newer.
uint32_t SpecificPrinter::serializeNames(CSArchive& archive)
{
    CString* names[] = {&m_driverName, &m_deviceName, &m_portName};
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeWordSafe(LegacyVersion))
            return status;
        for (CString* name : names)
            if (uint32_t status = archive.writeStringSafe(*name))
                return status;
        return Status::Ok;
    }
    uint16_t version = 0;
    if (uint32_t status = archive.readWordSafe(version))
        return status;
    if (version != LegacyVersion)
        return ReportError(Status::BadVersion);
    for (CString* name : names)
        if (uint32_t status = archive.readStringSafe(*name))
            return status;
    checkNamesOrClear();
    return Status::Ok;
}

// Asks the spooler at most until it gets a name. A failure leaves the cache empty, so the next
// call asks again.
CString SpecificPrinter::getDriverOwnName()
{
    if (!m_driverNameCache.IsEmpty())
        return m_driverNameCache;
    const CString device = getDeviceName();
    if (device.IsEmpty())
        return m_driverNameCache;
    HPRINTER printer = nullptr;
    if (!OpenPrinterW(device, &printer, nullptr))
        return m_driverNameCache;
    DWORD needed = 0;
    // Called without a buffer to learn the size; `needed` stays 0 when even that cannot be told,
    // and the second call is then skipped.
    GetPrinterDriverW(printer, nullptr, 1, nullptr, 0, &needed);
    if (needed >= sizeof(DRIVER_INFO_1W)) {
        // Whole words, so the structure at its start is aligned.
        std::vector<uint64_t> buffer((needed + sizeof(uint64_t) - 1) / sizeof(uint64_t));
        auto* bytes = reinterpret_cast<BYTE*>(buffer.data());
        if (GetPrinterDriverW(printer, nullptr, 1, bytes, needed, &needed)) {
            DRIVER_INFO_1W info{};
            std::memcpy(&info, bytes, sizeof info);
            // pName points into `buffer`, so the text is copied into the cache before the buffer
            // goes away.
            if (info.pName)
                m_driverNameCache = info.pName;
        }
    }
    ClosePrinter(printer);
    return m_driverNameCache;
}

void SpecificPrinter::ensureDriverData(const CString& device)
{
    // dmDriverExtra is the size of the driver's private data after the public part; a block that
    // has some is already complete.
    if (!m_devMode || m_devMode->dmDriverExtra != 0)
        return;
    if (DevModePtr full = driverDevMode(device, m_devMode.get()))
        replaceDevMode(std::move(full));
}

int16_t SpecificPrinter::createContext(CDC& dc, int16_t forOutput, const CString& driver, const CString& device,
    const CString& port, DEVMODEW* devmode)
{
    // Copies are made by the job, never by the driver's page settings.
    const bool hasCopies = devmode && (devmode->dmFields & DM_COPIES);
    // Saved because `devmode` is the caller's own block. The value is put back right after the
    // context call, ahead of the first return, so failures restore it too.
    const SHORT copies = hasCopies ? devmode->dmCopies : 0;
    if (hasCopies)
        devmode->dmCopies = 1;
    // Settings of a layout older than the driver takes are kept from it; only
    // the orientation is applied afterwards.
    const bool oldLayout =
        devmode && devmode->dmSpecVersion > 0 && devmode->dmSpecVersion < firstDriverSpecVersion;
    const DEVMODEW* handed = oldLayout ? nullptr : devmode;
    HDC context = forOutput ? CreateDCW(driver, device, port, handed) : CreateICW(driver, device, port, handed);
    if (hasCopies)
        devmode->dmCopies = copies;
    if (!context)
        return 0;
    if (oldLayout && (devmode->dmFields & DM_ORIENTATION)) {
        char input[orientationInputSize] = {};
        const int32_t orientation = devmode->dmOrientation;
        // The orientation fills the first four bytes; the rest of the input stays zero.
        std::memcpy(input, &orientation, sizeof orientation);
        Escape(context, GETSETPAPERORIENT, orientationInputSize, input, nullptr);
    }
    // Once attached, the context belongs to `dc`. When attaching fails it still belongs to this
    // method and has to be deleted.
    if (!dc.Attach(context)) {
        DeleteDC(context);
        return 0;
    }
    return 1;
}

void SpecificPrinter::checkNamesOrClear()
{
    // A check that succeeds may also change the members: the driver is taken from the profile, and
    // an unlisted port is replaced.
    if (!CheckDriverAndPort(m_deviceName, m_driverName, m_portName))
        setNames(CString(), CString(), CString());
}

void SpecificPrinter::setNames(const CString& driver, const CString& device, const CString& port)
{
    m_driverName = driver;
    m_deviceName = device;
    m_portName = port;
    // The cached driver name and the state belong to the old device, so both are forgotten with
    // it.
    m_driverNameCache.Empty();
    m_blackIceState = blackIceUnknown;
}
