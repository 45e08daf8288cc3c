#pragma once
// The parser of the short texts by which other parts of the system name a
// field: a field in braces, a number or a string, or a function name with
// optional parenthesised arguments that are each one of those (a summary
// such as Sum({Orders.Amount}, {Orders.Region})). It reads them with the
// default syntax's lexer, with no formula being parsed.
//
// Own virtual operation after FLParser's: parseFieldExpression.
#include "formula/lexer/FLParser.h"

class FLFieldParser : public FLParser {
    DECLARE_DYNAMIC(FLFieldParser)
public:
    explicit FLFieldParser(FLFormulaInterface* environment) : FLParser(environment) {}

    // The first error (0 when none) and the tree; an empty text gives no
    // tree and 0.
    [[nodiscard]] virtual uint32_t parseFieldExpression(const CString& text, FLNodePtr& tree);

private:
    bool parseExpressionHere(FLNodePtr& node);
    bool parseArgument(FLNodePtr& node);
};
