#pragma once
// The other direction of the job tables: a job the user composed in the
// export dialog (library names as recorded, indexes, blocks the libraries
// made) read back into the export option record. Each library is known by
// its older "XRF"/"XRD" and its "XPF"/"XPD" name, compared without case
// and without folder or extension; our own libraries that serve formats
// under names of their own are known too ("xpfcsv" gives the
// character-separated values, "xpfxlsx" the data-only workbook). Blocks are
// read within their size: a field beyond it reads as 0, a text handle the
// job does not hold as empty.
#include "automation/export/CMExportJobOptions.h"

struct CMExportOptionRecord;

// The name a library is recorded under: the file's base name without
// folder and extension, in lower case, a leading "lmxf_" becoming "xpf"
// ("LMXF_PDF.so" is "xpfpdf"); at most 259 units.
CString ExportLibraryRecordName(const CString& libraryPath);

// FormatDllName, FormatType and the format's fields from the job's format
// part; an unknown library or index leaves FormatType 0 (the fields every
// index of the library takes are still taken).
void FillRecordFromPromptedFormat(const CMExportJobOptions& job, CMExportOptionRecord& record);
// DestinationDllName, DestinationType and the destination's fields.
void FillRecordFromPromptedDestination(const CMExportJobOptions& job, CMExportOptionRecord& record);
