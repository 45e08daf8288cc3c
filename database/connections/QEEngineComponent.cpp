#include "database/connections/QEEngineComponent.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/ShutdownSteps.h"

namespace {

// Used only on the library's apartment thread.
ComPtr<IQEEngine>& keptEngine()
{
    static ComPtr<IQEEngine> engine;
    return engine;
}

// The engine's tear-down empties the open-connection registry (without
// logging anything off: the engine goes with the process) and lets go of
// the component.
void clearDatabaseGlobals()
{
    DBConnectionRegistry::instance().clear();
    keptEngine().reset();
}

const bool databaseGlobalsStepRegistered =
    (registerShutdownStep(ShutdownStep::ClearDatabaseGlobals, &clearDatabaseGlobals), true);

} // namespace

uint32_t GetEngineComponent(ComPtr<IQEEngine>& engine)
{
    ComPtr<IQEEngine>& kept = keptEngine();
    if (!kept) {
        const HRESULT result =
            CreateQueryEngineObject(CLSID_QEEngine, IID_IQEEngine, reinterpret_cast<void**>(kept.out()));
        if (FAILED(result) || !kept) {
            kept.reset();
            return ReportError(Status::FailedToCreateQueryEngine, ReportQEFailure(FAILED(result) ? result : E_FAIL));
        }
    }
    engine = kept;
    return Status::Ok;
}

void ReleaseEngineComponent()
{
    keptEngine().reset();
}
