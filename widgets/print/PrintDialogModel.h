#pragma once
// What the print dialog shows and answers, apart from its window: the page
// range (all pages, or from and to), the page bounds, the copies and
// collation, and the rules that open it from the print settings, check a
// typed page number and turn the answer back into settings.
#include "platform/spooler/DevMode.h"
#include "widgets/print/PrintSettings.h"

#include <cstdint>
#include <string_view>

struct PrintDialogModel {
    // The highest page number and copy count the dialog takes.
    static constexpr uint32_t HighestPage = 65535;

    // "&Pages" rather than "&All".
    bool pageNumbers = false;
    uint16_t fromPage = 1;
    uint16_t toPage = PrintSettings::ToTheEnd;
    uint16_t minPage = 1;
    uint16_t maxPage = PrintSettings::ToTheEnd;
    uint16_t copies = 1;
    uint16_t collate = 0;

    // A range other than 1 to the end opens on "&Pages".
    static PrintDialogModel fromSettings(const PrintSettings& settings, uint16_t minPage, uint16_t maxPage);

    // A typed page number: its value, false when it is not a number within
    // the page bounds (the foundation passes 1 and 65535).
    bool readPage(std::u16string_view text, uint16_t& page) const;
    // A typed copy count: false when it is not a number from 1 to 65535.
    static bool readCopies(std::u16string_view text, uint16_t& copies);

    // The answer: without "&Pages" pages 1 to the end, else from and to; the
    // copies, or those of the returned device mode when the dialog answers
    // one copy and the driver keeps a count of its own there.
    void toSettings(PrintSettings& settings, const DEVMODEW* returned) const;
};
