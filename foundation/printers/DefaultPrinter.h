#pragma once
// The printer that follows whatever the system's default printer is. With
// no stored device name it answers the current default printer's names;
// its settings stay public-only in the file, and the driver's full block is
// built from them when first asked (the effective DEVMODE).
#include "foundation/printers/SpecificPrinter.h"

class DefaultPrinter : public SpecificPrinter {
    DECLARE_SERIAL(DefaultPrinter)
public:
    DefaultPrinter();
    DefaultPrinter(const char16_t* driver, const char16_t* device, const char16_t* port, const DEVMODEW* devmode);

    int16_t isDefault() const override;
    // Only the DEVMODE copy; the names are left as they are.
    int16_t getSettings(CString& driver, CString& device, CString& port, DevModePtr& devmode) override;
    int16_t createDeviceContext(CDC& dc, int16_t forOutput) override;
    // Also forgets the effective DEVMODE built from the previous block.
    int16_t setDevMode(const DEVMODEW* devmode) override;
    CString getDeviceName() override;
    CString getPortName() override;
    CString getDriverName() override;
    // The stored block when it has driver data, else the effective DEVMODE.
    const DEVMODEW* getDevMode() override;
    // For a public-only block the driver's block of the device merged with
    // it, else copyWithPaperFix of the stored block.
    DevModePtr copyDevMode() override;

    // Records 1 and 2 with the DEVMODE record between them.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The rest of record 1, the DEVMODE record when there is one (then the
    // names are taken from the current default printer), the closing record.
    [[nodiscard]] uint32_t read(CSRecordArchive& archive);
    // The Printer part, then the version word 0x500.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    // Names from the current default printer (empty when there is none).
    void takeDefaultPrinterNames();

    DevModePtr m_effectiveDevMode;
};
