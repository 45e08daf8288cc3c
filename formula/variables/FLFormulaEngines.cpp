/*
 * Makes the variable manager for one formula interface and passes the storing and loading of
 * variables on to it. init must have succeeded before a store or load, since those calls use the
 * manager without testing it; CreateFormulaEngines keeps that rule by returning engines only after
 * init gives 0. A legacy load reads a temporary manager and moves its variables across.
 */
#include "formula/variables/FLFormulaEngines.h"

#include "formula/variables/FLFormulaVariableManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"

#include <new>

FLFormulaEngines::FLFormulaEngines(FLFormulaInterface& owner) : m_owner(owner) {}

FLFormulaEngines::~FLFormulaEngines() = default;

uint32_t FLFormulaEngines::init(uint32_t)
{
    m_variables.reset(new (std::nothrow) FLFormulaVariableManager(&m_owner));
    return m_variables ? 0 : ReportError(Status::MemoryFull);
}

FLUserFunctionManager* FLFormulaEngines::getUserFunctionManager() const
{
    return nullptr;
}

uint32_t FLFormulaEngines::storeVariables(CSRecordArchive& archive)
{
    return m_variables->store(archive);
}

uint32_t FLFormulaEngines::loadVariables(CSRecordArchive& archive)
{
    return m_variables->load(archive);
}

uint32_t FLFormulaEngines::loadLegacyVariables(CSArchive& archive)
{
    CObject* object = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(FLFormulaVariableManager), object))
        return status;
    // A null object counts as an archive without variables, not as a failure.
    if (!object)
        return 0;
    // Owned here, so it goes on return with whatever variables takeVariablesOf could not move.
    std::unique_ptr<FLFormulaVariableManager> stored(static_cast<FLFormulaVariableManager*>(object));
    return m_variables->takeVariablesOf(*stored);
}

std::unique_ptr<FormulaEngines> CreateFormulaEngines(FLFormulaInterface& owner, uint32_t argument, uint32_t& status)
{
    std::unique_ptr<FLFormulaEngines> engines(new (std::nothrow) FLFormulaEngines(owner));
    if (!engines) {
        status = ReportError(Status::MemoryFull);
        return nullptr;
    }
    status = engines->init(argument);
    if (status)
        return nullptr;
    return engines;
}
