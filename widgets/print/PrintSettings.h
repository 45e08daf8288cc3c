#pragma once
// The print settings the print dialog edits: the page range (65535 as the
// last page means to the end), collation, the number of copies and the
// printer's name. The engine's print options carry the same four numbers.
#include "foundation/printers/PrintDialogs.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct PrintSettings {
    static constexpr uint16_t ToTheEnd = 65535;

    uint16_t firstPage = 1;
    uint16_t lastPage = ToTheEnd;
    uint16_t collate = 0;
    uint16_t copies = 1;
    CString printerName;

    // The engine's options in order: first page, last page, collate, copies.
    static PrintSettings fromOptions(const PrintOptions& options);
    // Into the options' four numbers; their text stays.
    void toOptions(PrintOptions& options) const;
};
