#pragma once
// The text a query-file connection takes for the file at `path`: a file in
// the engine's own text form (first line "#lumora-query 1" or
// "#lumora-dictionary 1") as it is (OpenQueryObject); any other file is a
// binary query file of the older query tool, read and turned into the text
// form (QueryFileTextDefinition). Statuses: those of reading the file (the
// same size limit), 14593 "Not implemented." for a binary file whose name
// does not end in ".qry" or ".tmp", 14596 "Not supported." with the reason
// for a file that cannot be read or run here, 31890 with the driver's name
// when its driver is not available.
#include "platform/mfc/core/CString.h"

#include <cstdint>

[[nodiscard]] uint32_t ReadQueryFileAsText(const CString& path, CString& text);
