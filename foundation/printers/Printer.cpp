/*
 * Keeps a printer's DEVMODE block and an information context that is made on first need, with a
 * port over it that supplies the paper size and margins. getPort starts the creation through
 * createIC, which ends in the virtual createDeviceContext; the version here answers 0, so a
 * context appears only where a subclass overrides one of these steps. Settings are stored either
 * by serialize or by the protected record functions that subclasses combine. Both forms write the
 * field mask first and then the flagged values in PortableShortFields order, so that table's order
 * is part of the stored format.
 */
#include "foundation/printers/Printer.h"

#include "foundation/object/CSArchive.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(Printer, CSObject, 0)

namespace {

constexpr uint16_t stopTag = 101;
constexpr int32_t twipsPerInch = 1440;
// Kept from the form name: the rest of its 32 characters is the terminator.
constexpr size_t formNameKept = CCHFORMNAME - 1;

// Bits whose 32-bit values other writers put after the form name; they are
// read and dropped.
constexpr DWORD skippedLongBits[] = {DM_PANNINGWIDTH, DM_PANNINGHEIGHT, DM_ICMMETHOD,         DM_ICMINTENT,
                                     DM_MEDIATYPE,    DM_DITHERTYPE,    DM_DISPLAYFIXEDOUTPUT, 0x40000000};

// Clearing the whole field first removes any longer earlier name and guarantees the terminator: a
// 40-character text keeps 31 characters, and the last element stays zero. A null text gives an
// empty name.
void setFormName(DEVMODEW& devmode, const char16_t* text, size_t length)
{
    std::fill(std::begin(devmode.dmFormName), std::end(devmode.dmFormName), u'\0');
    if (text)
        std::copy_n(text, std::min(length, formNameKept), devmode.dmFormName);
}

// The form name with its terminator inside the field.
CString formNameOf(const DEVMODEW& devmode)
{
    // The search stops after 31 characters, so a name that fills all 32 without a terminator is
    // cut to 31 instead of being read past the field.
    const char16_t* end = std::find(devmode.dmFormName, devmode.dmFormName + formNameKept, u'\0');
    return CString(devmode.dmFormName, static_cast<int>(end - devmode.dmFormName));
}

uint32_t storeLegacyDevMode(CSArchive& archive, const DEVMODEW& devmode)
{
    // The stored mask must name only values that follow it, because the loader reads one value for
    // each bit it knows. Driver-specific bits are therefore removed before writing.
    const DWORD mask = devmode.dmFields & PortableDevModeFields;
    if (uint32_t status = archive.writeDwordSafe(mask))
        return status;
    for (const DevModeShortField& field : PortableShortFields)
        if (mask & field.bit)
            if (uint32_t status = archive.writeShortSafe(devmode.*field.member))
                return status;
    if (mask & DM_FORMNAME)
        return archive.writeStringSafe(formNameOf(devmode));
    return Status::Ok;
}

// Builds the block separately and hands it over only after the last read, so `result` is unchanged
// on failure.
uint32_t loadLegacyDevMode(CSArchive& archive, DevModePtr& result)
{
    DevModePtr devmode = NewPublicDevMode();
    if (!devmode)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = archive.readDwordSafe(devmode->dmFields))
        return status;
    for (const DevModeShortField& field : PortableShortFields)
        if (devmode->dmFields & field.bit)
            if (uint32_t status = archive.readShortSafe(devmode.get()->*field.member))
                return status;
    if (devmode->dmFields & DM_FORMNAME) {
        CString name;
        if (uint32_t status = archive.readStringSafe(name))
            return status;
        setFormName(*devmode, name.GetString(), static_cast<size_t>(name.GetLength()));
    }
    // This form has no record length to skip by, so each flagged value must be consumed or the
    // next read would start in the middle of leftover data.
    for (DWORD bit : skippedLongBits) {
        if (devmode->dmFields & bit) {
            uint32_t ignored = 0;
            if (uint32_t status = archive.readDwordSafe(ignored))
                return status;
        }
    }
    normalizePaperSize(*devmode);
    result = std::move(devmode);
    return Status::Ok;
}

} // namespace

Printer::Printer() : m_infoContext(std::make_unique<CDC>()), m_port(std::make_unique<CSPort>()) {}

// A virtual call in a constructor runs this class's own setDevMode, even when a subclass overrides
// it.
Printer::Printer(const DEVMODEW* devmode) : Printer()
{
    setDevMode(devmode);
}

// The port was set up with a raw pointer to the information context, so it has to go before the
// context does.
Printer::~Printer()
{
    m_devMode.reset();
    m_port.reset();
    m_infoContext.reset();
}

int16_t Printer::isSpecific() const
{
    return 0;
}

int16_t Printer::isDefault() const
{
    return 0;
}

int16_t Printer::resetDC(CDC&, int32_t, int16_t)
{
    return 0;
}

SIZE Printer::getPaperSize()
{
    return getPort().getPhysicalSize();
}

// Works on each axis separately. With a sheet 12240 wide, a printable width of 11520 and offset
// 360, left and right are both 360. With offset 900 the part would end at 12420, so its width is
// cut to 11340, giving left 900 and right 0. An offset of 13000 lies past the sheet, so the part
// becomes the full width and both margins are 0.
int16_t Printer::computeMinimumMargins(SIZE physical, SIZE printable, POINT offset, int32_t& left, int32_t& right,
    int32_t& top, int32_t& bottom)
{
    int32_t x = std::max<int32_t>(offset.x, 0);
    int32_t y = std::max<int32_t>(offset.y, 0);
    int32_t width = printable.cx;
    int32_t height = printable.cy;
    if (x + width > physical.cx) {
        if (x >= physical.cx)
            x = 0;
        width = physical.cx - x;
    }
    if (y + height > physical.cy) {
        if (y >= physical.cy)
            y = 0;
        height = physical.cy - y;
    }
    if (x + width > physical.cx || y + height > physical.cy)
        return 0;
    left = x;
    right = physical.cx - width - x;
    top = y;
    bottom = physical.cy - height - y;
    return 1;
}

int16_t Printer::getMinimumMargins(int32_t& left, int32_t& right, int32_t& top, int32_t& bottom)
{
    CSPort& port = getPort();
    return computeMinimumMargins(port.getPhysicalSize(), port.getPrintableSize(), port.getPrintableOffset(), left,
                                 right, top, bottom);
}

int32_t Printer::getMaxCopies()
{
    return 1;
}

int16_t Printer::canCollate()
{
    return 0;
}

int16_t Printer::getSettings(CString&, CString&, CString&, DevModePtr&)
{
    return 0;
}

int16_t Printer::getDeviceSettings(CString&, CString&, CString&, DevModePtr&)
{
    return 0;
}

int16_t Printer::isBlackIceDriver()
{
    return 0;
}

HGLOBAL Printer::getDevNames()
{
    return nullptr;
}

HGLOBAL Printer::getDevModeHandle()
{
    if (!m_devMode)
        return nullptr;
    // Only the bytes that dmSize and dmDriverExtra account for are copied; when they come to less
    // than a full DEVMODEW, the zeroed allocation supplies the rest.
    const size_t bytes = DevModeBytes(*m_devMode);
    // Whoever reads the block as a DEVMODE may read the whole public part.
    HGLOBAL block = GlobalAlloc(GHND, std::max(bytes, sizeof(DEVMODEW)));
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), m_devMode.get(), bytes);
    GlobalUnlock(block);
    return block;
}

// Returns 0 with the stored block kept when the handle can't be locked or is too small. Once the
// size checks pass, setDevMode decides, and a block it rejects still costs the printer its old
// one.
int16_t Printer::setFromDevModeHandle(HGLOBAL handle)
{
    const auto* devmode = static_cast<const DEVMODEW*>(GlobalLock(handle));
    if (!devmode)
        return 0;
    const size_t size = GlobalSize(handle);
    int16_t result = 0;
    // The order matters: the first test proves that dmSize and dmDriverExtra lie inside the
    // memory, and only then may DevModeBytes read them to check the full length.
    if (size >= offsetof(DEVMODEW, dmFields) + sizeof(DWORD) && size >= DevModeBytes(*devmode))
        result = setDevMode(devmode);
    GlobalUnlock(handle);
    return result;
}

int16_t Printer::setDevMode(const DEVMODEW* devmode)
{
    // Copied before the old block goes, so a printer may be given its own.
    DevModePtr copy = CopyDevMode(devmode);
    m_devMode = std::move(copy);
    if (!m_devMode)
        return 0;
    // Normalising works on the private copy, so the caller's block is never altered.
    NormalizeDevMode(*m_devMode);
    return 1;
}

int16_t Printer::createIC(CDC& dc)
{
    return createDeviceContext(dc, 0);
}

int16_t Printer::createDC(CDC& dc)
{
    return createDeviceContext(dc, 1);
}

int16_t Printer::createDeviceContext(CDC&, int16_t)
{
    return 0;
}

// A failed attempt still returns the port, just without setting it up, so callers that need real
// measurements should ask isReady first. Once the context has its attribute handle, later calls
// skip the setup and keep the port's state.
CSPort& Printer::getPort()
{
    if (!m_infoContext->m_hAttribDC && createIC(*m_infoContext)) {
        m_port->init(m_infoContext.get(), 1, 1);
        m_port->setReference(1);
    }
    return *m_port;
}

CSPort* Printer::getReadyPort() const
{
    return m_infoContext->m_hAttribDC ? m_port.get() : nullptr;
}

int16_t Printer::isReady()
{
    // Called for its side effect of trying to make the context; the returned port is not needed.
    getPort();
    return m_infoContext->m_hAttribDC ? 1 : 0;
}

bool Printer::isValid()
{
    // The kind is tested first, so a printer that is neither specific nor default is rejected
    // without an attempt to make a context.
    return (isSpecific() || isDefault()) && isReady();
}

int16_t Printer::createTwipsIC(CDC& dc)
{
    if (!createIC(dc))
        return 0;
    // The mapping mode must be set first, because GDI ignores extent changes in the fixed modes.
    // At 600 pixels per inch, 1440 units then span 600 pixels, so 720 twips become 300 pixels.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(twipsPerInch, twipsPerInch);
    dc.SetViewportExt(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    return 1;
}

uint32_t Printer::serialize(CSArchive& archive)
{
    if (uint32_t status = CSObject::serialize(archive))
        return status;
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeWordSafe(LegacyVersion))
            return status;
        if (uint32_t status = archive.writeShortSafe(m_devMode ? 1 : 0))
            return status;
        return m_devMode ? storeLegacyDevMode(archive, *m_devMode) : Status::Ok;
    }
    uint16_t version = 0;
    if (uint32_t status = archive.readWordSafe(version))
        return status;
    if (version != LegacyVersion)
        return ReportError(Status::BadVersion);
    int16_t hasDevMode = 0;
    if (uint32_t status = archive.readShortSafe(hasDevMode))
        return status;
    // From here on the old block is gone: a failed load leaves the printer with no settings,
    // whereas a wrong version or an unreadable flag above leaves them in place.
    m_devMode.reset();
    return hasDevMode ? loadLegacyDevMode(archive, m_devMode) : Status::Ok;
}

// Requires a stored block, since m_devMode is dereferenced unchecked; storePrinterRecords calls
// this only when there is one.
uint32_t Printer::storeDevModeRecord(CSRecordArchive& archive) const
{
    const DWORD mask = m_devMode->dmFields & PortableDevModeFields;
    if (uint32_t status = archive.beginRecord(DevModeTag, RecordVersion, 2))
        return status;
    if (uint32_t status = archive.writeDword(mask))
        return status;
    for (const DevModeShortField& field : PortableShortFields)
        if (mask & field.bit)
            if (uint32_t status = archive.writeShort(m_devMode.get()->*field.member))
                return status;
    if (mask & DM_FORMNAME)
        if (uint32_t status = archive.writeString(formNameOf(*m_devMode)))
            return status;
    return archive.endRecord();
}

// The current block is replaced only after the record has been read and closed, so any error
// before that keeps the old settings.
uint32_t Printer::readDevModeRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(DevModeTag, version, stopTag, length))
        return status;
    DevModePtr devmode = NewPublicDevMode();
    if (!devmode)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = archive.readDword(devmode->dmFields))
        return status;
    for (const DevModeShortField& field : PortableShortFields)
        if (devmode->dmFields & field.bit)
            if (uint32_t status = archive.readShort(devmode.get()->*field.member))
                return status;
    if (devmode->dmFields & DM_FORMNAME) {
        const char16_t* text = nullptr;
        uint32_t textLength = 0;
        if (uint32_t status = archive.readWideString(text, textLength))
            return status;
        // The length counts the terminator.
        setFormName(*devmode, text, textLength > 0 ? textLength - 1 : 0);
    }
    // Values other writers added are dropped; a record that ends before
    // them is complete.
    for (DWORD bit : skippedLongBits) {
        // Unlike the legacy loader, this one can see where the record ends, so a set bit without
        // four bytes left is passed over instead of causing a failed read.
        if ((devmode->dmFields & bit) && archive.bytesLeftInRecord() >= sizeof(uint32_t)) {
            uint32_t ignored = 0;
            if (uint32_t status = archive.readDword(ignored))
                return status;
        }
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    normalizePaperSize(*devmode);
    m_devMode = std::move(devmode);
    return Status::Ok;
}

// The flag written first tells a reader whether a DEVMODE record comes before the closing one.
// `names` must be null or point to at least three strings, which are written inside the first
// record, after the flag.
uint32_t Printer::storePrinterRecords(CSRecordArchive& archive, uint16_t tag, uint16_t lengthSize, uint16_t endTag,
    const CString* names) const
{
    if (uint32_t status = archive.beginRecord(tag, RecordVersion, lengthSize))
        return status;
    if (uint32_t status = archive.writeShort(m_devMode ? 1 : 0))
        return status;
    if (names)
        for (int index = 0; index < 3; ++index)
            if (uint32_t status = archive.writeString(names[index]))
                return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (m_devMode)
        if (uint32_t status = storeDevModeRecord(archive))
            return status;
    // The closing record is written whether or not there are settings, so readEndRecord can look
    // for it in both cases.
    if (uint32_t status = archive.beginRecord(endTag, RecordVersion, 0))
        return status;
    return archive.endRecord();
}

uint32_t Printer::readEndRecord(CSRecordArchive& archive, uint16_t endTag)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(endTag, version, stopTag, length))
        return status;
    return archive.endRecordRead();
}
