#pragma once
// Making the report's printer: for a new report, from stored settings, from
// names a host gives, and from the printer records of a report file. A
// printer whose information context cannot be made is not handed out: the
// factories fall back to the default printer and then to UnPrinter unless
// told otherwise.
#include "platform/base/WinTypes.h"

#include <memory>

class CSRecordArchive;
class Printer;
struct DEVMODEW;

// A DefaultPrinter when the system has a default printer that is ready;
// else null with `noFallback`, an UnPrinter without.
std::unique_ptr<Printer> createDefaultPrinter(int16_t noFallback);
// Without a DEVMODE, createDefaultPrinter(noFallback). With one: a ready
// DefaultPrinter of the system's default printer with the public part of
// `devmode`; else createDefaultPrinter(1) with `noFallback`, or an UnPrinter
// with that public part without.
std::unique_ptr<Printer> createPrinterFromDevMode(const DEVMODEW* devmode, int16_t noFallback);
// A SpecificPrinter of the names when it is ready. `strict` hands out that
// printer or nothing; otherwise the names are first checked against the
// profile and the default printer (or UnPrinter) stands in when the printer
// cannot be used. Without a device name, createPrinterFromDevMode.
std::unique_ptr<Printer> createSpecificPrinter(const char16_t* driver, const char16_t* device, const char16_t* port,
    const DEVMODEW* devmode, int16_t strict);
// Reads the printer records that come next (tags 1, 3 and 5 make a
// DefaultPrinter, SpecificPrinter and UnPrinter; any other tag gives 14596)
// into a new printer. On failure `printer` is null and the status returned.
[[nodiscard]] uint32_t readPrinterRecord(CSRecordArchive& archive, std::unique_ptr<Printer>& printer);

// The printer object for a host's names and settings: createSpecificPrinter
// through the maker installed, which stands in for the print system (tests
// give one without printers); null restores createSpecificPrinter. The
// previous maker is returned.
using PrinterObjectMaker = std::unique_ptr<Printer> (*)(const char16_t* driver, const char16_t* device,
    const char16_t* port, const DEVMODEW* devmode, int16_t strict);
PrinterObjectMaker SetPrinterObjectMaker(PrinterObjectMaker maker);
std::unique_ptr<Printer> CreatePrinterObject(const char16_t* driver, const char16_t* device, const char16_t* port,
    const DEVMODEW* devmode, int16_t strict);
