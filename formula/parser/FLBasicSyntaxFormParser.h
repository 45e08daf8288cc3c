#pragma once
// The parser of syntax 1, the Basic syntax: line-oriented statements,
// keyword-delimited blocks, "Dim" declarations with optional "As" types,
// and a result variable ("Formula", or a custom function's own name) whose
// value after all statements is the formula's value. It builds the same
// trees as the default syntax and shares its expression levels.
//
// Its lexing differs: a line end is a token, "'" starts a comment, a blank
// and "_" before a line end continue the line, only the double quote
// starts a string, ":" always separates statements, and "[", "]", ";",
// "%" and "$" start no token.
#include "formula/parser/FLFormParser.h"

class FLBasicSyntaxFormParser : public FLFormParser {
    DECLARE_DYNAMIC(FLBasicSyntaxFormParser)
public:
    explicit FLBasicSyntaxFormParser(FLFormulaInterface* environment) : FLFormParser(environment) {}

    uint32_t nextToken() override;
    void skipBlanks() override;
    void skipToEndOfLine() override;
    bool lookUpKeyword(const CString& name) override;
    bool lookUpFunctionName(const CString& name) override;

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
    // Whether a "_" at the next character continues the line.
    bool continuationFollows() const;
    bool skipSeparators();
    bool parseBody(FLNodePtr& node);
    bool parseCallStatement(FLNodePtr& node);
    bool parseAssignment(FLNodePtr& node);
    bool parseIf(FLNodePtr& node);
    bool parseDo(FLNodePtr& node);
    bool parseSelect(FLNodePtr& node);
    bool parseRedim(FLNodePtr& node);
    // A branch of an If or a case followed by the constant True.
    bool branchWithTrue(FLNodePtr branch, uint32_t at, FLNodePtr& node);
    // A line end must come next (LineEndExpected); it is read past.
    bool expectLineEnd();
    // "As" type ["Range"] when "As" is the current token; `type` is kept
    // otherwise.
    bool parseAsClause(FLValueType& type, bool& written);
    // A name that may be declared; VariableRedeclared or VariableNameExpected
    // otherwise.
    bool checkDeclarableName();
    bool declareVariable(const CString& name, FLValueType type, uint32_t scope, uint32_t start, uint32_t end,
                         FLNodePtr& node);
    // A "Do", "While" ... condition, wrapped in not for "Until".
    bool parseLoopCondition(FLNodePtr& condition);

    FLNodePtr m_resultVariable;
};
