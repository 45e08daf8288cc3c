#pragma once
// One print request of the printing supervisor: the page range, the
// copies and their collation and the file the output goes to, read from
// the automation arguments of PrintOut, handed to the print dialog and
// back, and given to the print job.
#include "platform/base/WinTypes.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct PrintOptions;
struct RFPrintOptions;

struct CMPrintOptions {
    // The stop page that prints to the end.
    static constexpr uint16_t ToTheEnd = 65535;

    uint16_t startPage = 1;
    uint16_t stopPage = ToTheEnd;
    uint16_t collated = 1;
    uint16_t copies = 1;
    // Empty prints on the printer; else the output goes into this file.
    CString printFileName;

    // The options of PrintOut's arguments, each absent one (VT_EMPTY or
    // VT_ERROR) at its default, and whether to show the print dialog
    // (absent: yes). DISP_E_TYPEMISMATCH unless the prompt and the
    // collation are booleans and the numbers 16- or 32-bit integers (also
    // by reference); E_INVALIDARG for a start or a number of copies outside
    // 1 to 65535, or a stop outside it other than -1 (to the end): a value
    // is never cut to 16 bits.
    static HRESULT fromArguments(const VARIANT& promptUser, const VARIANT& numberOfCopy, const VARIANT& collated,
        const VARIANT& startPageN, const VARIANT& stopPageN, bool& prompt, CMPrintOptions& options);

    // What the print dialog starts from, and the user's choices taken back:
    // no copies or no first page count as one, no stop page as the end.
    PrintOptions toDialogOptions() const;
    void takeDialogOptions(const PrintOptions& chosen);
    RFPrintOptions toJobOptions() const;
};
