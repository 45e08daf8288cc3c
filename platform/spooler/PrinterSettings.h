#pragma once
// A printer's settings as a full DEVMODE block (the public part and our
// driver data), how settings handed in are checked against what the printer
// can do, and the page they describe.
#include "platform/spooler/DevMode.h"
#include "platform/spooler/PrinterModel.h"
#include "platform/spooler/Spooler.h"

// The driver data after the public part. It says which kind of printer wrote
// the block, so that a block from another driver is never taken as ours.
struct LumoraDriverData {
    DWORD signature; // LUMORA_DRIVER_SIGNATURE
    WORD version;    // 1
    WORD size;       // LUMORA_DRIVER_EXTRA
    WORD printerKind;
    WORD reserved1;
    DWORD reserved2;
};

struct PrinterDevMode {
    DEVMODEW devmode;
    LumoraDriverData driver;
};
static_assert(sizeof(LumoraDriverData) == 16);
static_assert(sizeof(PrinterDevMode) == sizeof(DEVMODEW) + 16);

// The dmFields the printer takes.
DWORD SupportedFields(const PrinterModel& printer);

// The printer's defaults: its own, or those made its defaults for this
// process by DM_OUT_DEFAULT.
PrinterDevMode DefaultSettings(const PrinterModel& printer);
void SetDefaultSettings(const PrinterModel& printer, const PrinterDevMode& settings);
// Forgets every default set for this process.
void ResetDefaultSettings();

// Merges the fields `input` sets (dmFields, inside its dmSize) into
// `settings`; a value the printer cannot take leaves the setting as it was.
// `input` must hold dmSize + dmDriverExtra bytes. False, and nothing merged,
// when its dmSize does not reach past dmFields.
[[nodiscard]] bool MergeSettings(const PrinterModel& printer, PrinterDevMode& settings, const DEVMODEW& input);

// The page the settings describe.
struct PageSetup {
    int32_t width;  // tenths of a millimetre, as the paper is named
    int32_t length; // tenths of a millimetre
    PaperMargins margins;
    bool landscape;
    Resolution resolution;
};
PageSetup ResolvePageSetup(const PrinterModel& printer, const PrinterDevMode& settings);

// The page in device pixels (see GetPrinterGeometry).
PrinterGeometry GeometryOf(const PrinterModel& printer, const PrinterDevMode& settings);
