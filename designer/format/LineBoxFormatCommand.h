#pragma once
// The command the Line and Box pages make when the sheet ends with OK:
// the pages' values applied to copies of the formats as loaded, one
// RDFormatDrawingObjectCommand for one object or one
// RDFormatMultipleDrawingObjectCommand for several, or none when the
// formats and flags come out as they were. A rounded box always closes its
// border on page breaks; a line passes its close-border word as "keep".
#include <memory>
#include <vector>

class LineBoxFormatValues;
class RDAdornmentType;
class RDReportCommand;
class RDReportDocument;
class RDReportObject;
class RDReportObjectFormat;
class RoundBoxValues;

// `format` and `border` are the formats the values were loaded from (the
// object's own for one object, the shared ones for several); `rounding` is
// the box sheet's rounding page, none for lines.
std::unique_ptr<RDReportCommand> MakeLineBoxCommand(RDReportDocument* document,
    const std::vector<RDReportObject*>& objects, const RDReportObjectFormat& format, const RDAdornmentType& border,
    const LineBoxFormatValues& values, const RoundBoxValues* rounding);
