#pragma once
// No printer: measures on the display and prints nowhere. The page comes
// from the DEVMODE and the paper-size table; there are no minimum margins.
#include "foundation/printers/Printer.h"

class UnPrinter : public Printer {
    DECLARE_SERIAL(UnPrinter)
public:
    UnPrinter();
    explicit UnPrinter(const DEVMODEW* devmode);

    // Letter unless the DEVMODE's paper number, width or length say
    // otherwise; landscape swaps the sides.
    SIZE getPaperSize() override;
    // All 0; returns 1.
    int16_t getMinimumMargins(int32_t& left, int32_t& right, int32_t& top, int32_t& bottom) override;
    // Driver "DISPLAY", empty device and port, a plain copy of the DEVMODE.
    int16_t getSettings(CString& driver, CString& device, CString& port, DevModePtr& devmode) override;
    // Driver name "DISPLAY", empty device and port; without a DEVMODE a new
    // portrait letter one.
    int16_t getDeviceSettings(CString& device, CString& driverName, CString& port, DevModePtr& devmode) override;
    // No output context; the information context is the display's.
    int16_t createDeviceContext(CDC& dc, int16_t forOutput) override;

    // Records 5 and 6 with the DEVMODE record between them.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The rest of record 5, the DEVMODE record when there is one, the
    // closing record.
    [[nodiscard]] uint32_t read(CSRecordArchive& archive);
};
