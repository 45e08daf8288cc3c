#pragma once
// The name a cross-tab heading gives its group's value when it shows the
// group's name as text (a date grouped by month or year, say): in the
// heading's own format when its author set one, else as the system's
// defaults give it. The page's headings and the exported grids' take it
// alike.
#include <cstdint>

class CString;
class DSDataValue;
class RDGroupOptions;
class RDReportObject;

// `heading` may be null or another kind of object than a field: the
// defaults then. The result is FormatGroupValueText's.
[[nodiscard]] uint32_t FormatGridHeadingName(CString& name, DSDataValue* value, const RDGroupOptions& options,
    const RDReportObject* heading);
