#pragma once
// The printer a report is laid out for. Its information context is the
// reference device on which fonts are realised and text is measured (through
// the printer's port), its page size and minimum margins bound the page, and
// it makes the device contexts used for printing. A plain Printer has no
// device: it answers the base behaviour below and stores nothing.
//
// Subclasses: SpecificPrinter (a named printer), DefaultPrinter (follows the
// system's default printer) and UnPrinter (no printer: measures on the
// display, prints nowhere). Success is reported as 16-bit flags; status
// codes appear only where records are read or written.
#include "foundation/object/CSObject.h"
#include "foundation/printers/DevModeHelpers.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/core/CString.h"

#include <memory>

class CDC;
class CSArchive;
class CSPort;
class CSRecordArchive;

class Printer : public CSObject {
    DECLARE_SERIAL(Printer)
public:
    // Record tags and the version every printer record is written with.
    static constexpr uint16_t DefaultPrinterTag = 1;
    static constexpr uint16_t DefaultPrinterEndTag = 2;
    static constexpr uint16_t SpecificPrinterTag = 3;
    static constexpr uint16_t SpecificPrinterEndTag = 4;
    static constexpr uint16_t UnPrinterTag = 5;
    static constexpr uint16_t UnPrinterEndTag = 6;
    static constexpr uint16_t DevModeTag = 7;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t LegacyVersion = 0x500;

    Printer();
    // Copies and normalises `devmode` (as setDevMode).
    explicit Printer(const DEVMODEW* devmode);
    // Frees the DEVMODE block, then the port, then the information context.
    ~Printer() override;
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    virtual int16_t isSpecific() const;
    virtual int16_t isDefault() const;
    // New settings for a printing context between pages: `copies` (when
    // above 1) and collation (when the printer can collate). Base: 0.
    virtual int16_t resetDC(CDC& dc, int32_t copies, int16_t collate);
    // The sheet in twips (width, height). Base: the port's physical size.
    virtual SIZE getPaperSize();
    // The unprintable edges in twips; 1 when the device gives a consistent
    // printable area, else 0 with the outputs untouched.
    virtual int16_t getMinimumMargins(int32_t& left, int32_t& right, int32_t& top, int32_t& bottom);
    // At least 1.
    virtual int32_t getMaxCopies();
    virtual int16_t canCollate();
    // The printer's names and a copy of its settings (the caller owns it;
    // null when there is none). Base: 0 and nothing set.
    virtual int16_t getSettings(CString& driver, CString& device, CString& port, DevModePtr& devmode);
    // As the driver itself names them: the device, the driver's own name, the
    // port and a settings copy. Base: 0.
    virtual int16_t getDeviceSettings(CString& device, CString& driverName, CString& port, DevModePtr& devmode);
    virtual int16_t isBlackIceDriver();
    // A moveable global block with the DEVNAMES of the printer, which the
    // caller frees; null when there is no device.
    virtual HGLOBAL getDevNames();
    // A moveable zeroed global block with a copy of the DEVMODE, which the
    // caller frees; null when there is none.
    virtual HGLOBAL getDevModeHandle();
    virtual int16_t setFromDevModeHandle(HGLOBAL handle);
    // Replaces the block with a normalised copy of `devmode`; 0 (and no
    // block) when it is null, unusable or cannot be copied.
    virtual int16_t setDevMode(const DEVMODEW* devmode);
    // createDeviceContext for information (measuring) or for output.
    virtual int16_t createIC(CDC& dc);
    virtual int16_t createDC(CDC& dc);
    // Makes the context and attaches it to `dc`, which holds none. Base: 0.
    virtual int16_t createDeviceContext(CDC& dc, int16_t forOutput);

    // The printer's port over its information context. While the context has
    // no attribute handle each call tries to make it (createIC) and sets the
    // port up over it at zoom 1/1 as a reference port.
    CSPort& getPort();
    // The port when the information context already exists, else null;
    // never tries to make the context.
    CSPort* getReadyPort() const;
    // Whether the information context exists (after trying to make it).
    int16_t isReady();
    // Whether the printer can be used: a specific or default printer whose
    // information context can be made (never a plain Printer or UnPrinter).
    bool isValid();
    // createIC, then the context maps twips: MM_ANISOTROPIC, window extent
    // 1440 × 1440, viewport extent its pixels per inch.
    int16_t createTwipsIC(CDC& dc);
    // The stored block, null when none.
    const DEVMODEW* getDevModeBlock() const { return m_devMode.get(); }

    // The minimum margins of a sheet of `physical` size whose printable part
    // of `printable` size starts at `offset` (all twips): a negative offset
    // counts as 0, and a printable part that runs past the sheet is cut to
    // it (from offset 0 when the offset itself is past the sheet). 1 and the
    // four margins when the part then lies on the sheet, else 0.
    static int16_t computeMinimumMargins(SIZE physical, SIZE printable, POINT offset, int32_t& left,
        int32_t& right, int32_t& top, int32_t& bottom);

    // The legacy form of the Printer part (a plain Printer and UnPrinter
    // have nothing more).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

protected:
    // The DEVMODE record (tag 7) of the stored block.
    [[nodiscard]] uint32_t storeDevModeRecord(CSRecordArchive& archive) const;
    // Reads the DEVMODE record into a new 220-byte block that replaces the
    // stored one, then tidies its paper size.
    [[nodiscard]] uint32_t readDevModeRecord(CSRecordArchive& archive);
    // The record of a stored printer: `tag` with has-DEVMODE (and the names
    // when given), the DEVMODE record, then the empty closing record.
    [[nodiscard]] uint32_t storePrinterRecords(CSRecordArchive& archive, uint16_t tag, uint16_t lengthSize,
        uint16_t endTag, const CString* names) const;
    // Finds and closes the closing record `endTag`.
    [[nodiscard]] static uint32_t readEndRecord(CSRecordArchive& archive, uint16_t endTag);
    // Replaces the block without normalising it.
    void replaceDevMode(DevModePtr devmode) { m_devMode = std::move(devmode); }

    DevModePtr m_devMode;
    std::unique_ptr<CDC> m_infoContext;
    std::unique_ptr<CSPort> m_port;
};
