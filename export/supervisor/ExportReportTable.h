#pragma once
// The report as a record library is told it when its format instance
// starts: the report record and everything it reaches in one table, and
// for the records that describe sections, areas and report objects the
// model object behind their handle, by which the job's services find what
// a library hands back.
#include "engines/exportlibs/ExportRecordBytes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class CSObject;
class CString;
class RDReportDocument;
struct ExportRecordContext;

// Hashed: the services look a handle up for every value of every record.
using ExportRecordSubjects = std::unordered_map<uint32_t, const CSObject*>;

struct ExportReportTable {
    exportlibs::TableBuilder table;
    uint32_t reportRecord = 0;
    ExportRecordSubjects subjects;
};

// The main report's record under `name`, published: 0, or the record
// builder's status (5 without a definition, 2 when memory runs out).
[[nodiscard]] uint32_t PublishExportReportTable(ExportReportTable& out, const RDReportDocument* document,
    const CString& name, ExportRecordContext& context);
