#pragma once
// Printing a report through a page printer router: the job prepares the
// printer, decides whether the printer or the engine makes the copies, and
// prints the page range once per pass, each page fetched through the router
// and drawn, a page wider than the printable area in several slices.
//
//     RFPrinterDevice device(printer);
//     RFPagePrinterRouter router(&document, &dataSource, nullptr);
//     RFPrintOptions options;
//     options.copies = 3;
//     options.collate = 1;
//     uint32_t status = PrintReportJob(router, options, device);
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>

class CSPort;
class PFFormattedPage;
class RFPagePrinterRouter;

struct RFPrintOptions {
    uint16_t firstPage = 1;
    uint16_t lastPage = 0xFFFF;
    uint16_t collate = 0;
    uint16_t copies = 1;
    // Empty prints to the printer; else the print document goes there.
    CString outputFile;
};

// The printer a job prints on; RFPrinterDevice is the report's printer,
// tests record what a job asks.
class RFPrintDevice {
public:
    virtual ~RFPrintDevice() = default;
    // The sheet in twips.
    virtual SIZE getPageSize() = 0;
    // The unprintable edges in twips: left, right, top, bottom.
    virtual void getUnprintableMargins(std::array<int32_t, 4>& margins) = 0;
    // Opens the device context for the job; false when it cannot.
    virtual bool open() = 0;
    // The port over the job's device context (measures and draws pages);
    // none before open.
    virtual CSPort* getPort() = 0;
    // Twips to device units of the port.
    virtual POINT toDevice(POINT twips) = 0;
    // The driver's settings declare collation.
    virtual bool supportsCollation() = 0;
    // The most copies the driver makes itself, at least 1.
    virtual int32_t getMaxCopies() = 0;
    // The driver makes `copies` (collated or not) from now on; whether the
    // settings took.
    virtual bool setCopies(int32_t copies, bool collate) = 0;
    virtual bool startDoc(const CString& jobName, const CString& outputFile) = 0;
    virtual bool startPage() = 0;
    // Draws the page with the device origin at `origin` (device units),
    // shifted left by `shift` twips, clipped to `printable` (twips); false
    // when the clip cannot be set.
    virtual bool drawPage(PFFormattedPage& page, POINT origin, int32_t shift, const RECT& printable) = 0;
    virtual bool endPage() = 0;
    // Ends the document (throws it away when `abort`); false when it could
    // not be delivered.
    virtual bool endDoc(bool abort) = 0;
};

// 0, or the status of the last page fetch; 31571 when the router answered
// pages before the range; 31569 when a print document cannot be started;
// 14594 when the progress sink cannot be made.
[[nodiscard]] uint32_t PrintReportJob(RFPagePrinterRouter& router, const RFPrintOptions& options,
    RFPrintDevice& device);
// Prints the range `passes` times: collated, the range is walked once per
// pass; not collated, each page is printed `passes` times in a row. Every
// walk is a print document of its own, except with an output file, which
// receives every walk in one document.
[[nodiscard]] uint32_t PrintPageRangeCopies(RFPagePrinterRouter& router, RFPrintDevice& device, uint16_t passes,
    bool collate, const CString& jobName, const RFPrintOptions& options);
