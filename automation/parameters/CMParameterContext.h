#pragma once
// Where a parameter's current values live: the entry of the report's data
// context for the parameter's document, which the top-level document's
// printing supervisor prepares. The supervisor's layer installs how a
// context is prepared.
#include "platform/base/Guid.h"
#include "platform/base/HResult.h"

#include <cstdint>

class CMPrintingSupervisor;
class DSPromptingVarValue;
class DSReportParameters;
class RDReportDocument;

class CMParameterContext {
public:
    // Prepares the report's data context and hands out its parameters
    // (none when there is no context); a status.
    using Runner = uint32_t (*)(CMPrintingSupervisor& supervisor, DSReportParameters*& parameters);
    // Null takes the service away: no report has a context then.
    static void installRunner(Runner runner);

    // The entry of parameter `parameterId` of `document` in the context of
    // its top-level document, none without a context or such an entry. The
    // supervisor's failure as it comes; the runner's status as error
    // information with `iid`.
    static HRESULT findEntry(RDReportDocument& document, uint16_t parameterId, REFIID iid,
        DSPromptingVarValue*& entry);
};
