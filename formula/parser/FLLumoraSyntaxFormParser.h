#pragma once
// The parser of syntax 0, the default syntax: a formula is a sequence of
// expressions separated by ";", control structures are expressions, and
// variables are declared with typed declarators.
#include "formula/parser/FLFormParser.h"

class FLLumoraSyntaxFormParser : public FLFormParser {
    DECLARE_DYNAMIC(FLLumoraSyntaxFormParser)
public:
    explicit FLLumoraSyntaxFormParser(FLFormulaInterface* environment) : FLFormParser(environment) {}

    [[nodiscard]] uint32_t parseFormula(const CString& text, RDFieldDefinitionInterface* formula,
                                        FLNodePtr& tree) override;
    bool parseStatements(FLNodePtr& node, bool singleLine) override;
    bool parseOptionLoop(FLNodePtr& node) override;
    bool parseFunctionDefinition(FLNodePtr& node) override;
    bool parseParameters(FLNodePtr& node) override;
    bool parseStatement(FLNodePtr& node) override;
    bool parseExit(FLNodePtr& node) override;
    bool parseWhile(FLNodePtr& node) override;
    bool parseFor(FLNodePtr& node) override;
    bool parseSubscripts(FLNodePtr& node) override;
    bool parsePrimary(FLNodePtr& node) override;
    bool parseDeclaration(FLNodePtr& node) override;

private:
    // What follows the first statement, in a function of its own: the path
    // of every nesting keeps small frames.
    bool extendStatements(FLNodePtr& sequence);
    bool parseBody(FLNodePtr& node);
    bool parseDo(FLNodePtr& node);
    bool parseIf(FLNodePtr& node, const char16_t* thenWord);
    bool parseSelect(FLNodePtr& node);
    bool parseRedim(FLNodePtr& node);
    bool parseVariableUse(FLNodePtr& node);
    bool parseParenthesised(FLNodePtr& node);
    bool parseArrayLiteral(FLNodePtr& node);
    // A token that is its own node; the next token is read.
    bool takeToken(FLNodePtr& node);
};
