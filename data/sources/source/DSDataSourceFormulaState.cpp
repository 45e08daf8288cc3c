// The formula state a data source keeps with its saved data: the values
// of the formulas' shared and global variables, as the formula language
// writes its states (records 55, 57, 58, 56), after the saved records, or
// as older versions kept them in the object archive. What is saved is the
// snapshot the first pass left, not the working state, which printing
// moves on.
#include "data/sources/source/DSDataSource.h"

#include "data/records/DSDataContext.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/userfunctions/FLUserFunctionManager.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FLFormulaState.h"
#include "report/formulas/RDReportFormulaInterface.h"

#include <new>

FLFormulaVariableState* DSDataSource::getWorkingFormulaState()
{
    if (!m_workingFormulaState) {
        m_workingFormulaState = new (std::nothrow) FLFormulaVariableState(FLStateKind::DataSource);
        if (m_workingFormulaState) {
            m_workingFormulaState->addRef();
            m_workingFormulaState->setOwner(this);
        }
    }
    return m_workingFormulaState;
}

FLFormulaState* DSDataSource::getFormulaState()
{
    return getWorkingFormulaState();
}

void DSDataSource::setParentFormulaState(FLFormulaState* state)
{
    FLFormulaState::assign(m_parentFormulaState, state);
}

void DSDataSource::releaseFormulaState()
{
    // The reading may hold the working state longer than this data source.
    if (m_workingFormulaState) {
        m_workingFormulaState->setOwner(nullptr);
        m_workingFormulaState->release();
    }
    m_workingFormulaState = nullptr;
    releaseFormulaStateSnapshot();
    setParentFormulaState(nullptr);
}

void DSDataSource::releaseFormulaStateSnapshot()
{
    if (m_formulaStateSnapshot) {
        m_formulaStateSnapshot->setOwner(nullptr);
        m_formulaStateSnapshot->release();
    }
    m_formulaStateSnapshot = nullptr;
}

uint32_t DSDataSource::takeFormulaStateSnapshot()
{
    FLFormulaVariableState* working = getWorkingFormulaState();
    FLFormulaVariableState* made
        = working ? FLFormulaVariableState::create(*working, FLStateKind::Reading, nullptr) : nullptr;
    if (!made)
        return ReportError(Status::MemoryFull);
    made->addRef();
    releaseFormulaStateSnapshot();
    m_formulaStateSnapshot = made;
    return getUserFunctionStates(*m_context, made);
}

FLFormulaState* DSDataSource::getFormulaStateSnapshot() const
{
    return m_formulaStateSnapshot;
}

uint32_t DSDataSource::copyFormulaState(FLFormulaState* source)
{
    if (!source)
        return Status::Ok;
    FLFormulaVariableState* values = FLFormulaVariableState::from(source);
    if (!values)
        return ReportError(Status::NotSupported);
    FLFormulaVariableState* working = getWorkingFormulaState();
    return working ? working->copyFrom(values) : ReportError(Status::MemoryFull);
}

uint32_t DSDataSource::restoreFormulaState(DSDataContext& context, FLFormulaState* source)
{
    // Without a state or a snapshot, an empty printing state: the variables
    // used while printing start again, the others keep their values.
    FLFormulaState* empty = nullptr;
    if (!source && !m_formulaStateSnapshot) {
        empty = new (std::nothrow) FLFormulaVariableState(FLStateKind::Printing);
        if (!empty)
            return ReportError(Codes::RestoreFormulaStateFailed, ReportError(Status::MemoryFull));
        empty->addRef();
    }
    FLFormulaState* restored = source ? source : m_formulaStateSnapshot ? m_formulaStateSnapshot : empty;
    uint32_t status = copyFormulaState(restored);
    if (empty)
        empty->release();
    if (!status)
        status = restoreUserFunctionStates(context);
    return status ? ReportError(Codes::RestoreFormulaStateFailed, status) : Status::Ok;
}

uint32_t DSDataSource::getUserFunctionStates(DSDataContext& context, FLFormulaState* state)
{
    FLFormulaVariableState* into = FLFormulaVariableState::from(state);
    if (!into)
        return ReportError(Status::NotSupported);
    // Libraries keep states only for a job they were told of; without one
    // the module is not loaded to say it has none.
    const FLUserFunctionManager* libraries = userFunctionManager();
    if (!libraries || libraries->getLibraryStates().getSize() == 0)
        return Status::Ok;
    FLUFLStateList states;
    if (const uint32_t status = libraries->saveUFLStates(context.getUniqueId(), states))
        return status;
    return into->setUFLStates(states);
}

uint32_t DSDataSource::restoreUserFunctionStates(DSDataContext& context)
{
    const FLUserFunctionManager* libraries = userFunctionManager();
    if (!libraries || !m_workingFormulaState || m_workingFormulaState->getUFLStates().getSize() == 0)
        return Status::Ok;
    return libraries->restoreUFLStates(context.getUniqueId(), m_workingFormulaState->getUFLStates());
}

RDReportFormulaInterface* DSDataSource::documentFormulas() const
{
    auto* document = dynamic_cast<RDReportDocument*>(savedDataDocument());
    return document ? document->getFormulaInterface() : nullptr;
}

FLFormulaVariableManager* DSDataSource::savedDataVariables() const
{
    RDReportFormulaInterface* formulas = documentFormulas();
    return formulas ? formulas->getVariableManager() : nullptr;
}

FLUserFunctionManager* DSDataSource::userFunctionManager() const
{
    RDReportFormulaInterface* formulas = documentFormulas();
    return formulas ? formulas->getUserFunctionManager() : nullptr;
}

uint32_t DSDataSource::storeFormulaState(CSRecordArchive& archive)
{
    if (m_savedBody.savedFormulaStateFollows == 0)
        return Status::Ok;
    FLFormulaVariableManager* variables = savedDataVariables();
    if (!variables || !m_formulaStateSnapshot)
        return ReportError(Status::MemoryFull);
    return m_formulaStateSnapshot->storeRecords(archive, *variables);
}

uint32_t DSDataSource::loadFormulaState(CSRecordArchive& archive)
{
    // Read as saved, also when the formula records are to be made again.
    if (m_savedBody.formulasValid == 0 || m_savedBody.savedFormulaStateFollows == 0)
        return Status::Ok;
    FLFormulaVariableManager* variables = savedDataVariables();
    FLFormulaVariableState* working = getWorkingFormulaState();
    if (!variables || !working)
        return ReportError(Status::MemoryFull);
    FLFormulaVariableState* loaded = nullptr;
    bool valuesDropped = false;
    if (const uint32_t status = FLFormulaVariableState::load(archive, *variables, loaded, valuesDropped))
        return status;
    const uint32_t status = takeLoadedFormulaState(loaded);
    // Values an older writer could not tell apart are made again.
    if (valuesDropped)
        requestFormulaRefresh();
    return status;
}

uint32_t DSDataSource::loadOldFormulaState(CSArchive& archive)
{
    int16_t none = 0;
    if (const uint32_t status = archive.readShortSafe(none))
        return status;
    if (none != 0)
        return Status::Ok;
    FLFormulaVariableManager* variables = savedDataVariables();
    if (!variables || !getWorkingFormulaState())
        return ReportError(Status::MemoryFull);
    FLFormulaVariableState* loaded = nullptr;
    if (const uint32_t status = FLFormulaVariableState::loadLegacy(archive, *variables, loaded))
        return status;
    return takeLoadedFormulaState(loaded);
}

uint32_t DSDataSource::takeLoadedFormulaState(FLFormulaVariableState* loaded)
{
    // The saved state is the snapshot of the pass that made the saved data:
    // it is saved again as it was and the records' contexts start from it.
    loaded->addRef();
    releaseFormulaStateSnapshot();
    m_formulaStateSnapshot = loaded;
    return copyFormulaState(loaded);
}
