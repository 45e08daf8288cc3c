#pragma once
// The printers the spooler offers: the CUPS destinations when the server
// answers, else the built-in printer. The list is read again when it is more
// than half a minute old or when what it depends on changed (the CUPS switch
// LUMORA_CUPS, CUPS_SERVER, the user's locale); models already handed out
// stay valid.
#include "platform/spooler/PrinterModel.h"

#include <memory>
#include <string_view>
#include <vector>

using PrinterModelRef = std::shared_ptr<const PrinterModel>;

// Every printer; the default printer is among them (exactly one has isDefault).
std::vector<PrinterModelRef> ListPrinters();
// The printer of that name; the default printer for an empty name; null when
// there is none of that name.
PrinterModelRef FindPrinter(std::u16string_view name);
PrinterModelRef DefaultPrinter();

// False when the environment sets LUMORA_CUPS to "off", "0", "no" or "false".
bool CupsEnabled();
