#pragma once
// The recursive-descent parser both formula syntaxes share: the seventeen
// expression levels, expression lists, node building from tokens and the
// error conventions. Each syntax fills the twelve statement operations.
//
// Every operation builds its result into `node` and returns true to go on,
// false once an error is recorded. One that finds nothing it can parse
// returns true with no node; its caller decides whether that is an error.
//
// Own virtual operations after FLParser's, in this order: parseFormula,
// parseStatements, parseOptionLoop, parseFunctionDefinition,
// parseParameters, parseStatement, parseExit, parseWhile, parseFor,
// parseSubscripts, parsePrimary, parseDeclaration.
#include "formula/lexer/FLParser.h"
#include "formula/tree/ParseTreeWalkGuard.h"

#include <cstdint>
#include <vector>

class RDFieldDefinitionInterface;

// The tokens that enclose an index, "(" and ")" in the Basic syntax, "["
// and "]" in the default one, and the errors when one is missing.
struct FLIndexBrackets {
    uint32_t open;
    uint32_t close;
    uint32_t openMissing;
    uint32_t closeMissing;
};

class FLFormParser : public FLParser {
    DECLARE_DYNAMIC(FLFormParser)
public:
    explicit FLFormParser(FLFormulaInterface* environment) : FLParser(environment) {}

    // Parses the text of `formula` (or `text` when given); the first error
    // (0 when none) and the tree, which is empty for an empty formula.
    [[nodiscard]] virtual uint32_t parseFormula(const CString& text, RDFieldDefinitionInterface* formula,
                                                FLNodePtr& tree) = 0;
    virtual bool parseStatements(FLNodePtr& node, bool singleLine) = 0;
    virtual bool parseOptionLoop(FLNodePtr& node) = 0;
    virtual bool parseFunctionDefinition(FLNodePtr& node) = 0;
    virtual bool parseParameters(FLNodePtr& node) = 0;
    virtual bool parseStatement(FLNodePtr& node) = 0;
    virtual bool parseExit(FLNodePtr& node) = 0;
    virtual bool parseWhile(FLNodePtr& node) = 0;
    virtual bool parseFor(FLNodePtr& node) = 0;
    virtual bool parseSubscripts(FLNodePtr& node) = 0;
    virtual bool parsePrimary(FLNodePtr& node) = 0;
    virtual bool parseDeclaration(FLNodePtr& node) = 0;

    // A full expression: the loosest operator level.
    bool parseExpression(FLNodePtr& node);
    // An expression of the additive level (10), as loop bounds are read.
    bool parseAdditive(FLNodePtr& node);
    // Comma-separated expressions: one alone, or right-nested list cells.
    bool parseExpressionList(FLNodePtr& node);
    // A function name and its parenthesised arguments, when it has any.
    bool parseCall(FLNodePtr& node);

protected:
    // Counts one level of nesting while alive, as a walk of the tree does
    // (FormulaParserLimits); `entered` is false (29322 recorded) past the
    // limits of levels or of stack used.
    class NestingGuard {
    public:
        explicit NestingGuard(FLFormParser& parser);
        bool entered() const { return m_guard.entered(); }

    private:
        ParseTreeWalkGuard m_guard;
    };

    // A copy of the current token.
    bool copyToken(FLNodePtr& node);
    // A node of `kind` from the current token over the two children,
    // spanning from the first's start to the second's end.
    bool makeBinary(uint32_t kind, FLNodePtr left, FLNodePtr right, FLNodePtr& node);
    // Every inner node is made here: 29322 when it would be higher than
    // the tree limits allow, so that a hostile text is refused as soon as
    // its tree is too deep, not once it is all read.
    bool makeInnerAt(uint32_t kind, uint32_t start, uint32_t end, FLNodePtr first, FLNodePtr second,
                     FLNodePtr& node);
    // Joins statements into a left-nested sequence; either may be none.
    bool joinSequence(FLNodePtr& sequence, FLNodePtr statement, uint32_t start);
    // OperandExpected when `node` is empty.
    bool requireOperand(const FLNodePtr& node);
    // The current token must be `code`; else `error` with `argument`, and
    // then it is read past.
    bool expectToken(uint32_t code, uint32_t error, const CString& argument = CString());
    // The same, keeping in `end` where the token read past ends.
    bool expectToken(uint32_t code, uint32_t error, uint32_t& end, const CString& argument = CString());
    // The variable at the current token, and its index when `brackets` open
    // after it: then `target` is a list cell of the two and `indexed` true.
    bool parseIndexedTarget(const FLIndexBrackets& brackets, FLNodePtr& target, bool& indexed);
    // The subscripts in `brackets` after `subject`, each making a subscript
    // node of what stands before it and the index; a function of its own, so
    // that the path of every nesting keeps small frames.
    bool extendSubscripts(const FLIndexBrackets& brackets, FLNodePtr& subject);
    // "redim" and any "preserve" after it: where the statement starts and
    // the kind of node each of its items makes.
    bool parseRedimStart(uint32_t& start, uint32_t& kind);
    // A variable of a redim and its size in `brackets`: a node of `kind`
    // from `start`.
    bool parseRedimItem(const FLIndexBrackets& brackets, uint32_t kind, uint32_t start, FLNodePtr& node);
    // A for loop's "first to last [step size]" read at the additive level,
    // `toWord` named when "to" is missing: `bounds` is the last value, or a
    // list of it and the step size.
    bool parseForBounds(const char16_t* toWord, FLNodePtr& first, FLNodePtr& bounds);
    // The for node from `start` to `end` over its counter set to `first`,
    // its bounds and its body.
    bool makeFor(uint32_t start, uint32_t end, FLNodePtr variable, FLNodePtr first, FLNodePtr bounds, FLNodePtr body,
                 FLNodePtr& node);
    // The hidden variable of a select statement, declared now; the parser
    // keeps it until the parse ends, the tree holds copies.
    bool declareSelectVariable(FLParseTreeNode*& variable);
    // An optional parameter's "= value" (`assignCode` the assigning token,
    // `missingError` when it is absent): the parameter becomes the holder of
    // itself and its default value.
    bool parseOptionalDefault(FLNodePtr& parameter, uint32_t assignCode, uint32_t missingError);
    // The items as a list of cells, each item the first child of its cell
    // and the rest of the list the second; none for no items.
    bool makeCellList(std::vector<FLNodePtr>& items, FLNodePtr& node);
    // A chain of if nodes, built front to back, each in the else-child of
    // the one before: a block "If" with its "ElseIf"s, or a select
    // statement. `link` is the then/else node whose else-child the next if
    // or the last branch fills; `firstCase` is a select's, whose first case
    // assigns the selector.
    struct IfChain {
        FLNodePtr chain;
        std::vector<FLParseTreeNode*> nodes;
        FLParseTreeNode* link = nullptr;
        bool firstCase = true;
    };
    // An if node from `start` testing `condition`, with `branch` its then.
    bool appendIf(IfChain& chain, uint32_t start, FLNodePtr condition, FLNodePtr branch);
    // A select statement becomes an if chain: each case tests the hidden
    // variable against its values (the first case assigns the selector to it
    // first).
    bool appendSelectCase(IfChain& select, const FLParseTreeNode& hidden, FLNodePtr& selector,
                          uint32_t caseStart, FLNodePtr values, FLNodePtr branch);
    // Hangs `otherwise` (none allowed) on the last if and stretches every
    // node of the chain to the end of what follows it; that end.
    static uint32_t closeIfChain(IfChain& chain, FLNodePtr otherwise);
    // Ends the parse and drops the hidden variables.
    void finishParse();
    // "option" "loop" limit, with `loopWord` the word named when "loop" is
    // missing.
    bool parseOptionLoopWith(FLNodePtr& node, const char16_t* loopWord);
    // The start of the first token of `node`'s subtree and its end.
    static uint32_t startOf(const FLNodePtr& node) { return node ? node->getStart() : 0; }

private:
    // The items after the first of a list.
    bool extendExpressionList(FLNodePtr& node);
    bool parseLevel(int level, FLNodePtr& node);
    // The binary operators after `left`, of `level` or tighter.
    bool extendBinary(int level, FLNodePtr& left);
    bool combineBinary(uint32_t code, FLNodePtr left, FLNodePtr right, FLNodePtr& node);
    // An operand with its powers, after any prefix operators.
    bool parseOperand(FLNodePtr& node);
    bool parsePrefixed(FLNodePtr& node);
    bool parsePower(FLNodePtr& node);
    bool extendPower(FLNodePtr& left);

    ParseTreeWalk m_nesting;
    std::vector<FLNodePtr> m_selectVariables;
};
