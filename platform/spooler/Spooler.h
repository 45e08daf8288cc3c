#pragma once
// The print spooler: the installed printers, their settings (DEVMODE), what
// each can do (device capabilities), their page geometry and print jobs.
//
// Printers come from the CUPS server when one answers. Where none does, or
// when the environment sets LUMORA_CUPS=off, there is exactly one printer,
// the built-in default printer "Lumora Default Printer" (driver "Lumora PDF",
// port "FILE:"): 300, 600 (default) or 1200 dpi, every paper of the paper
// table plus sizes of its own, A4 or Letter by the user's locale, a margin of
// 1/6 inch on every side; its jobs are PDF files written into a folder (see
// SubmitPrintJob). The printer list is read again when it is more than half
// a minute old. Printer names compare without regard to ASCII case.
// The functions may be called from any thread.
#include "platform/base/WinTypes.h"
#include "platform/spooler/DevMode.h"

// Errors this layer reports besides the platform's common ones
// (ERROR_FILE_NOT_FOUND 2, ERROR_PATH_NOT_FOUND 3, ERROR_ACCESS_DENIED 5,
// ERROR_INVALID_HANDLE 6, ERROR_INVALID_PARAMETER 87,
// ERROR_INSUFFICIENT_BUFFER 122).
constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_PRINT_CANCELLED = 63;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INVALID_LEVEL = 124;
constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;

// An open printer.
struct HPRINTER__;
using HPRINTER = HPRINTER__*;

constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x00000004;
constexpr DWORD PRINTER_ACCESS_USE = 0x00000008;
constexpr DWORD PRINTER_ALL_ACCESS = 0x000F000C;

struct PRINTER_DEFAULTSW {
    LPWSTR pDatatype;
    DEVMODEW* pDevMode;
    DWORD DesiredAccess;
};

// Opens the printer of that name. FALSE with ERROR_INVALID_PRINTER_NAME for a
// null, empty or unknown name. The defaults are accepted and not used: jobs
// carry their settings themselves.
BOOL OpenPrinterW(LPCWSTR printerName, HPRINTER* printer, const PRINTER_DEFAULTSW* defaults);
// FALSE with ERROR_INVALID_HANDLE for a handle that is not open.
BOOL ClosePrinter(HPRINTER printer);

// DocumentPropertiesW modes.
constexpr DWORD DM_UPDATE = 1;
constexpr DWORD DM_COPY = 2;
constexpr DWORD DM_PROMPT = 4;
constexpr DWORD DM_MODIFY = 8;
constexpr DWORD DM_OUT_DEFAULT = DM_UPDATE;
constexpr DWORD DM_OUT_BUFFER = DM_COPY;
constexpr DWORD DM_IN_PROMPT = DM_PROMPT;
constexpr DWORD DM_IN_BUFFER = DM_MODIFY;

// The size of our driver data after the public part, and its first DWORD.
constexpr WORD LUMORA_DRIVER_EXTRA = 16;
constexpr DWORD LUMORA_DRIVER_SIGNATURE = 0x44504D4C; // "LMPD"

// The printer's settings. Mode 0 returns the full size, dmSize +
// dmDriverExtra. Otherwise the settings start from the printer's defaults;
// DM_IN_BUFFER merges the fields of `input` that its dmFields names and that
// lie inside its dmSize (a value the printer cannot take leaves the default;
// driver data handed in is not read, ours is always written afresh);
// DM_IN_PROMPT asks nobody (there is no user interface here), so it changes
// nothing; DM_OUT_BUFFER writes the full block to `output`, which must hold
// that size; DM_OUT_DEFAULT makes the result the printer's defaults for the
// rest of this process. Returns IDOK (1), or -1 on failure (unknown printer:
// ERROR_INVALID_PRINTER_NAME; a handle that is not open:
// ERROR_INVALID_HANDLE; DM_OUT_BUFFER without output, or an input whose
// dmSize does not reach past dmFields: ERROR_INVALID_PARAMETER). `printer`
// may be null when `deviceName` names the printer.
LONG DocumentPropertiesW(HWND window, HPRINTER printer, LPCWSTR deviceName, DEVMODEW* output, const DEVMODEW* input,
                         DWORD mode);

struct DRIVER_INFO_1W {
    LPWSTR pName;
};

struct DRIVER_INFO_2W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
};

// The printer's driver, level 1 or 2, written into `buffer` (the structure,
// then the strings it points to). FALSE with ERROR_INSUFFICIENT_BUFFER and
// `*needed` set when the buffer is short, ERROR_INVALID_LEVEL for another
// level, ERROR_INVALID_HANDLE for a handle that is not open. The environment
// is accepted and not used.
BOOL GetPrinterDriverW(HPRINTER printer, LPWSTR environment, DWORD level, BYTE* buffer, DWORD bufferSize,
                       DWORD* needed);

// DeviceCapabilitiesW queries.
constexpr WORD DC_FIELDS = 1;
constexpr WORD DC_PAPERS = 2;
constexpr WORD DC_PAPERSIZE = 3;
constexpr WORD DC_MINEXTENT = 4;
constexpr WORD DC_MAXEXTENT = 5;
constexpr WORD DC_BINS = 6;
constexpr WORD DC_DUPLEX = 7;
constexpr WORD DC_SIZE = 8;
constexpr WORD DC_EXTRA = 9;
constexpr WORD DC_VERSION = 10;
constexpr WORD DC_DRIVER = 11;
constexpr WORD DC_BINNAMES = 12;
constexpr WORD DC_ENUMRESOLUTIONS = 13;
constexpr WORD DC_FILEDEPENDENCIES = 14;
constexpr WORD DC_TRUETYPE = 15;
constexpr WORD DC_PAPERNAMES = 16;
constexpr WORD DC_ORIENTATION = 17;
constexpr WORD DC_COPIES = 18;
constexpr WORD DC_COLLATE = 22;
constexpr WORD DC_COLORDEVICE = 32;

// Sizes of the fixed-width names DC_PAPERNAMES and DC_BINNAMES write.
constexpr size_t PAPER_NAME_LENGTH = 64;
constexpr size_t BIN_NAME_LENGTH = 24;

// What the printer `device` can do; the port and the settings `devmode` are
// accepted and change no answer here. With an output buffer the list queries
// fill it:
//   DC_PAPERS         WORD paper numbers
//   DC_PAPERSIZE      POINT sizes (width, length) in tenths of a millimetre,
//                     in the order of DC_PAPERS
//   DC_PAPERNAMES     names of 64 WCHARs each, zero-padded
//   DC_BINS           WORD bin numbers; DC_BINNAMES names of 24 WCHARs each
//   DC_ENUMRESOLUTIONS  pairs of LONG (x, y) dots per inch
//   DC_FILEDEPENDENCIES names of 64 WCHARs (there are none)
// and return the number of entries (also without a buffer). The others
// return a value: DC_FIELDS the dmFields the printer takes; DC_MINEXTENT and
// DC_MAXEXTENT MAKELONG(width, length) in tenths of a millimetre; DC_DUPLEX,
// DC_COLLATE, DC_COLORDEVICE 1 or 0; DC_SIZE dmSize; DC_EXTRA dmDriverExtra;
// DC_VERSION dmSpecVersion; DC_DRIVER dmDriverVersion; DC_ORIENTATION 90 (the
// degrees portrait turns to give landscape); DC_COPIES the most copies the
// printer makes itself; DC_TRUETYPE DCTT_DOWNLOAD. -1 for an unknown printer
// (ERROR_INVALID_PRINTER_NAME) or query (ERROR_NOT_SUPPORTED).
int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability, void* output, const DEVMODEW* devmode);

constexpr int DCTT_BITMAP = 0x0000001;
constexpr int DCTT_DOWNLOAD = 0x0000002;
constexpr int DCTT_SUBDEV = 0x0000004;

// EnumPrintersW selection.
constexpr DWORD PRINTER_ENUM_DEFAULT = 0x00000001;
constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;
constexpr DWORD PRINTER_ENUM_NAME = 0x00000008;

constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
constexpr DWORD PRINTER_ATTRIBUTE_SHARED = 0x00000008;
constexpr DWORD PRINTER_ATTRIBUTE_NETWORK = 0x00000010;
constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;

constexpr DWORD PRINTER_ENUM_ICON8 = 0x00800000;

struct PRINTER_INFO_1W {
    DWORD Flags;
    LPWSTR pDescription; // "name,driver,comment"
    LPWSTR pName;
    LPWSTR pComment;
};

struct PRINTER_INFO_2W {
    LPWSTR pServerName;
    LPWSTR pPrinterName;
    LPWSTR pShareName;
    LPWSTR pPortName;
    LPWSTR pDriverName;
    LPWSTR pComment;
    LPWSTR pLocation;
    DEVMODEW* pDevMode; // the printer's defaults, with driver data
    LPWSTR pSepFile;
    LPWSTR pPrintProcessor;
    LPWSTR pDatatype;
    LPWSTR pParameters;
    void* pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};

struct PRINTER_INFO_4W {
    LPWSTR pPrinterName;
    LPWSTR pServerName;
    DWORD Attributes;
};

// The printers at level 1, 2 or 4, written into `buffer` (the structures,
// then what they point to). PRINTER_ENUM_LOCAL and PRINTER_ENUM_NAME (whose
// name must be null or empty: there are no remote servers) list every
// printer; else PRINTER_ENUM_DEFAULT lists the default printer only; there
// are no per-user connections (PRINTER_ENUM_CONNECTIONS alone lists none). FALSE with
// ERROR_INSUFFICIENT_BUFFER and `*needed` set when the buffer is short
// (`*returned` is then 0), ERROR_INVALID_LEVEL for another level,
// ERROR_INVALID_PRINTER_NAME for a server name.
BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, BYTE* buffer, DWORD bufferSize, DWORD* needed,
                   DWORD* returned);

// The default printer's name. `*size` counts WCHARs with the terminator;
// when the buffer is null or short, FALSE with ERROR_INSUFFICIENT_BUFFER and
// `*size` set to the size needed.
BOOL GetDefaultPrinterW(LPWSTR buffer, DWORD* size);

// Page geometry of a printer in device pixels: the resolution, the sheet,
// the offset of the printable area from the sheet's top-left corner, and the
// printable area's size.
struct PrinterGeometry {
    int32_t dpiX, dpiY;
    int32_t physicalWidth, physicalHeight;
    int32_t offsetX, offsetY;
    int32_t printableWidth, printableHeight;
};

// The geometry of printer `device` (the default printer when null or empty)
// with the settings `devmode` (may be null): the paper of dmPaperSize, with
// dmPaperLength/dmPaperWidth overriding its length/width where their bits are
// set, turned for landscape; the resolution of dmPrintQuality/dmYResolution
// when the printer has it. What the DEVMODE does not set, or sets to a value
// the printer cannot take, is the printer's default. False for an unknown
// printer (ERROR_INVALID_PRINTER_NAME).
bool GetPrinterGeometry(const char16_t* device, const DEVMODEW* devmode, PrinterGeometry& out);

// Hands the finished PDF file `pdfPath` to printer `device` (the default
// printer when null or empty) as a job named `title`:
// - `outputFile` given: the PDF is copied there (written beside it under a
//   temporary name, then renamed over it), `copies` does not apply;
// - a CUPS printer: the file is printed there with that number of copies;
// - the built-in printer: the PDF is written into the print folder (below)
//   as "<title>.pdf", or "<title> (2).pdf" and so on when that exists; a file
//   holds the document once, since the printer makes one copy (DC_COPIES 1).
// The print folder is the environment variable LUMORA_PRINT_OUTPUT_DIR, else
// HKCU "Software\Orvanta\10.5\Lumora Reports\Printing" value "OutputFolder"
// (REG_SZ), else $XDG_DATA_HOME/lumora/print (~/.local/share/lumora/print);
// it is created (mode 0700) when missing.
// A job is never dropped silently: false, with the last error set, when it
// could not be delivered: no PDF path ERROR_INVALID_PARAMETER, unknown
// printer ERROR_INVALID_PRINTER_NAME, missing PDF ERROR_FILE_NOT_FOUND, target
// folder missing ERROR_PATH_NOT_FOUND (3), no right ERROR_ACCESS_DENIED, disk
// full ERROR_DISK_FULL, another failed write ERROR_WRITE_FAULT, no CUPS
// server ERROR_NOT_READY, refused by the server ERROR_PRINT_CANCELLED.
bool SubmitPrintJob(const char16_t* device, const char16_t* pdfPath, const char16_t* title, int32_t copies,
                    const char16_t* outputFile);
// One copy.
bool SubmitPrintJob(const char16_t* device, const char16_t* pdfPath, const char16_t* title, const char16_t* outputFile);
