/*
 * Builds one printer description in memory and keeps no state between calls. The result describes
 * the PDF printer itself, and modelOf in CupsPrinters.cpp also uses it as the starting point for
 * each CUPS destination. A default changed here therefore also reaches CUPS printers that do not
 * report that setting.
 */
#include "platform/spooler/BuiltInPrinter.h"

#include "platform/nls/Locale.h"
#include "platform/spooler/DevMode.h"
#include "platform/spooler/PaperSizes.h"

#include <cstring>

namespace {

// 1/6 inch on every side: 100 pixels at 600 dpi.
constexpr int32_t builtInMargin = MARGIN_UNITS_PER_INCH / 6;
constexpr PaperMargins builtInMargins{builtInMargin, builtInMargin, builtInMargin, builtInMargin};

// A sheet must leave something inside the margins; the largest is what the
// 16-bit DEVMODE length and width can say.
constexpr int32_t smallestSheet = 254;
constexpr int32_t largestSheet = 32767;

// LOCALE_RETURN_NUMBER makes the answer a binary DWORD spread over two WCHARs, hence the count of
// 2 and the memcpy. The range check comes before the cast, so a large number cannot wrap into a
// valid paper.
SHORT localePaper(const PrinterModel& model)
{
    WCHAR value[2] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IPAPERSIZE | LOCALE_RETURN_NUMBER, value, 2) == 2) {
        DWORD number = 0;
        std::memcpy(&number, value, sizeof number);
        if (number <= 0x7FFF && model.findPaper(static_cast<SHORT>(number)))
            return static_cast<SHORT>(number);
    }
    return DMPAPER_A4;
}

} // namespace

PrinterModel BuiltInPrinterModel()
{
    PrinterModel model;
    model.kind = PrinterKind::builtIn;
    model.name = BuiltInPrinterName;
    model.driver = BuiltInDriverName;
    model.port = BuiltInPortName;
    model.comment = u"Writes each print job as a PDF file";
    model.isDefault = true;
    for (const PaperSize& paper : PaperSizeTable())
        model.papers.push_back({paper.number, paper.width, paper.length, paper.name, builtInMargins});
    // Must follow the loop above, because localePaper accepts a number only when the model already
    // has that paper.
    model.defaultPaper = localePaper(model);
    model.minWidth = smallestSheet;
    model.minLength = smallestSheet;
    model.maxWidth = largestSheet;
    model.maxLength = largestSheet;
    model.customMargins = builtInMargins;
    model.bins = {{DMBIN_AUTO, u"Automatically Select"}};
    model.defaultBin = DMBIN_AUTO;
    model.resolutions = {{300, 300}, {600, 600}, {1200, 1200}};
    model.defaultResolution = {600, 600};
    model.color = true;
    model.duplex = false;
    model.collate = false;
    model.maxCopies = 1;
    model.driverVersion = 0x0100;
    return model;
}
