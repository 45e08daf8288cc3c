#include "formula/parser/FLFormParser.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/errors/ParserErrors.h"
#include "formula/parser/FormulaParserLimits.h"
#include "formula/tree/FormulaTreeLimits.h"
#include "foundation/errors/StatusCodes.h"

#include <cmath>
#include <string>

IMPLEMENT_DYNAMIC(FLFormParser, FLParser)

namespace {

// The binary operator levels 1 to 13; a level marked single takes at most
// one operator.
struct OperatorLevel {
    uint32_t codes[5];
    bool single;
};

constexpr OperatorLevel BinaryLevels[] = {
    {{NK_Imp}, false},
    {{NK_Eqv}, false},
    {{NK_Xor}, false},
    {{NK_Or}, false},
    {{NK_And}, false},
    {{NK_Equal, FLToken::NotEqual, NK_StartsWith, NK_Like, NK_In}, true},
    {{NK_Less, NK_Greater, FLToken::GreaterEqual, FLToken::LessEqual}, true},
    {{NK_Concat}, false},
    {{NK_RangeTo, NK_RangeTo_ExclLow, NK_RangeTo_ExclHigh, NK_RangeTo_ExclBoth}, true},
    {{NK_Add, NK_Subtract}, false},
    {{NK_Mod}, false},
    {{NK_IntDivide}, false},
    {{NK_Multiply, NK_Divide, NK_Percent}, false},
};
constexpr int PrefixLevel = 14;
constexpr int AdditiveLevel = 10;

// The level (1 to 13) of the binary operator `code`; 0 when it is none.
int binaryLevelOf(uint32_t code)
{
    for (int level = 1; level < PrefixLevel; ++level) {
        for (uint32_t candidate : BinaryLevels[level - 1].codes) {
            if (candidate != 0 && candidate == code)
                return level;
        }
    }
    return 0;
}

bool isPrefixOperator(uint32_t code)
{
    switch (code) {
    case NK_Add:
    case NK_Subtract:
    case FLToken::Dollar:
    case NK_Not:
    case NK_UpTo:
    case NK_UpTo_Excl:
    case NK_UpFrom:
    case NK_UpFrom_Excl:
    case FLToken::Is:
        return true;
    default:
        return false;
    }
}

// The one-sided range that "is" followed by a comparison makes, or 0.
uint32_t oneSidedRangeOfComparison(uint32_t code)
{
    switch (code) {
    case NK_Less:
        return NK_UpTo_Excl;
    case FLToken::LessEqual:
        return NK_UpTo;
    case NK_Greater:
        return NK_UpFrom_Excl;
    case FLToken::GreaterEqual:
        return NK_UpFrom;
    default:
        return 0;
    }
}

} // namespace

FLFormParser::NestingGuard::NestingGuard(FLFormParser& parser)
    : m_guard(parser.m_nesting, GetFormulaParserLimits().maxNesting, GetFormulaParserLimits().maxStackBytes)
{
    if (!m_guard.entered())
        parser.setParseError(FormulaError::TooComplex);
}

bool FLFormParser::copyToken(FLNodePtr& node)
{
    if (FLParseTreeNode::makeCopy(getToken(), node) != 0)
        return setParseError(Status::MemoryFull);
    return true;
}

bool FLFormParser::makeInnerAt(uint32_t kind, uint32_t start, uint32_t end, FLNodePtr first, FLNodePtr second,
                               FLNodePtr& node)
{
    if (FLParseTreeNode::makeInner(kind, start, end, std::move(first), std::move(second), node) != 0)
        return setParseError(Status::MemoryFull);
    if (node->getHeight() > GetFormulaTreeLimits().maxDepth) {
        node.reset();
        return setParseError(FormulaError::TooComplex);
    }
    return true;
}

bool FLFormParser::makeBinary(uint32_t kind, FLNodePtr left, FLNodePtr right, FLNodePtr& node)
{
    const uint32_t start = left ? left->getStart() : getToken().getStart();
    const uint32_t end = right ? right->getEnd() : (left ? left->getEnd() : getToken().getEnd());
    return makeInnerAt(kind, start, end, std::move(left), std::move(right), node);
}

bool FLFormParser::joinSequence(FLNodePtr& sequence, FLNodePtr statement, uint32_t start)
{
    if (!statement)
        return true;
    if (!sequence) {
        sequence = std::move(statement);
        return true;
    }
    const uint32_t end = statement->getEnd();
    const uint32_t from = sequence->getStart() < start ? sequence->getStart() : start;
    FLNodePtr joined;
    if (!makeInnerAt(NK_Sequence, from, end, std::move(sequence), std::move(statement), joined))
        return false;
    sequence = std::move(joined);
    return true;
}

bool FLFormParser::requireOperand(const FLNodePtr& node)
{
    return node ? true : setParseError(ParserError::OperandExpected);
}

bool FLFormParser::expectToken(uint32_t code, uint32_t error, const CString& argument)
{
    uint32_t end = 0;
    return expectToken(code, error, end, argument);
}

bool FLFormParser::expectToken(uint32_t code, uint32_t error, uint32_t& end, const CString& argument)
{
    if (getTokenCode() != code)
        return setParseError(error, argument);
    end = getToken().getEnd();
    return advanceToken();
}

bool FLFormParser::parseExpression(FLNodePtr& node)
{
    NestingGuard guard(*this);
    if (!guard.entered())
        return false;
    return parseLevel(1, node);
}

bool FLFormParser::parseAdditive(FLNodePtr& node)
{
    NestingGuard guard(*this);
    if (!guard.entered())
        return false;
    return parseLevel(AdditiveLevel, node);
}

bool FLFormParser::parseLevel(int level, FLNodePtr& node)
{
    // The steps on the path of every nesting keep their frames small: what
    // follows an operand is read by functions of their own.
    if (!parseOperand(node))
        return false;
    return !node || extendBinary(level, node);
}

bool FLFormParser::extendBinary(int level, FLNodePtr& left)
{
    // By precedence: each operator of this level or a tighter one takes
    // the operand read so far as its left and reads its right at the next
    // tighter level, so a parse recurses once per step to a tighter level
    // the text takes, not once per level of the grammar. After an operator
    // only one of its level or a looser one may follow, and after one of a
    // level that takes a single operator only a looser one.
    int tightest = PrefixLevel - 1;
    for (;;) {
        const uint32_t code = getTokenCode();
        const int operatorLevel = binaryLevelOf(code);
        if (operatorLevel == 0 || operatorLevel < level || operatorLevel > tightest)
            return true;
        if (!advanceToken())
            return false;
        FLNodePtr right;
        if (!parseLevel(operatorLevel + 1, right) || !requireOperand(right))
            return false;
        FLNodePtr combined;
        if (!combineBinary(code, std::move(left), std::move(right), combined))
            return false;
        left = std::move(combined);
        tightest = BinaryLevels[operatorLevel - 1].single ? operatorLevel - 1 : operatorLevel;
    }
}

bool FLFormParser::combineBinary(uint32_t code, FLNodePtr left, FLNodePtr right, FLNodePtr& node)
{
    if (code != FLToken::NotEqual && code != FLToken::GreaterEqual && code != FLToken::LessEqual)
        return makeBinary(code, std::move(left), std::move(right), node);
    const uint32_t kind = code == FLToken::NotEqual ? NK_Equal : (code == FLToken::GreaterEqual ? NK_Less : NK_Greater);
    FLNodePtr comparison;
    if (!makeBinary(kind, std::move(left), std::move(right), comparison))
        return false;
    const uint32_t start = comparison->getStart();
    const uint32_t end = comparison->getEnd();
    return makeInnerAt(NK_Not, start, end, std::move(comparison), nullptr, node);
}

bool FLFormParser::parseOperand(FLNodePtr& node)
{
    return isPrefixOperator(getTokenCode()) ? parsePrefixed(node) : parsePower(node);
}

bool FLFormParser::parsePrefixed(FLNodePtr& node)
{
    // The prefix operators are read by a loop and applied from the last,
    // however many there are.
    struct Prefix {
        uint32_t kind;
        uint32_t start;
    };
    std::vector<Prefix> prefixes;
    while (isPrefixOperator(getTokenCode())) {
        const uint32_t code = getTokenCode();
        const uint32_t start = getToken().getStart();
        uint32_t kind = code == NK_Add ? NK_UnaryPlus : (code == NK_Subtract ? NK_Negate : code);
        if (!advanceToken())
            return false;
        if (code == FLToken::Is) {
            kind = oneSidedRangeOfComparison(getTokenCode());
            if (kind == 0)
                return setParseError(ParserError::ComparisonExpected);
            if (!advanceToken())
                return false;
        }
        prefixes.push_back({kind, start});
    }
    FLNodePtr operand;
    if (!parsePower(operand) || !requireOperand(operand))
        return false;
    for (auto prefix = prefixes.rbegin(); prefix != prefixes.rend(); ++prefix) {
        const uint32_t end = operand->getEnd();
        FLNodePtr applied;
        if (!makeInnerAt(prefix->kind, prefix->start, end, std::move(operand), nullptr, applied))
            return false;
        operand = std::move(applied);
    }
    node = std::move(operand);
    return true;
}

bool FLFormParser::parsePower(FLNodePtr& node)
{
    if (!parseSubscripts(node))
        return false;
    return !node || getTokenCode() != NK_Power || extendPower(node);
}

bool FLFormParser::extendPower(FLNodePtr& left)
{
    while (getTokenCode() == NK_Power) {
        if (!advanceToken())
            return false;
        FLNodePtr right;
        if (!parseSubscripts(right) || !requireOperand(right))
            return false;
        FLNodePtr combined;
        if (!makeBinary(NK_Power, std::move(left), std::move(right), combined))
            return false;
        left = std::move(combined);
    }
    return true;
}

bool FLFormParser::parseExpressionList(FLNodePtr& node)
{
    if (!parseExpression(node))
        return false;
    return !node || getTokenCode() != FLToken::Comma || extendExpressionList(node);
}

bool FLFormParser::extendExpressionList(FLNodePtr& node)
{
    // Read in a loop, however long the list, and nested from the back.
    std::vector<FLNodePtr> items;
    items.push_back(std::move(node));
    while (getTokenCode() == FLToken::Comma) {
        if (!advanceToken())
            return false;
        FLNodePtr item;
        if (!parseExpression(item) || !requireOperand(item))
            return false;
        items.push_back(std::move(item));
    }
    FLNodePtr list = std::move(items.back());
    items.pop_back();
    while (!items.empty()) {
        const uint32_t start = items.back()->getStart();
        const uint32_t end = list->getEnd();
        FLNodePtr cell;
        if (!makeInnerAt(NK_List, start, end, std::move(items.back()), std::move(list), cell))
            return false;
        items.pop_back();
        list = std::move(cell);
    }
    node = std::move(list);
    return true;
}

bool FLFormParser::parseCall(FLNodePtr& node)
{
    FLNodePtr name;
    if (!copyToken(name) || !advanceToken())
        return false;
    const uint32_t start = name->getStart();
    uint32_t end = name->getEnd();
    FLNodePtr arguments;
    if (getTokenCode() == FLToken::LeftParen) {
        if (!advanceToken() || !parseExpressionList(arguments) ||
            !expectToken(FLToken::RightParen, ParserError::RightParenMissing, end))
            return false;
    }
    return makeInnerAt(NK_Call, start, end, std::move(name), std::move(arguments), node);
}

bool FLFormParser::parseIndexedTarget(const FLIndexBrackets& brackets, FLNodePtr& target, bool& indexed)
{
    indexed = false;
    if (!copyToken(target) || !advanceToken())
        return false;
    if (getTokenCode() != brackets.open)
        return true;
    if (!advanceToken())
        return false;
    FLNodePtr index;
    uint32_t end = 0;
    if (!parseExpression(index) || !requireOperand(index) || !expectToken(brackets.close, brackets.closeMissing, end))
        return false;
    const uint32_t start = target->getStart();
    FLNodePtr cell;
    if (!makeInnerAt(NK_List, start, end, std::move(target), std::move(index), cell))
        return false;
    target = std::move(cell);
    indexed = true;
    return true;
}

bool FLFormParser::extendSubscripts(const FLIndexBrackets& brackets, FLNodePtr& subject)
{
    while (getTokenCode() == brackets.open) {
        if (!advanceToken())
            return false;
        FLNodePtr index;
        uint32_t end = 0;
        if (!parseExpression(index) || !requireOperand(index) ||
            !expectToken(brackets.close, brackets.closeMissing, end))
            return false;
        const uint32_t kind = subject->getKind() == NK_Variable ? NK_VariableSubscript : NK_Subscript;
        const uint32_t start = subject->getStart();
        FLNodePtr subscripted;
        if (!makeInnerAt(kind, start, end, std::move(subject), std::move(index), subscripted))
            return false;
        subject = std::move(subscripted);
    }
    return true;
}

bool FLFormParser::parseRedimStart(uint32_t& start, uint32_t& kind)
{
    start = getToken().getStart();
    kind = NK_Redim;
    if (!advanceToken())
        return false;
    if (getTokenCode() != NK_RedimPreserve)
        return true;
    kind = NK_RedimPreserve;
    return advanceToken();
}

bool FLFormParser::parseRedimItem(const FLIndexBrackets& brackets, uint32_t kind, uint32_t start, FLNodePtr& node)
{
    if (getTokenCode() != NK_Variable)
        return setParseError(ParserError::VariableNameExpected);
    FLNodePtr variable;
    if (!copyToken(variable) || !advanceToken())
        return false;
    if (!expectToken(brackets.open, brackets.openMissing))
        return false;
    FLNodePtr size;
    uint32_t end = 0;
    if (!parseExpression(size) || !requireOperand(size) || !expectToken(brackets.close, brackets.closeMissing, end))
        return false;
    return makeInnerAt(kind, start, end, std::move(variable), std::move(size), node);
}

bool FLFormParser::parseForBounds(const char16_t* toWord, FLNodePtr& first, FLNodePtr& bounds)
{
    if (!parseAdditive(first) || !requireOperand(first))
        return false;
    if (!expectToken(NK_RangeTo, ParserError::KeywordMissing, toWord))
        return false;
    FLNodePtr last;
    if (!parseAdditive(last) || !requireOperand(last))
        return false;
    if (getTokenCode() != FLToken::Step) {
        bounds = std::move(last);
        return true;
    }
    if (!advanceToken())
        return false;
    FLNodePtr step;
    if (!parseAdditive(step) || !requireOperand(step))
        return false;
    return makeBinary(NK_List, std::move(last), std::move(step), bounds);
}

bool FLFormParser::makeFor(uint32_t start, uint32_t end, FLNodePtr variable, FLNodePtr first, FLNodePtr bounds,
                           FLNodePtr body, FLNodePtr& node)
{
    FLNodePtr init;
    if (!makeBinary(NK_ForInit, std::move(variable), std::move(first), init))
        return false;
    FLNodePtr header;
    if (!makeBinary(NK_List, std::move(init), std::move(bounds), header))
        return false;
    return makeInnerAt(NK_For, start, end, std::move(header), std::move(body), node);
}

bool FLFormParser::parseOptionalDefault(FLNodePtr& parameter, uint32_t assignCode, uint32_t missingError)
{
    if (!expectToken(assignCode, missingError))
        return false;
    FLNodePtr value;
    if (!parseExpression(value) || !requireOperand(value))
        return false;
    FLNodePtr holder;
    if (!makeBinary(NK_OptionalParam, std::move(parameter), std::move(value), holder))
        return false;
    parameter = std::move(holder);
    return true;
}

bool FLFormParser::makeCellList(std::vector<FLNodePtr>& items, FLNodePtr& node)
{
    FLNodePtr list;
    for (size_t i = items.size(); i-- > 0;) {
        const uint32_t start = items[i]->getStart();
        const uint32_t end = list ? list->getEnd() : items[i]->getEnd();
        FLNodePtr cell;
        if (!makeInnerAt(NK_List, start, end, std::move(items[i]), std::move(list), cell))
            return false;
        list = std::move(cell);
    }
    node = std::move(list);
    return true;
}

bool FLFormParser::appendIf(IfChain& chain, uint32_t start, FLNodePtr condition, FLNodePtr branch)
{
    const uint32_t end = branch->getEnd();
    const uint32_t branchStart = branch->getStart();
    FLNodePtr thenElse;
    if (!makeInnerAt(NK_ThenElse, branchStart, end, std::move(branch), nullptr, thenElse))
        return false;
    FLParseTreeNode* newLink = thenElse.get();
    FLNodePtr test;
    if (!makeInnerAt(NK_If, start, end, std::move(condition), std::move(thenElse), test))
        return false;
    // The if hangs below every if before it, where the heights of the nodes
    // above do not see it.
    if (chain.nodes.size() + test->getHeight() > GetFormulaTreeLimits().maxDepth)
        return setParseError(FormulaError::TooComplex);
    chain.nodes.push_back(test.get());
    chain.nodes.push_back(newLink);
    if (chain.link)
        chain.link->setSecond(std::move(test));
    else
        chain.chain = std::move(test);
    chain.link = newLink;
    return true;
}

bool FLFormParser::appendSelectCase(IfChain& select, const FLParseTreeNode& hidden, FLNodePtr& selector,
                                    uint32_t caseStart, FLNodePtr values, FLNodePtr branch)
{
    FLNodePtr tested;
    if (select.firstCase) {
        FLNodePtr declaration;
        if (FLParseTreeNode::makeCopy(hidden, declaration) != 0)
            return setParseError(Status::MemoryFull);
        if (!makeBinary(NK_Assign, std::move(declaration), std::move(selector), tested))
            return false;
        select.firstCase = false;
    } else if (FLParseTreeNode::makeCopy(hidden, tested) != 0) {
        return setParseError(Status::MemoryFull);
    }
    const uint32_t valuesStart = values->getStart();
    const uint32_t valuesEnd = values->getEnd();
    FLNodePtr array;
    if (!makeInnerAt(NK_Array, valuesStart, valuesEnd, std::move(values), nullptr, array))
        return false;
    FLNodePtr condition;
    if (!makeBinary(NK_In, std::move(tested), std::move(array), condition))
        return false;
    return appendIf(select, caseStart, std::move(condition), std::move(branch));
}

uint32_t FLFormParser::closeIfChain(IfChain& chain, FLNodePtr otherwise)
{
    if (otherwise)
        chain.link->setSecond(std::move(otherwise));
    const uint32_t end = chain.link->getSecond() ? chain.link->getSecond()->getEnd() : chain.link->getEnd();
    for (FLParseTreeNode* part : chain.nodes)
        part->setEnd(end);
    return end;
}

bool FLFormParser::declareSelectVariable(FLParseTreeNode*& variable)
{
    const std::u16string number = [](uint32_t value) {
        std::u16string digits;
        do {
            digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
            value /= 10;
        } while (value != 0);
        return digits;
    }(nextSelectNumber());
    const CString name = CString(u"__selectExprVar") + CString(number);
    FLNodePtr declared;
    if (FLParseTreeNode::makeVariable(name, FLValueType(28), FLScope::Local, getToken().getStart(),
                                      getToken().getEnd(), declared) != 0)
        return setParseError(Status::MemoryFull);
    variable = declared.get();
    m_selectVariables.push_back(std::move(declared));
    addDeclaredVariable(variable);
    return true;
}

void FLFormParser::finishParse()
{
    endParse();
    m_selectVariables.clear();
}

bool FLFormParser::parseOptionLoopWith(FLNodePtr& node, const char16_t* loopWord)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    if (!expectToken(FLToken::Loop, ParserError::KeywordMissing, loopWord))
        return false;
    const FLParseTreeNode& limit = getToken();
    // The range is checked before any conversion: a count past 32 bits (or
    // not a number) has no integer to convert to.
    const double hundredths = limit.getNumber();
    const double count = hundredths / 100;
    if (limit.getKind() != NK_NumberConst || !(count >= 0 && count <= 4294967295.0) ||
        std::trunc(count) * 100 != hundredths)
        return setParseError(ParserError::PositiveIntegerExpected);
    FLNodePtr constant;
    if (FLParseTreeNode::makeEmpty(limit.getStart(), limit.getEnd(), constant) != 0)
        return setParseError(Status::MemoryFull);
    constant->becomeConstant(NK_IntegerConst, FLValueType(1));
    constant->setWord(static_cast<uint32_t>(count));
    const uint32_t end = limit.getEnd();
    if (!advanceToken())
        return false;
    return makeInnerAt(NK_OptionLoop, start, end, std::move(constant), nullptr, node);
}
