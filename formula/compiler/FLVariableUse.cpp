/*
 * Ties a use count and a listener registration together for the lifetime of one object.
 * Construction takes both, destruction gives both back, and a destruction notice from the variable
 * cancels the link so that nothing is given back to it. A null variable pointer marks a dead link
 * throughout.
 */
#include "formula/compiler/FLVariableUse.h"

#include "formula/variables/FLFormulaVariable.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

// Name and scope are copied, so they can still be asked for after the variable is gone.
FLVariableUse::FLVariableUse(FLFormulaVariable* variable)
    : m_variable(variable), m_name(variable->getName()), m_scope(variable->getScope())
{
    m_variable->addUse();
    if (!m_variable->addDependent(this)) {
        // Unheard, the variable could go unnoticed: keep no use of it.
        m_variable->releaseUse();
        m_variable = nullptr;
    }
}

FLVariableUse::~FLVariableUse()
{
    // The link is cut and the listener removed before the use is released, so no notice can reach
    // this object while it is being destroyed.
    if (FLFormulaVariable* variable = m_variable) {
        m_variable = nullptr;
        variable->removeDependent(this);
        variable->releaseUse();
    }
}

CString FLVariableUse::getName() const
{
    return m_name;
}

uint32_t FLVariableUse::getScope() const
{
    return m_scope;
}

const CSObject* FLVariableUse::getVariable() const
{
    return m_variable;
}

void FLVariableUse::countFormulaAt(int32_t evaluationTime, bool up) const
{
    if (!m_variable)
        return;
    // Other evaluation times are counted nowhere.
    switch (evaluationTime) {
    case 0:
        m_variable->adjustUseCountBeforeReading(up);
        break;
    case 1:
        m_variable->adjustUseCountWhileReading(up);
        break;
    case 2:
        m_variable->adjustUseCountWhilePrinting(up);
        break;
    default:
        break;
    }
}

void FLVariableUse::update(CSObject* sender, int32_t hint, void*)
{
    if (sender == m_variable && hint == FLFormulaVariable::DestroyedHint)
        m_variable = nullptr;
}

uint32_t MakeVariableUses(const std::vector<FLFormulaVariable*>& variables, FLVariableUses& uses)
{
    uses.clear();
    // The nothrow new covers only the use itself; the shared_ptr's control block and the vector's
    // growth can still throw.
    try {
        for (FLFormulaVariable* variable : variables) {
            if (!variable)
                continue;
            std::shared_ptr<const FLVariableUse> use(new (std::nothrow) FLVariableUse(variable));
            // A use without a variable is one whose constructor could not register it. Clearing
            // the list destroys the uses made so far, which gives their counts back.
            if (!use || !use->getVariable()) {
                uses.clear();
                return Status::MemoryFull;
            }
            uses.push_back(std::move(use));
        }
    } catch (const std::bad_alloc&) {
        uses.clear();
        return Status::MemoryFull;
    }
    return Status::Ok;
}
