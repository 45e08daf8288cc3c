#pragma once
// The CUPS side of the spooler: the server's destinations as printer models,
// and printing a file on one of them.
#include "platform/spooler/PrinterModel.h"

#include <string>
#include <vector>

// The destinations of the CUPS server (CUPS_SERVER, client.conf, or the
// local one). Empty when it does not answer within a second, or when libcups is
// missing. What a
// destination does not report (media, resolutions ...) is taken from the
// built-in printer.
std::vector<PrinterModel> LoadCupsPrinters();

// Prints the file on the CUPS destination; 0 when the job was queued, else
// ERROR_NOT_READY (no server, or no libcups) or ERROR_PRINT_CANCELLED (refused).
DWORD PrintFileWithCups(const PrinterModel& printer, const std::string& path, const std::string& title, int32_t copies);
