// The common steps of every call: the function name, the custom-function
// restriction, the checking of the arguments, their counting and the
// letter checks, then the dispatch to the family rule.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/calls/CallErrors.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

// The argument slots of a call and the node each one's excess error lies
// at: the cell that begins with it, or the argument alone at the end.
struct ArgumentCells {
    std::vector<NodeSlot> slots;
    std::vector<FLParseTreeNode*> cells;
};

ArgumentCells argumentCells(FLParseTreeNode& call)
{
    ArgumentCells found;
    FLParseTreeNode* cell = call.getSecond();
    if (!cell)
        return found;
    if (cell->getKind() != NK_List) {
        found.slots.push_back(NodeSlot::second(call));
        found.cells.push_back(cell);
        return found;
    }
    while (true) {
        found.slots.push_back(NodeSlot::first(*cell));
        found.cells.push_back(cell);
        FLParseTreeNode* rest = cell->getSecond();
        if (rest && rest->getKind() == NK_List) {
            cell = rest;
            continue;
        }
        if (rest) {
            found.slots.push_back(NodeSlot::second(*cell));
            found.cells.push_back(rest);
        }
        break;
    }
    return found;
}

bool isBlobFieldNode(const FLParseTreeNode* node)
{
    return node && node->getKind() == NK_Field && node->getField() && node->getField()->isBlobField();
}

} // namespace

FLCallChecker::FLCallChecker(FLTypeChecker& checker, NodeSlot call)
    : m_checker(checker), m_compiler(checker.m_compiler), m_slot(call), m_call(call.get())
{
}

bool FLCallChecker::checkName(uint32_t& id)
{
    FLParseTreeNode* name = m_call->getFirst();
    if (!name || !m_checker.checkNode(NodeSlot::first(*m_call)))
        return name ? false : m_compiler.raise(CompilerError::BadParseTree, m_call);
    name = m_call->getFirst();
    if (name->getKind() != NK_FunctionName || name->getValueType() != FLType::Unassigned)
        return m_compiler.raise(CompilerError::BadParseTree, name);
    id = name->getFunctionId();
    return true;
}

bool FLCallChecker::checkFieldProducing()
{
    uint32_t id = 0;
    if (!checkName(id))
        return false;
    const bool special = id == 145 || id == 146 || (id >= 324 && id <= 340 && id != 334) || id == 346 || id == 347;
    if (special)
        return checkArguments(id) && checkSpecialField(id);
    if ((id >= 92 && id <= 116) || id == 334)
        return checkArguments(id) && dispatch(id);
    return m_compiler.raise(CompilerError::BadParseTree, m_call->getFirst());
}

bool FLCallChecker::check()
{
    uint32_t id = 0;
    if (!checkName(id))
        return false;
    const FLParseTreeNode* name = m_call->getFirst();
    if (m_compiler.m_request.customFunction && !MayCallInCustomFunction(id))
        return m_compiler.raise(CallError::NotInCustomFunction, name);
    return checkArguments(id) && dispatch(id);
}

bool FLCallChecker::checkArguments(uint32_t id)
{
    ArgumentCells found = argumentCells(*m_call);
    const bool recordTest = id >= 6 && id <= 8;
    const bool skipBlob = recordTest && found.slots.size() == 1 && isBlobFieldNode(found.slots[0].get());
    const bool takeValues = id <= 2 || id > 8;
    // A lone blob field of a null test stays unchecked, so that the rule
    // can accept it.
    for (size_t i = 0; i < found.slots.size() && !skipBlob; ++i) {
        // Arguments are checked one by one, not as a nested list, so a
        // long argument list costs no stack.
        if (!m_checker.checkNode(found.slots[i]))
            return false;
        if (takeValues && !m_checker.valueOf(found.slots[i]))
            return false;
    }
    for (size_t i = 0; i < found.slots.size(); ++i)
        m_arguments.push_back({found.slots[i], found.cells[i]});
    return true;
}

bool FLCallChecker::tooMany(size_t index)
{
    return m_compiler.raise(CallError::TooManyArguments, m_arguments[index].cell);
}

bool FLCallChecker::notEnough()
{
    return m_compiler.raise(CompilerError::NotEnoughArguments, m_call);
}

bool FLCallChecker::countArguments(size_t required, size_t most)
{
    if (m_arguments.size() > most)
        return tooMany(most);
    if (m_arguments.size() < required)
        return notEnough();
    return true;
}

bool FLCallChecker::result(FLValueType type)
{
    m_call->setValueType(type);
    return true;
}

bool FLCallChecker::checkLetter(Letter letter, const Argument& argument)
{
    using Operand = FLTypeChecker::Operand;
    const FLParseTreeNode* node = argument.node();
    const FLValueType type = node->getValueType();
    switch (letter) {
    case Letter::Number:
        return m_checker.require(Operand::Number, node);
    case Letter::Currency:
        return type == FLType::Currency
            || m_compiler.raise(FLTypeChecker::requiredTypeError(FLType::Currency, type), node);
    case Letter::NumberOrCurrency:
        return m_checker.require(Operand::NumberOrCurrency, node);
    case Letter::Boolean:
        return m_checker.require(Operand::Boolean, node);
    case Letter::DateOrDateTime:
        return m_checker.require(Operand::DateOrDateTime, node);
    case Letter::TimeOrDateTime:
        return m_checker.require(Operand::TimeOrDateTime, node);
    case Letter::String:
        return m_checker.require(Operand::String, node);
    case Letter::AnyScalar:
        return m_checker.require(Operand::AnyScalar, node);
    case Letter::NumberOrCurrencyArray:
        return type == FLType::NumberArray || type == FLType::CurrencyArray
            || m_compiler.raise(CallError::NumberOrCurrencyArrayRequired, node);
    case Letter::DateArray:
        return type == FLType::DateArray || type == FLType::DateTimeArray
            || m_compiler.raise(CompilerError::DateTimeArrayRequired, node);
    case Letter::NumberArray:
        return type == FLType::NumberArray || m_compiler.raise(CompilerError::NumberArrayRequired, node);
    case Letter::StringArray:
        return type == FLType::StringArray || m_compiler.raise(CompilerError::StringArrayRequired, node);
    }
    return m_compiler.raise(CompilerError::BadParseTree, node);
}

bool FLCallChecker::dispatch(uint32_t id)
{
    if (id <= 2)
        return checkEvaluationTime(id);
    if (id == 3)
        return checkEvaluateAfter();
    if (id == 4 || id == 5)
        return checkPreviousOrNext(id);
    if (id >= 6 && id <= 8)
        return checkNullTest(id);
    if (id >= 9 && id <= 12)
        return checkPrintState(id);
    if (id >= 92 && id <= 116)
        return checkSummary(id);
    if ((id >= 324 && id <= 340 && id != 334) || id == 346 || id == 347)
        return checkSpecialField(id);
    switch (id) {
    case 13: return checkRemainder();
    case 44: return checkFVSchedule();
    case 76: return checkVDB();
    case 82: return checkChoose();
    case 83: return checkIIf();
    case 84: return checkSwitch();
    case 85: return checkMakeArray();
    case 88: case 89: case 90: case 91: return checkBoundTest(id);
    case 117: case 118: return checkDateConversion(id);
    case 119: return checkDateTimeConversion();
    case 120: case 121: case 122: return checkDateTest();
    case 159: case 160: return checkToNumber(id);
    case 161: return checkToText();
    case 166: return checkInStr();
    case 176: return checkUBound();
    case 185: return checkIsBusinessDay();
    case 230: return checkColor();
    case 321: return checkDefaultAttribute();
    case 322: return checkCurrentFieldValue();
    case 323: return checkGridRowColumnValue();
    case 334: return checkGroupName();
    case 341: case 342: case 343: return checkAlertCall(id);
    case FLUserLibraryFunctionId: return checkUserLibraryCall();
    case FLCustomFunctionId: return checkCustomFunctionCall();
    default: break;
    }
    double value = 0;
    if (FindNamedConstantValue(id, value))
        return checkNamedConstant(id);
    bool found = false;
    const bool checked = checkBySignature(id, found);
    if (found)
        return checked;
    return m_compiler.raise(CompilerError::BadParseTree, m_call);
}

bool FLTypeChecker::checkFunctionCall(NodeSlot slot)
{
    return FLCallChecker(*this, slot).check();
}

bool FLTypeChecker::checkFieldProducingCall(NodeSlot slot)
{
    return FLCallChecker(*this, slot).checkFieldProducing();
}
