#pragma once
// The query engine's diagnostic XML files: the session after a save, the
// query description before a rowset opens and the rowset once it is open,
// each written when its switch is on (QEDebugSwitches.h) into the user's
// private folder for kept files. A dump never fails what it describes: a
// failure is told in the diagnostic log, and so is where a dump went.
#include "platform/mfc/core/CString.h"

struct IQEEngine;
struct IQEQuery;
struct IQERowset;

// The path of `fileName` in the private folder; false with the reason in
// `problem` when the folder cannot be had.
bool DiagnosticDumpPath(const char* fileName, CString& path, CString& problem);
// Tells the diagnostic log under `event` that the dump went to `path`, or,
// for an empty path, why it failed (the current error, which is cleared).
void LogDiagnosticDump(const char16_t* event, const CString& path);

// "qequeryinfo.xml": the query's description through an engine session
// writer.
void DumpQueryInfoToXml(IQEEngine* engine, IQEQuery* query);
// "qerowset.xml": the rowset's records, after which it is rewound.
void DumpRowsetToXml(IQERowset* rowset);
