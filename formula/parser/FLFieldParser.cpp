#include "formula/parser/FLFieldParser.h"

#include "formula/errors/ParserErrors.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(FLFieldParser, FLParser)

namespace {

bool isFieldArgumentToken(uint32_t code)
{
    return code == NK_NumberConst || code == NK_StringConst || code == NK_Field;
}

} // namespace

uint32_t FLFieldParser::parseFieldExpression(const CString& text, FLNodePtr& tree)
{
    tree.reset();
    if (!beginParse(text, nullptr))
        return getFirstError();
    FLNodePtr parsed;
    bool ok = advanceToken();
    if (ok && getTokenCode() != NK_End) {
        ok = parseExpressionHere(parsed);
        if (ok && getTokenCode() != NK_End)
            setParseErrorAt(ParserError::TextAfterFormula, getToken().getStart(), getTextLength());
    }
    const uint32_t status = getFirstError();
    endParse();
    if (status == 0)
        tree = std::move(parsed);
    return status;
}

bool FLFieldParser::parseArgument(FLNodePtr& node)
{
    if (!isFieldArgumentToken(getTokenCode()))
        return setParseError(ParserError::OperandExpected);
    if (FLParseTreeNode::makeCopy(getToken(), node) != 0)
        return setParseError(Status::MemoryFull);
    return advanceToken();
}

bool FLFieldParser::parseExpressionHere(FLNodePtr& node)
{
    if (getTokenCode() != NK_FunctionName)
        return parseArgument(node);
    FLNodePtr name;
    if (FLParseTreeNode::makeCopy(getToken(), name) != 0)
        return setParseError(Status::MemoryFull);
    const uint32_t start = name->getStart();
    uint32_t end = name->getEnd();
    if (!advanceToken())
        return false;
    std::vector<FLNodePtr> arguments;
    if (getTokenCode() == FLToken::LeftParen) {
        if (!advanceToken())
            return false;
        if (getTokenCode() != FLToken::RightParen) {
            for (;;) {
                FLNodePtr argument;
                if (!parseArgument(argument))
                    return false;
                arguments.push_back(std::move(argument));
                if (getTokenCode() != FLToken::Comma)
                    break;
                if (!advanceToken())
                    return false;
            }
        }
        if (getTokenCode() != FLToken::RightParen)
            return setParseError(ParserError::RightParenMissing);
        end = getToken().getEnd();
        if (!advanceToken())
            return false;
    }
    FLNodePtr list;
    for (size_t i = arguments.size(); i-- > 0;) {
        if (!list) {
            list = std::move(arguments[i]);
            continue;
        }
        const uint32_t itemStart = arguments[i]->getStart();
        const uint32_t itemEnd = list->getEnd();
        FLNodePtr cell;
        if (FLParseTreeNode::makeInner(NK_List, itemStart, itemEnd, std::move(arguments[i]), std::move(list), cell) != 0)
            return setParseError(Status::MemoryFull);
        list = std::move(cell);
    }
    if (FLParseTreeNode::makeInner(NK_Call, start, end, std::move(name), std::move(list), node) != 0)
        return setParseError(Status::MemoryFull);
    return true;
}
