#pragma once
// The one line a run of a report writes when the report has tables but
// shows no field of them: its query then asks for nothing, the data engine
// reads no record, and without a word the user would see empty pages.
#include <cstdint>

class RDReportDocument;

// Whether the report reads tables none of whose fields it uses.
bool ShowsNoFieldOfItsTables(const RDReportDocument& document);

// Writes "lumora: COMMAND: the report shows no field of its tables, so no
// records were read; place fields with lumora automation" to the standard
// error when the pass read no record for that reason.
void NoticeNoFieldPlaced(const RDReportDocument& document, uint32_t recordsRead);
