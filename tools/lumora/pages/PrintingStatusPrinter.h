#pragma once
// What lumora pages --progress prints of a report's printing status, read
// through IReport::PrintingStatus as an automation host reads it: the
// progress before the pages are asked for, and after them the pages of the
// whole main report as its printer lays them out (one more job of the
// report's printing supervisor), the progress that job left and its
// records read, selected and printed, in lumora run's words:
//
//     progress: 1 not started
//     ... the pages ...
//     printed pages: 7
//     progress: 3 completed
//     records read: 1234
//     records selected: 567
//     records printed: 567
#include "platform/com/ComPtr.h"
#include "typelib/Lumora/IPrintingStatus.h"

#include <string>

class RDReportDocument;

// The progress line of the status as it stands; false when it cannot be
// read.
bool PrintPrintingProgress(IPrintingStatus& status);
// The document's printing status into `status`, its progress printed; 0,
// or 1 after the failure was reported for `file`.
int BeginPrintingStatus(RDReportDocument& document, const std::string& file, ComPtr<IPrintingStatus>& status);
// The printed page count, the progress after it and the counters; 0, or 1
// after the failure was reported for `file`.
int EndPrintingStatus(IPrintingStatus& status, const std::string& file);
