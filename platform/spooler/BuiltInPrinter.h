#pragma once
// The printer that is there when CUPS offers none: it writes PDF files.
#include "platform/spooler/PrinterModel.h"

inline constexpr char16_t BuiltInPrinterName[] = u"Lumora Default Printer";
inline constexpr char16_t BuiltInDriverName[] = u"Lumora PDF";
inline constexpr char16_t BuiltInPortName[] = u"FILE:";

// The built-in printer, with the user locale's paper (A4 or Letter, see
// LOCALE_IPAPERSIZE) as its default.
PrinterModel BuiltInPrinterModel();
