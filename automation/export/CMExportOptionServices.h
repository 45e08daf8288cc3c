#pragma once
// What the export options object needs of a report document's printing
// supervisor, which sits above it: the document's export option record and
// the export dialog that fills it. The supervisor's layer installs both;
// until it does, there is no record (E_OUTOFMEMORY) and no dialog
// (E_NOTIMPL).
#include "platform/base/Guid.h"
#include "platform/base/WinTypes.h"

struct CMExportOptionRecord;
class RDReportDocument;

class CMExportOptionServices {
public:
    // The document's record, made on first use; E_OUTOFMEMORY when it
    // cannot be had.
    using RecordFinder = HRESULT (*)(RDReportDocument& document, CMExportOptionRecord*& record);
    // Shows the export dialog and, when the user completes it, fills the
    // record from the choices; its failure (a cancel included) leaves the
    // record as it was. `iid` names the caller for error information.
    using Prompter = HRESULT (*)(RDReportDocument& document, REFIID iid);

    // Null takes the service away.
    static void installRecordFinder(RecordFinder finder);
    static void installPrompter(Prompter prompter);
    static HRESULT findRecord(RDReportDocument& document, CMExportOptionRecord*& record);
    static HRESULT prompt(RDReportDocument& document, REFIID iid);
};
