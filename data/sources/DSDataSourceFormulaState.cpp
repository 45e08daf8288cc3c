// The formula state a data source keeps with its saved data: the values
// of the formulas' shared and global variables, as the formula language
// writes its states (records 55, 57, 58, 56), after the saved records.
#include "data/sources/DSDataSource.h"

#include "data/sources/DSEngineDataSourceManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "formula/state/FLFormulaVariableState.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"

#include <new>

FLFormulaVariableState* DSDataSource::getWorkingFormulaState()
{
    if (!m_workingFormulaState) {
        m_workingFormulaState = new (std::nothrow) FLFormulaVariableState(FLStateKind::DataSource);
        if (m_workingFormulaState)
            m_workingFormulaState->addRef();
    }
    return m_workingFormulaState;
}

void DSDataSource::releaseFormulaState()
{
    if (m_workingFormulaState)
        m_workingFormulaState->release();
    m_workingFormulaState = nullptr;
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
    if (m_formulasValid == 0 || m_savedBody.savedFormulaStateFollows == 0)
        return Status::Ok;
    FLFormulaVariableManager* variables = savedDataVariables();
    FLFormulaVariableState* working = getWorkingFormulaState();
    if (!variables || !working)
        return ReportError(Status::MemoryFull);
    FLFormulaVariableState* loaded = nullptr;
    bool valuesDropped = false;
    if (const uint32_t status = FLFormulaVariableState::load(archive, *variables, loaded, valuesDropped))
        return status;
    loaded->addRef();
    const uint32_t status = working->copyFrom(loaded);
    loaded->release();
    // Values an older writer could not tell apart are made again.
    if (valuesDropped)
        requestFormulaRefresh();
    return status;
}
