/*
 * Picks the printer class to build and hands over a finished object. A host's request enters
 * through CreatePrinterObject, which calls the installed maker or createSpecificPrinter; from
 * there control may pass to createPrinterFromDevMode and createDefaultPrinter, where an UnPrinter
 * can end the chain. Along the way ifReady drops a candidate so that the next can be tried. Stored
 * records take a separate route through readPrinterRecord, which chooses the class by tag and does
 * not test readiness. The installed maker is the state kept between calls.
 */
#include "foundation/printers/PrinterFactory.h"

#include "foundation/records/CSRecordArchive.h"
#include "foundation/printers/DefaultPrinter.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/printers/PrinterProfile.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/printers/UnPrinter.h"

#include <new>

namespace {

// The printer, or null when its information context cannot be made.
std::unique_ptr<Printer> ifReady(std::unique_ptr<Printer> printer)
{
    if (printer && !printer->isReady())
        printer.reset();
    return printer;
}

template <typename T> uint32_t readAs(CSRecordArchive& archive, std::unique_ptr<Printer>& printer)
{
    std::unique_ptr<T> made(new (std::nothrow) T());
    if (!made)
        return ReportError(Status::MemoryFull);
    // The record header is already consumed, so read starts at the body. Until the read is
    // complete `made` owns the object, and a failure destroys it without touching `printer`.
    if (uint32_t status = made->read(archive))
        return status;
    printer = std::move(made);
    return Status::Ok;
}

PrinterObjectMaker installedPrinterObjectMaker = nullptr;

} // namespace

PrinterObjectMaker SetPrinterObjectMaker(PrinterObjectMaker maker)
{
    const PrinterObjectMaker previous = installedPrinterObjectMaker;
    installedPrinterObjectMaker = maker;
    return previous;
}

std::unique_ptr<Printer> CreatePrinterObject(const char16_t* driver, const char16_t* device, const char16_t* port,
    const DEVMODEW* devmode, int16_t strict)
{
    const PrinterObjectMaker maker = installedPrinterObjectMaker ? installedPrinterObjectMaker : createSpecificPrinter;
    return maker(driver, device, port, devmode, strict);
}

std::unique_ptr<Printer> createDefaultPrinter(int16_t noFallback)
{
    std::unique_ptr<Printer> printer;
    PrinterNames names;
    if (GetDefaultPrinterNames(names))
        printer = ifReady(std::make_unique<DefaultPrinter>());
    if (!printer && !noFallback)
        printer = std::make_unique<UnPrinter>();
    return printer;
}

std::unique_ptr<Printer> createPrinterFromDevMode(const DEVMODEW* devmode, int16_t noFallback)
{
    if (!devmode)
        return createDefaultPrinter(noFallback);
    const DevModePtr portable = publicDevMode(devmode);
    PrinterNames names;
    if (GetDefaultPrinterNames(names))
        if (std::unique_ptr<Printer> printer =
                ifReady(std::make_unique<DefaultPrinter>(names.driver, names.device, names.port, portable.get())))
            return printer;
    // The default printer was not ready with these settings, or there is none; one more try is
    // made without the settings.
    if (noFallback)
        return createDefaultPrinter(1);
    return std::make_unique<UnPrinter>(portable.get());
}

std::unique_ptr<Printer> createSpecificPrinter(const char16_t* driver, const char16_t* device, const char16_t* port,
    const DEVMODEW* devmode, int16_t strict)
{
    if (device && *device) {
        // Strict takes the names as given, without the profile check that could replace the driver
        // or the port.
        if (strict)
            return ifReady(std::make_unique<SpecificPrinter>(driver, device, port, devmode));
        // Copies, because the check may rewrite them: a port that the entry does not list becomes
        // the first one it does list.
        CString checkedDriver(driver);
        CString checkedPort(port);
        if (CheckDriverAndPort(CString(device), checkedDriver, checkedPort)) {
            if (std::unique_ptr<Printer> printer =
                    ifReady(std::make_unique<SpecificPrinter>(checkedDriver, device, checkedPort, devmode)))
                return printer;
            return createDefaultPrinter(0);
        }
    }
    // Reached without a device name or, when not strict, with one the profile check refused. The 0
    // lets the call end in an UnPrinter, so a null can come only from the readiness test.
    if (std::unique_ptr<Printer> printer = ifReady(createPrinterFromDevMode(devmode, 0)))
        return printer;
    return strict ? nullptr : createDefaultPrinter(0);
}

uint32_t readPrinterRecord(CSRecordArchive& archive, std::unique_ptr<Printer>& printer)
{
    printer.reset();
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    // Tested before the tag, so a newer version is refused whatever kind of record it is.
    if (version > Printer::RecordVersion)
        return ReportError(Status::BadVersion);
    switch (tag) {
    case Printer::DefaultPrinterTag:
        return readAs<DefaultPrinter>(archive, printer);
    case Printer::SpecificPrinterTag:
        return readAs<SpecificPrinter>(archive, printer);
    case Printer::UnPrinterTag:
        return readAs<UnPrinter>(archive, printer);
    default:
        // The unknown record is passed over so the reader can go on after it.
        if (uint32_t status = archive.skipRestOfRecord())
            return status;
        return ReportError(Status::NotSupported);
    }
}
