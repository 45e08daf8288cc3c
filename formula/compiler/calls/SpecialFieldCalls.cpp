// The special values: calls that name a special field of the report,
// which the report makes on demand and the call becomes a reference to.
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/compiler/calls/CallErrors.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaInterface.h"

#include <string>

namespace {

struct SpecialValue {
    uint16_t id;
    uint16_t kind;
};

// The function ids of the special values and their special-field kinds;
// the field finder reads CurrentTime and CurrentDate as the print time and
// date.
constexpr SpecialValue SpecialValues[] = {
    {145, 1}, {146, 0},
    {324, 2}, {325, 3}, {326, 4}, {327, 5}, {328, 7}, {329, 9}, {330, 6}, {331, 8}, {332, 10},
    {333, 11}, {335, 12}, {336, 13}, {337, 14}, {338, 15}, {339, 16}, {340, 17}, {346, 19}, {347, 20},
};

} // namespace

bool FLCallChecker::becomeFieldReference(RDFieldDefinition* field)
{
    FLNodePtr reference;
    if (FLParseTreeNode::makeField(field, m_call->getStart(), m_call->getEnd(), reference) != 0)
        return m_compiler.raise(Status::MemoryFull, nullptr);
    FLParseTreeNode& node = *reference;
    m_slot.put(std::move(reference));
    m_call = nullptr;
    return m_checker.checkField(node);
}

bool FLCallChecker::checkSpecialField(uint32_t id)
{
    if (!countArguments(0, 0))
        return false;
    uint32_t kind = 0;
    bool known = false;
    for (const SpecialValue& value : SpecialValues) {
        if (value.id == id) {
            kind = value.kind;
            known = true;
        }
    }
    FLFormulaInterface* environment = m_compiler.getEnvironment();
    if (!known || !environment)
        return m_compiler.raise(CallError::SpecialFieldNotCreated, m_call);
    RDFieldDefinition* field = nullptr;
    const uint32_t status = environment->createSpecialField(kind, field);
    if (status != 0 || !field) {
        const CString text = status != 0 ? CString::FromUtf8(std::to_string(status)) : CString();
        return m_compiler.raise(CallError::SpecialFieldNotCreated, m_call, text);
    }
    return becomeFieldReference(field);
}
