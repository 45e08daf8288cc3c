#pragma once
// The designer's parameter prompt: the "Enter Parameter Values" dialog run
// for the data engine (IDSParameterPromptDialog) and for the database
// layer's table and connection parameters (IDBParameterPromptHost).
#include "data/parameters/DSPromptingVarValue.h"

#include <cstdint>
#include <vector>

class CWnd;
class DSReportParameters;
class RDReportDocument;

// Runs the dialog on the caller's records (Cancel leaves them as they are):
// each record first takes the values `sets` hold for its parameter, when
// given; after OK the working copies go back into the records not marked as
// given by the host, in order. 1 after OK, 0 after Cancel; 0 with 14594 in
// the error chain, showing nothing, when the working copies cannot be made.
// The main-report flag changes nothing in the dialog.
int32_t PromptForParameterValues(CWnd* parent, RDReportDocument* document,
    const std::vector<DSPromptingVarValue*>& parameters, int16_t isMainReport, const DSReportParameters* sets);

// Installs the dialog as the parameter prompt of the data engine and of the
// database layer. Calling it again changes nothing.
void InstallParameterPromptDialog();
