// The formula state a data source keeps with its saved data: the values
// of the formulas' shared and global variables, as the formula language
// writes its states (records 55, 57, 58, 56), after the saved records, or
// as older versions kept them in the object archive.
#include "data/sources/DSDataSource.h"

#include "data/sources/DSEngineDataSourceManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "formula/state/FLFormulaVariableState.h"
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
    setParentFormulaState(nullptr);
}

FLFormulaVariableManager* DSDataSource::savedDataVariables() const
{
    auto* document = dynamic_cast<RDReportDocument*>(savedDataDocument());
    RDReportFormulaInterface* formulas = document ? document->getFormulaInterface() : nullptr;
    return formulas ? formulas->getVariableManager() : nullptr;
}

uint32_t DSDataSource::storeFormulaState(CSRecordArchive& archive)
{
    if (m_savedBody.savedFormulaStateFollows == 0)
        return Status::Ok;
    FLFormulaVariableManager* variables = savedDataVariables();
    if (!variables || !m_workingFormulaState)
        return ReportError(Status::MemoryFull);
    return m_workingFormulaState->storeRecords(archive, *variables);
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
    FLFormulaVariableState* working = getWorkingFormulaState();
    loaded->addRef();
    const uint32_t status = working ? working->copyFrom(loaded) : ReportError(Status::MemoryFull);
    loaded->release();
    return status;
}
