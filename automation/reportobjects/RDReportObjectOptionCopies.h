#pragma once
// Copies of a report object's border options and object format for a put to
// change and hand back as a whole: a copy of the current set, a default set
// for an object without one; none when memory runs out.
#include <memory>

class RDAdornmentType;
class RDReportObject;
class RDReportObjectFormat;

std::unique_ptr<RDAdornmentType> CopyReportObjectBorder(const RDReportObject& object);
std::unique_ptr<RDReportObjectFormat> CopyReportObjectFormat(const RDReportObject& object);
