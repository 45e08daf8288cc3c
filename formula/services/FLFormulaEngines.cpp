#include "formula/services/FLFormulaEngines.h"

#include "formula/state/FLFormulaVariableState.h"
#include "formula/userfunctions/FLUserFunctionManager.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/formulas/FLFormulaInterface.h"

#include <new>

FLFormulaEngines::FLFormulaEngines(FLFormulaInterface& owner) : m_owner(owner) {}

FLFormulaEngines::~FLFormulaEngines()
{
    if (!m_ownedState)
        return;
    // Engines made after these may own the state now.
    if (m_ownedState->getOwner() == this)
        m_ownedState->setOwner(nullptr);
    m_ownedState->release();
}

uint32_t FLFormulaEngines::init(uint32_t argument)
{
    m_variables.reset(new (std::nothrow) FLFormulaVariableManager(&m_owner));
    m_userFunctions.reset(new (std::nothrow) FLUserFunctionManager);
    if (!m_variables || !m_userFunctions)
        return ReportError(Status::MemoryFull);
    // The module is loaded on the manager's first call that needs it, so
    // that a report whose formulas name no library function maps neither
    // it nor its libraries. A module that cannot serve is passed over then:
    // the manager keeps the status for those who ask.
    m_userFunctions->initializeOnFirstUse(argument);
    m_ownedState = FLFormulaVariableState::from(m_owner.getFormulaState());
    if (m_ownedState) {
        m_ownedState->addRef();
        m_ownedState->setOwner(this);
    }
    return 0;
}

uint32_t FLFormulaEngines::storeVariables(CSRecordArchive& archive)
{
    return m_variables->store(archive);
}

uint32_t FLFormulaEngines::setUsedFunctions(const UFUsedFunctionsInUFLArray& list)
{
    return m_userFunctions->setUsedFunctions(list);
}

uint32_t FLFormulaEngines::collectUsedFunctions(UFUsedFunctionsInUFLArray& list, bool& usesFunctions) const
{
    return m_userFunctions->collectUsedFunctions(list, usesFunctions);
}

void FLFormulaEngines::usingFunction(uint16_t index)
{
    m_userFunctions->usingFunction(index);
}

void FLFormulaEngines::notUsingFunction(uint16_t index)
{
    m_userFunctions->notUsingFunction(index);
}

void FLFormulaEngines::countFormulaUsingFunctions(bool more)
{
    if (more)
        m_userFunctions->incrementUseCount();
    else
        m_userFunctions->decrementUseCount();
}

uint32_t FLFormulaEngines::loadVariables(CSRecordArchive& archive)
{
    // An interface without engines stores no variable records: a report
    // saved before anything made them has none to read.
    bool stored = false;
    if (uint32_t status = archive.peekRecordTag(FLFormulaVariableManager::HeadTag, stored))
        return status;
    return stored ? m_variables->load(archive) : 0;
}

uint32_t FLFormulaEngines::loadLegacyVariables(CSArchive& archive)
{
    CObject* object = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(FLFormulaVariableManager), object))
        return status;
    if (!object)
        return 0;
    std::unique_ptr<FLFormulaVariableManager> stored(static_cast<FLFormulaVariableManager*>(object));
    return m_variables->takeVariablesOf(*stored);
}

FLFormulaState* FLFormulaEngines::getParentFormulaState()
{
    return m_owner.getParentFormulaState();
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
