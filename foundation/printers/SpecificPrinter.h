#pragma once
// A named printer: driver, device and port, with its settings. Before it
// makes a device context, a public-only DEVMODE is replaced by the driver's
// full block for the device.
#include "foundation/printers/Printer.h"

class SpecificPrinter : public Printer {
    DECLARE_SERIAL(SpecificPrinter)
public:
    // The driver's own name that marks the Black Ice driver.
    static constexpr char16_t BlackIceDriverName[] = u"Black Ice Printer Driver";

    SpecificPrinter();
    SpecificPrinter(const char16_t* driver, const char16_t* device, const char16_t* port, const DEVMODEW* devmode);

    int16_t isSpecific() const override;
    int16_t resetDC(CDC& dc, int32_t copies, int16_t collate) override;
    int32_t getMaxCopies() override;
    int16_t canCollate() override;
    int16_t getSettings(CString& driver, CString& device, CString& port, DevModePtr& devmode) override;
    int16_t getDeviceSettings(CString& device, CString& driverName, CString& port, DevModePtr& devmode) override;
    int16_t isBlackIceDriver() override;
    HGLOBAL getDevNames() override;
    int16_t createDeviceContext(CDC& dc, int16_t forOutput) override;

    // The names the printer is reached by (a DefaultPrinter without stored
    // names answers the system's default printer's).
    virtual CString getDeviceName();
    virtual CString getPortName();
    virtual CString getDriverName();
    // The settings in use (not a copy; null when none).
    virtual const DEVMODEW* getDevMode();
    // A copy for a device context or a dialog; the caller owns it.
    virtual DevModePtr copyDevMode();

    // The stored names.
    const CString& getStoredDriverName() const { return m_driverName; }
    const CString& getStoredDeviceName() const { return m_deviceName; }
    const CString& getStoredPortName() const { return m_portName; }
    // 0 not yet known, 1 the driver is the Black Ice driver, 2 it is not.
    int32_t getBlackIceState() const { return m_blackIceState; }

    // Records 3 and 4 with the DEVMODE record between them.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The rest of record 3 after its header, the DEVMODE record when there
    // is one, and the closing record. The names are checked against the
    // profile's "devices" entry and cleared when the check fails.
    [[nodiscard]] uint32_t read(CSRecordArchive& archive);
    // The Printer part, then the version word 0x500 and the three names.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

protected:
    // The driver's name as the spooler reports it for the device, cached;
    // empty when it cannot be asked.
    CString getDriverOwnName();
    // Replaces a public-only stored block by driverDevMode(device, block);
    // keeps it when that fails.
    void ensureDriverData(const CString& device);
    // CreateDC or CreateIC with the names and `devmode`, attached to `dc`.
    // The copies are set to 1 while the context is made (the job makes
    // them). A DEVMODE of a layout older than 0x300 is not handed over: only
    // its orientation is applied afterwards, through GETSETPAPERORIENT.
    static int16_t createContext(CDC& dc, int16_t forOutput, const CString& driver, const CString& device,
        const CString& port, DEVMODEW* devmode);
    // The "devices" check; on failure all three names are cleared.
    void checkNamesOrClear();
    // The names of this class in the legacy form, after the Printer part.
    [[nodiscard]] uint32_t serializeNames(CSArchive& archive);
    void setNames(const CString& driver, const CString& device, const CString& port);

    CString m_driverName;
    CString m_driverNameCache;
    CString m_deviceName;
    CString m_portName;
    int32_t m_blackIceState = 0;
};
