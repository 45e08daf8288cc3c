// GroupName, which names the report's group-name field of a group, and the
// alert functions, which become nodes holding the alert they name.
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/calls/CallErrors.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/sections/RDAreaPair.h"

#include <string>

// Turns the arguments into a group level, gets the group-name field for that level from the
// environment, and makes the call a reference to that field.
bool FLCallChecker::checkGroupName()
{
    // The second argument is the optional grouping condition. Since the first is required, the
    // lookup below always has a condition field to start from.
    if (!countArguments(1, 2))
        return false;
    const RDAreaPair* level = nullptr;
    if (!groupLevel(0, true, level))
        return false;
    // The grand total has no group name.
    if (!level || level->getLevel() < 1)
        return m_compiler.raise(CallError::NoMatchingGroup, m_arguments[0].node());
    RDFieldDefinition* field = nullptr;
    // Levels count from 1 and the index from 0, so level 1 gives index 0. The test above matters
    // here: level 0 would wrap to 65535 in the unsigned type.
    const auto index = static_cast<uint16_t>(level->getLevel() - 1);
    const uint32_t status = m_compiler.getEnvironment()->createGroupNameField(0, index, field);
    // A zero status without a field is a failure too. The message then gets an empty text, while a
    // status of 5 would be passed as "5".
    if (status != 0 || !field) {
        const CString text = status != 0 ? CString::FromUtf8(std::to_string(status)) : CString();
        return m_compiler.raise(CallError::GroupNameNotCreated, m_call, text);
    }
    return becomeFieldReference(field);
}

bool FLCallChecker::checkAlertCall(uint32_t id)
{
    if (!countArguments(1, 1))
        return false;
    const FLParseTreeNode* name = m_arguments[0].node();
    // The alert is looked up while compiling, so its name has to be a literal.
    if (name->getKind() != NK_StringConst)
        return m_compiler.raise(CompilerError::StringRequired, name);
    FLFormulaInterface* environment = m_compiler.getEnvironment();
    RDReportAlert* alert = environment ? environment->findAlert(name->getText()) : nullptr;
    if (!alert)
        return m_compiler.raise(CallError::AlertNotFound, name);
    FLNodePtr reference;
    if (FLParseTreeNode::makeAlertRef(alert, name->getStart(), name->getEnd(), reference) != 0)
        return m_compiler.raise(Status::MemoryFull, nullptr);
    // The reference already carries the start and end of the name, so errors about it still point
    // at the same text. Do not read the name node after it is replaced here.
    m_arguments[0].slot.put(std::move(reference));
    // Ids 341 and 342 give booleans, and 343 gives the message as a string. Another id would
    // become a message node typed as Boolean, so this mapping and the type below must be kept in
    // step.
    const uint32_t kind = id == 341 ? NK_IsAlertEnabled : id == 342 ? NK_IsAlertTriggered : NK_AlertMessage;
    becomeKind(kind, id == 343 ? FLType::String : FLType::Boolean);
    const uint32_t formulaKind = m_compiler.m_request.kind;
    const bool readsAnyTime = formulaKind == RDFieldDefinitionInterface::RecordSelection
        || formulaKind == RDFieldDefinitionInterface::ViewTimeSelection;
    // In the two selection formulas the first condition ends the test, so needPrinting is not even
    // called. In other formulas a refusal is an error at the call.
    if (!readsAnyTime && !m_compiler.needPrinting())
        return m_compiler.raise(CompilerError::FunctionEvaluatedLater, m_call);
    return true;
}
