/*
 * Builds, links and frees the nodes of a parsed formula. The makers go through allocate, which
 * gives the node its span or reports the lack of memory, and then fill in the fields their kind
 * uses. Children change hands as FLNodePtr in the setters and takers, which measure the height
 * again, while the node itself keeps raw pointers and frees them through FreeParseTree. Report
 * objects are shared by counted holds: a pointer stored in a node goes with one addHold or
 * addReference, given up once in releaseHolds or, for a custom function, in setFunction.
 */
#include "formula/tree/FLParseTreeNode.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(FLParseTreeNode, CSObject)

bool IsConstantNodeKind(uint32_t kind)
{
    // Two closed runs of the enumeration, so a kind numbered inside either run counts as constant
    // without being named here.
    return (kind >= NK_NumberConst && kind <= NK_StringConst) || (kind >= NK_CurrencyConst && kind <= NK_StringRangeConst);
}

bool IsLeafNodeKind(uint32_t kind)
{
    return IsConstantNodeKind(kind) || kind == NK_Field || kind == NK_FunctionName || kind == NK_Identifier ||
           kind == NK_Variable || kind == NK_AlertRef;
}

bool NodeKindOwnsChildren(uint32_t kind)
{
    return !IsLeafNodeKind(kind);
}

void FreeParseTree(FLParseTreeNode* node)
{
    // Rotates each first child up until the node has none, then frees the
    // node and goes on with its second child: every node is visited once
    // and nothing is allocated, whatever the depth.
    while (node) {
        if (FLParseTreeNode* first = node->takeFirst().release()) {
            FLNodePtr rest = first->takeSecond();
            // takeFirst and takeSecond have left both places null, so these setters free nothing
            // and the call nested in them returns at once.
            node->setFirst(std::move(rest));
            first->setSecond(FLNodePtr(node));
            node = first;
            continue;
        }
        FLParseTreeNode* second = node->takeSecond().release();
        // The node has no children left here, so its destructor finds nothing to free and cannot
        // recurse.
        delete node;
        node = second;
    }
}

FLParseTreeNode::~FLParseTreeNode()
{
    freeChildren();
    releaseHolds();
}

void FLParseTreeNode::freeChildren()
{
    FreeParseTree(std::exchange(m_first, nullptr));
    FreeParseTree(std::exchange(m_second, nullptr));
    m_height = 1;
}

void FLParseTreeNode::releaseHolds()
{
    // Each pointer is cleared as it is read, so running this again, as the destructor does after
    // becomeConstant, does not release a hold twice.
    if (RDFieldDefinitionInterface* field = std::exchange(m_field, nullptr))
        field->releaseHold();
    if (RDFieldDefinitionInterface* function = std::exchange(m_customFunction, nullptr))
        function->releaseHold();
    if (RDReportAlert* alert = std::exchange(m_alert, nullptr))
        alert->releaseReference();
}

uint32_t FLParseTreeNode::allocate(uint32_t start, uint32_t end, FLNodePtr& node)
{
    node.reset(new (std::nothrow) FLParseTreeNode);
    if (!node)
        return ReportError(Status::MemoryFull);
    node->setSpan(start, end);
    return Status::Ok;
}

void FLParseTreeNode::copyLeafFields(const FLParseTreeNode& other)
{
    // The node must be fresh: holds it already had would be overwritten without release. The texts
    // come before the holds because copying them may throw; the pointers are then still null and
    // the destructor releases nothing.
    m_kind = other.m_kind;
    m_valueType = other.m_valueType;
    m_valueSize = other.m_valueSize;
    m_start = other.m_start;
    m_end = other.m_end;
    m_text = other.m_text;
    m_lowText = other.m_lowText;
    m_highText = other.m_highText;
    m_boundByte = other.m_boundByte;
    m_numbers[0] = other.m_numbers[0];
    m_numbers[1] = other.m_numbers[1];
    for (int i = 0; i < 4; ++i)
        m_words[i] = other.m_words[i];
    m_boolean = other.m_boolean;
    m_functionId = other.m_functionId;
    m_userFunctionIndex = other.m_userFunctionIndex;
    m_scope = other.m_scope;
    if ((m_field = other.m_field))
        m_field->addHold();
    if ((m_customFunction = other.m_customFunction))
        m_customFunction->addHold();
    if ((m_alert = other.m_alert))
        m_alert->addReference();
}

uint32_t FLParseTreeNode::makeCopy(const FLParseTreeNode& token, FLNodePtr& node)
{
    // The token must not belong to the tree that node holds on entry, since allocate frees that
    // tree before the fields are read.
    if (const uint32_t status = allocate(token.m_start, token.m_end, node))
        return status;
    try {
        node->copyLeafFields(token);
    } catch (const std::bad_alloc&) {
        node.reset();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t FLParseTreeNode::makeEmpty(uint32_t start, uint32_t end, FLNodePtr& node)
{
    return allocate(start, end, node);
}

uint32_t FLParseTreeNode::makeInner(uint32_t kind, uint32_t start, uint32_t end, FLNodePtr first, FLNodePtr second,
                                    FLNodePtr& node)
{
    // When this fails, the children are freed with the parameters that own them.
    if (const uint32_t status = allocate(start, end, node))
        return status;
    // The kind goes in before the children because measureHeight compares it with theirs; a list
    // built in the other order would count its next cell as a level.
    node->m_kind = kind;
    node->setFirst(std::move(first));
    node->setSecond(std::move(second));
    return Status::Ok;
}

uint32_t FLParseTreeNode::makeNumber(double hundredths, bool currency, uint32_t start, uint32_t end, FLNodePtr& node)
{
    if (const uint32_t status = allocate(start, end, node))
        return status;
    node->m_kind = currency ? NK_CurrencyConst : NK_NumberConst;
    node->m_valueType = currency ? FLType::Currency : FLType::Number;
    node->m_numbers[0] = hundredths;
    return Status::Ok;
}

uint32_t FLParseTreeNode::makeBoolean(uint16_t value, uint32_t start, uint32_t end, FLNodePtr& node)
{
    if (const uint32_t status = allocate(start, end, node))
        return status;
    node->m_kind = NK_BooleanConst;
    node->m_valueType = FLType::Boolean;
    node->m_boolean = value;
    return Status::Ok;
}

uint32_t FLParseTreeNode::makeString(const CString& text, uint32_t start, uint32_t end, FLNodePtr& node)
{
    if (const uint32_t status = allocate(start, end, node))
        return status;
    node->m_kind = NK_StringConst;
    node->m_valueType = FLType::String;
    try {
        node->m_text = text;
    } catch (const std::bad_alloc&) {
        node.reset();
        return ReportError(Status::MemoryFull);
    }
    // Three characters give 3 * 2 + 2 = 8, and an empty text gives 2.
    node->m_valueSize = static_cast<uint32_t>(text.GetLength()) * 2 + 2;
    return Status::Ok;
}

uint32_t FLParseTreeNode::makeDateOrTime(uint32_t value, bool isDate, uint32_t start, uint32_t end, FLNodePtr& node)
{
    if (const uint32_t status = allocate(start, end, node))
        return status;
    node->m_kind = isDate ? NK_DateConst : NK_TimeConst;
    node->m_valueType = isDate ? FLType::Date : FLType::Time;
    node->m_words[0] = value;
    return Status::Ok;
}

uint32_t FLParseTreeNode::makeDateTime(uint32_t date, uint32_t time, uint32_t start, uint32_t end, FLNodePtr& node)
{
    if (const uint32_t status = allocate(start, end, node))
        return status;
    node->m_kind = NK_DateTimeConst;
    node->m_valueType = FLType::DateTime;
    node->m_words[0] = date;
    node->m_words[1] = time;
    return Status::Ok;
}

uint32_t FLParseTreeNode::makeField(RDFieldDefinitionInterface* field, uint32_t start, uint32_t end, FLNodePtr& node)
{
    if (const uint32_t status = allocate(start, end, node))
        return status;
    node->m_kind = NK_Field;
    if ((node->m_field = field))
        field->addHold();
    return Status::Ok;
}

uint32_t FLParseTreeNode::makeVariable(const CString& name, FLValueType type, uint32_t scope, uint32_t start,
                                       uint32_t end, FLNodePtr& node)
{
    if (const uint32_t status = allocate(start, end, node))
        return status;
    node->m_kind = NK_Variable;
    node->m_valueType = type;
    node->m_scope = scope;
    try {
        node->m_text = name;
    } catch (const std::bad_alloc&) {
        node.reset();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t FLParseTreeNode::makeAlertRef(RDReportAlert* alert, uint32_t start, uint32_t end, FLNodePtr& node)
{
    if (const uint32_t status = allocate(start, end, node))
        return status;
    node->m_kind = NK_AlertRef;
    if ((node->m_alert = alert))
        alert->addReference();
    return Status::Ok;
}

void FLParseTreeNode::setSpan(uint32_t start, uint32_t end)
{
    m_start = start;
    m_end = end;
}

void FLParseTreeNode::setStringRange(const CString& low, const CString& high, uint8_t boundByte)
{
    m_lowText = low;
    m_highText = high;
    m_boundByte = boundByte;
}

void FLParseTreeNode::setFunction(uint32_t functionId, uint16_t userFunctionIndex,
                                  RDFieldDefinitionInterface* customFunction)
{
    // The new hold comes before the old release, so that setting the same definition again cannot
    // drop its last hold in between.
    if (customFunction)
        customFunction->addHold();
    if (m_customFunction)
        m_customFunction->releaseHold();
    m_functionId = functionId;
    m_userFunctionIndex = userFunctionIndex;
    m_customFunction = customFunction;
}

void FLParseTreeNode::setFirst(FLNodePtr child)
{
    // The new child is linked before the old subtree is freed, so it must not still be owned by
    // that subtree; take it out first.
    FreeParseTree(std::exchange(m_first, child.release()));
    measureHeight();
}

void FLParseTreeNode::setSecond(FLNodePtr child)
{
    FreeParseTree(std::exchange(m_second, child.release()));
    measureHeight();
}

FLNodePtr FLParseTreeNode::takeFirst()
{
    FLNodePtr child(std::exchange(m_first, nullptr));
    measureHeight();
    return child;
}

FLNodePtr FLParseTreeNode::takeSecond()
{
    FLNodePtr child(std::exchange(m_second, nullptr));
    measureHeight();
    return child;
}

void FLParseTreeNode::measureHeight()
{
    const auto below = [this](const FLParseTreeNode* child) -> uint32_t {
        if (!child)
            return 0;
        const bool run = (m_kind == NK_Sequence || m_kind == NK_List) && child->m_kind == m_kind;
        // A child of the same run shares its parent's level, so one is taken off: for the cells a,
        // b and c in List(a, List(b, c)), all leaves, the inner node measures 2 and the outer
        // max(1, 2 - 1) + 1 = 2.
        return run ? child->m_height - 1 : child->m_height;
    };
    const uint32_t deeper = std::max(below(m_first), below(m_second));
    // Stays at the largest value instead of wrapping to 0.
    m_height = deeper == UINT32_MAX ? deeper : deeper + 1;
}

void FLParseTreeNode::swapChildren()
{
    // The height needs no new measure, being taken from the larger of the two sides in either
    // order.
    std::swap(m_first, m_second);
}

void FLParseTreeNode::becomeConstant(uint32_t kind, FLValueType type)
{
    // Values needed from the children or texts must be read before the call, since they go here;
    // the caller stores the new value afterwards, as ConvertToIntegerConstant does with setWord.
    freeChildren();
    releaseHolds();
    m_kind = kind;
    m_valueType = type;
    m_valueSize = 0;
    m_text.Empty();
    m_lowText.Empty();
    m_highText.Empty();
    m_boundByte = 0;
    m_numbers[0] = m_numbers[1] = 0;
    for (uint32_t& word : m_words)
        word = 0;
    m_boolean = 0;
    m_functionId = 0;
    m_userFunctionIndex = 0;
    m_scope = 0;
}
