#pragma once
// Opening a 4.x report: the file by path (a compound file with its
// "CONTENTS" stream, or a plain file), or the document's open root
// storage, and the conversion around the converter.
#include "platform/base/WinTypes.h"

#include <cstdint>

class RDReportDocument;
class TLVDescriptor;
struct IStorage;

// Opens `path` read-only and converts it; a plain file whose first item is
// no 4.x header gives 14563.
[[nodiscard]] uint32_t load4xReportFile(RDReportDocument& document, LPCWSTR path, bool discardSavedData);
// Converts from the "CONTENTS" stream of `rootStorage`.
[[nodiscard]] uint32_t load4xReportStorage(RDReportDocument& document, IStorage* rootStorage, bool discardSavedData);
// Checks the first item (29833 when it is no 4.x header), gives the
// document a new definition, runs the converter and finishes the document,
// which is left unmodified.
[[nodiscard]] uint32_t convert4xReport(RDReportDocument& document, TLVDescriptor& items, IStorage* storage,
    uint32_t fileLength, bool discardSavedData);
