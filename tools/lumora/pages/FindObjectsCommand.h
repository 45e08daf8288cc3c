#pragma once
// lumora find REPORT TEXT --objects: the report objects whose text holds
// TEXT, read from the report's design without formatting it.
#include "platform/mfc/core/CString.h"

#include <string>

// Prints one line per object holding `text` in reading order (its section,
// its name and its position in twips), then how many there are.
int FindReportObjects(const std::string& file, const CString& text);
