#pragma once
// The object and border format of a field object as `lumora info` lists
// them: only what differs from a new format's values, in the names the
// designer's new object options store.
class RDReportObject;

// Prints, for a field object, at most two indented lines: "format: ..." and "border: ...".
void PrintObjectFormatLines(const RDReportObject& object);
