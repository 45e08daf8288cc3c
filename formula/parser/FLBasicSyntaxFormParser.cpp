/*
 * Parses a formula in Basic syntax into a tree, by recursive descent over tokens that nextToken
 * cuts from the text. parseFormula registers the result variable, reads the first token and hands
 * over to parseFunctionDefinition or parseBody; both run parseStatements, which calls
 * parseStatement, which picks a parser for each statement and may come back to parseStatements for
 * nested blocks. The parse methods share the current token and the first recorded error, return
 * false on failure, and on success leave the token after their construct as the current one. A
 * node left null with true returned means that nothing was there.
 */
#include "formula/parser/FLBasicSyntaxFormParser.h"

#include "formula/errors/ParserErrors.h"
#include "formula/names/FormulaNameTables.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(FLBasicSyntaxFormParser, FLFormParser)

namespace {

// Basic indexes with round brackets, so the same pair serves assignment targets, Redim items and
// subscripts. Square brackets do not index here: nextToken turns them into error tokens.
constexpr FLIndexBrackets BasicIndexBrackets{FLToken::LeftParen, FLToken::RightParen, ParserError::LeftParenExpected,
                                             ParserError::RightParenMissing};

bool isBasicBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

// Tells whether the blank at the current position starts a line continuation: an underscore right
// after it, then nothing but blanks up to the line feed or the end of the text. It only looks
// ahead and consumes nothing. In "a + _" at the end of a line it is true; in "a _b" the b makes it
// false and the underscore is left for the token.
bool FLBasicSyntaxFormParser::continuationFollows() const
{
    if (nextChar() != u'_')
        return false;
    uint32_t offset = streamOffset();
    const FLFormulaStream* text = stream();
    if (!text)
        return true;
    for (;;) {
        const char16_t c = text->readChar(offset);
        if (c == 0 || c == u'\n')
            return true;
        if (!isBasicBlank(c))
            return false;
    }
}

// Skips blanks and whole continuations, so that a continued line never yields a LineEnd token. The
// caller can rely on the current character not being a space or tab afterwards.
void FLBasicSyntaxFormParser::skipBlanks()
{
    while (isBasicBlank(currentChar())) {
        if (continuationFollows()) {
            // The two steps pass the blank and the underscore that continuationFollows has just
            // found; the trailing blanks and the line feed go next. The outer loop then takes the
            // indentation of the following line, and a further continuation if that line is one
            // too.
            advanceChar();
            advanceChar();
            while (isBasicBlank(currentChar()))
                advanceChar();
            if (currentChar() == u'\n')
                advanceChar();
            continue;
        }
        advanceChar();
    }
}

// Stops at the line feed without consuming it, so the end of a comment line still produces the
// LineEnd token that separates statements. A continuation at the end of a comment carries the
// comment on into the next line.
void FLBasicSyntaxFormParser::skipToEndOfLine()
{
    while (currentChar() != u'\n' && currentChar() != 0) {
        if (isBasicBlank(currentChar()) && continuationFollows()) {
            skipBlanks();
            continue;
        }
        advanceChar();
    }
}

// Cuts the next token and returns the offset where it starts, after blanks and apostrophe
// comments. A line feed and a colon become tokens of their own, since Basic separates statements
// with them.
uint32_t FLBasicSyntaxFormParser::nextToken()
{
    for (;;) {
        skipBlanks();
        const uint32_t start = currentOffset();
        // The token is set to an empty error token first, so a path that makes no other token
        // leaves an error behind and not the previous token.
        if (!makeSimpleToken(NK_Error, start, start))
            return start;
        switch (currentChar()) {
        case u'\'':
            skipToEndOfLine();
            continue;
        case u'\n':
            advanceChar();
            makeSimpleToken(FLToken::LineEnd, start, currentOffset());
            return start;
        case u':':
            advanceChar();
            makeSimpleToken(FLToken::Colon, start, currentOffset());
            return start;
        // These characters become one-character error tokens here and so do not reach
        // readSymbolToken.
        case u'[':
        case u']':
        case u';':
        case u'%':
        case u'$':
            advanceChar();
            makeSimpleToken(NK_Error, start, currentOffset());
            return start;
        default:
            readSymbolToken(start);
            return start;
        }
    }
}

bool FLBasicSyntaxFormParser::lookUpKeyword(const CString& name)
{
    return lookUpKeywordIn(FLBasicKeywords, name);
}

bool FLBasicSyntaxFormParser::lookUpFunctionName(const CString& name)
{
    return lookUpFunctionNameIn(FLBasicAliasNames, name);
}

// Returns 0 and the tree, or the first error and an empty tree. An empty formula also gives 0 with
// an empty tree, because nothing is wrapped when no statement was parsed. Otherwise the tree is a
// sequence of the parsed code and a read of the result variable: "Formula = 1" becomes the
// assignment followed by Formula, whose value is the result.
uint32_t FLBasicSyntaxFormParser::parseFormula(const CString& text, RDFieldDefinitionInterface* formula,
                                               FLNodePtr& tree)
{
    tree.reset();
    if (!beginParse(text, formula))
        return getFirstError();
    // A formula returns its value by assigning to the name Formula, a custom function by assigning
    // to its own name.
    const CString resultName =
        formula && formula->isCustomFunctionField() ? formula->getShortName() : CString(u"Formula");
    m_resultVariable.reset();
    if (FLParseTreeNode::makeVariable(resultName, FLValueType(28), FLScope::Local, 0, 0, m_resultVariable) != 0) {
        setParseErrorAt(Status::MemoryFull, 0, 0);
        const uint32_t status = getFirstError();
        finishParse();
        return status;
    }
    // This must come before the first advanceToken: parseFunctionDefinition expects the function's
    // own name to arrive as a variable token, and so does an assignment to the result.
    addDeclaredVariable(m_resultVariable.get());

    FLNodePtr parsed;
    bool ok = advanceToken();
    if (ok)
        ok = parsingCustomFunction() ? parseFunctionDefinition(parsed) : parseBody(parsed);
    // Statement parsing stops without an error at a token it cannot use, such as a Wend with no
    // While before it. This check turns such a leftover into an error that covers the rest of the
    // text.
    if (ok && getTokenCode() != NK_End)
        setParseErrorAt(ParserError::TextAfterFormula, getToken().getStart(), getTextLength());
    if (ok && parsed && getFirstError() == 0) {
        const uint32_t end = parsed->getEnd();
        FLNodePtr result;
        // The type is read after the parse, because the As clause of a custom function sets it on
        // the result variable only then. The added read has an empty span at the end of the code.
        if (FLParseTreeNode::makeVariable(m_resultVariable->getText(), m_resultVariable->getValueType(),
                                          FLScope::Local, end, end, result) != 0) {
            setParseErrorAt(Status::MemoryFull, end, end);
        } else {
            FLNodePtr sequence;
            const uint32_t start = parsed->getStart();
            if (makeInnerAt(NK_Sequence, start, end, std::move(parsed), std::move(result), sequence))
                parsed = std::move(sequence);
        }
    }
    const uint32_t status = getFirstError();
    // The declared variables were given a plain pointer to the result variable, so its node is
    // kept until finishParse has run.
    finishParse();
    m_resultVariable.reset();
    if (status == 0)
        tree = std::move(parsed);
    return status;
}

// Moves to the first token that is not a line end, a colon or a Rem comment; the end of the text
// counts as such a token. False comes only from a failed advanceToken.
bool FLBasicSyntaxFormParser::skipSeparators()
{
    for (;;) {
        const uint32_t code = getTokenCode();
        if (code == FLToken::Rem)
            skipToEndOfLine();
        else if (code != FLToken::LineEnd && code != FLToken::Colon)
            return true;
        if (!advanceToken())
            return false;
    }
}

bool FLBasicSyntaxFormParser::parseBody(FLNodePtr& node)
{
    if (!skipSeparators())
        return false;
    FLNodePtr option;
    // Option is accepted only here, before the first statement, and must be followed by a
    // separator or the end of the text. The separator is left in place, where parseStatements
    // reads it as following an empty statement.
    if (getTokenCode() == FLToken::Option) {
        if (!parseOptionLoop(option))
            return false;
        const uint32_t code = getTokenCode();
        if (code != NK_End && code != FLToken::LineEnd && code != FLToken::Colon)
            return setParseErrorAt(ParserError::TextAfterFormula, getToken().getStart(), getTextLength());
    }
    FLNodePtr statements;
    if (!parseStatements(statements, false))
        return false;
    node = std::move(option);
    return joinSequence(node, std::move(statements), startOf(statements));
}

bool FLBasicSyntaxFormParser::parseOptionLoop(FLNodePtr& node)
{
    return parseOptionLoopWith(node, u"Loop");
}

// Parses statements parted by colons and, unless singleLine is set, by line ends, and joins them
// into one sequence. It ends at the first token that is no separator, such as Else, Loop or End,
// and leaves it for the caller to check. With no real statement the node is null, which callers
// must expect. singleLine is for the one-line If, whose branches end with the line.
bool FLBasicSyntaxFormParser::parseStatements(FLNodePtr& node, bool singleLine)
{
    FLNodePtr sequence;
    if (!parseStatement(sequence))
        return false;
    for (;;) {
        const uint32_t code = getTokenCode();
        if (code != FLToken::Colon && (singleLine || code != FLToken::LineEnd))
            break;
        const uint32_t start = getToken().getStart();
        if (!advanceToken())
            return false;
        FLNodePtr statement;
        if (!parseStatement(statement))
            return false;
        if (!joinSequence(sequence, std::move(statement), start))
            return false;
    }
    node = std::move(sequence);
    return true;
}

bool FLBasicSyntaxFormParser::parseStatement(FLNodePtr& node)
{
    // Blocks nest through parseStatement, so the guard here bounds the depth of the recursion.
    NestingGuard guard(*this);
    if (!guard.entered())
        return false;
    switch (getTokenCode()) {
    // A token that closes or divides a block, or a separator, means an empty statement: the node
    // stays null and the token is not consumed. That is how blank lines and empty blocks pass, and
    // how the enclosing parser gets to see its own closing keyword.
    case NK_End:
    case FLToken::Else:
    case FLToken::ElseIf:
    case FLToken::End:
    case FLToken::Loop:
    case FLToken::Wend:
    case FLToken::Next:
    case FLToken::Case:
    case FLToken::LineEnd:
    case FLToken::Colon:
        return true;
    case NK_FunctionName:
    case FLToken::Call:
        return parseCallStatement(node);
    case NK_Variable:
    case FLToken::Let:
        return parseAssignment(node);
    case FLToken::Shared:
    case FLToken::Global:
    case FLToken::Local:
    case FLToken::Dim:
        return parseDeclaration(node);
    case NK_If:
        return parseIf(node);
    case FLToken::Do:
        return parseDo(node);
    case NK_For:
        return parseFor(node);
    case FLToken::While:
        return parseWhile(node);
    case FLToken::Exit:
        return parseExit(node);
    case FLToken::Select:
        return parseSelect(node);
    case NK_Redim:
        return parseRedim(node);
    case FLToken::Rem:
        // Once the rest of the line is skipped, the next token is the line end or the end of the
        // text, so the comment counts as an empty statement.
        skipToEndOfLine();
        return advanceToken();
    default:
        return setParseError(ParserError::StatementExpected);
    }
}

bool FLBasicSyntaxFormParser::parseCallStatement(FLNodePtr& node)
{
    if (getTokenCode() == FLToken::Call) {
        if (!advanceToken())
            return false;
        if (getTokenCode() != NK_FunctionName)
            return setParseError(ParserError::FunctionNameExpected);
    }
    return parseCall(node);
}

bool FLBasicSyntaxFormParser::parseAssignment(FLNodePtr& node)
{
    if (getTokenCode() == FLToken::Let) {
        if (!advanceToken())
            return false;
        if (getTokenCode() != NK_Variable)
            return setParseError(ParserError::VariableNameExpected);
    }
    FLNodePtr target;
    bool indexed = false;
    if (!parseIndexedTarget(BasicIndexBrackets, target, indexed))
        return false;
    if (!expectToken(NK_Equal, ParserError::EqualsSignExpected))
        return false;
    FLNodePtr value;
    if (!parseExpression(value) || !requireOperand(value))
        return false;
    return makeBinary(indexed ? NK_AssignElement : NK_Assign, std::move(target), std::move(value), node);
}

// Gives a branch the value True after its statements, whatever they yield themselves: "x = 1"
// becomes a sequence of the assignment and True. An empty branch becomes the constant alone, with
// an empty span at the given offset, so that branches made here are never null.
bool FLBasicSyntaxFormParser::branchWithTrue(FLNodePtr branch, uint32_t at, FLNodePtr& node)
{
    const uint32_t start = branch ? branch->getStart() : at;
    const uint32_t end = branch ? branch->getEnd() : at;
    FLNodePtr constant;
    if (FLParseTreeNode::makeBoolean(1, start, end, constant) != 0)
        return setParseError(Status::MemoryFull);
    if (!branch) {
        node = std::move(constant);
        return true;
    }
    return makeInnerAt(NK_Sequence, start, end, std::move(branch), std::move(constant), node);
}

// An apostrophe comment may precede the line end, since nextToken drops it. A colon, a Rem or the
// end of the text is refused.
bool FLBasicSyntaxFormParser::expectLineEnd()
{
    return expectToken(FLToken::LineEnd, ParserError::LineEndExpected);
}

bool FLBasicSyntaxFormParser::parseIf(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    FLNodePtr condition;
    if (!parseExpression(condition) || !requireOperand(condition))
        return false;
    uint32_t thenAt = 0;
    if (!expectToken(FLToken::Then, ParserError::KeywordMissing, thenAt, u"Then"))
        return false;

    // Anything but a line end after Then selects the one-line form, which has no End If. The line
    // end after it is left for the enclosing parseStatements.
    if (getTokenCode() != FLToken::LineEnd) {
        FLNodePtr thenStatements;
        if (!parseStatements(thenStatements, true))
            return false;
        FLNodePtr thenBranch;
        if (!branchWithTrue(std::move(thenStatements), thenAt, thenBranch))
            return false;
        FLNodePtr elseBranch;
        // In nested one-line Ifs the innermost one gets here first and takes the Else: in "If a
        // Then If b Then x = 1 Else x = 2" the Else belongs to b.
        if (getTokenCode() == FLToken::Else) {
            const uint32_t elseAt = getToken().getEnd();
            if (!advanceToken())
                return false;
            FLNodePtr elseStatements;
            if (!parseStatements(elseStatements, true) ||
                !branchWithTrue(std::move(elseStatements), elseAt, elseBranch))
                return false;
        }
        // The offsets are read before the call because the order in which arguments are evaluated
        // is not fixed, and the branches are moved in it. Without an Else the else branch stays
        // null.
        const uint32_t end = elseBranch ? elseBranch->getEnd() : thenBranch->getEnd();
        const uint32_t thenStart = thenBranch->getStart();
        FLNodePtr thenElse;
        if (!makeInnerAt(NK_ThenElse, thenStart, end, std::move(thenBranch), std::move(elseBranch), thenElse))
            return false;
        return makeInnerAt(NK_If, start, end, std::move(condition), std::move(thenElse), node);
    }

    // The block form: each if node of the chain waits for the branch after
    // it, and all of them end where the last branch ends.
    IfChain chain;
    uint32_t ifStart = start;
    for (;;) {
        FLNodePtr statements;
        if (!parseStatements(statements, false))
            return false;
        FLNodePtr branch;
        if (!branchWithTrue(std::move(statements), getToken().getStart(), branch))
            return false;
        if (!appendIf(chain, ifStart, std::move(condition), std::move(branch)))
            return false;
        if (getTokenCode() != FLToken::ElseIf)
            break;
        ifStart = getToken().getStart();
        if (!advanceToken())
            return false;
        // The previous condition has been moved into the chain, so the same variable takes the
        // next one.
        if (!parseExpression(condition) || !requireOperand(condition))
            return false;
        if (!expectToken(FLToken::Then, ParserError::KeywordMissing, u"Then") || !expectLineEnd())
            return false;
    }
    FLNodePtr otherwise;
    if (getTokenCode() == FLToken::Else) {
        if (!advanceToken() || !expectLineEnd())
            return false;
        FLNodePtr statements;
        if (!parseStatements(statements, false))
            return false;
        if (!branchWithTrue(std::move(statements), getToken().getStart(), otherwise))
            return false;
    }
    // An ElseIf or a second Else after the Else branch also ends up here and is reported as a
    // missing End If.
    if (!expectToken(FLToken::End, ParserError::BlockEndExpected, u"End If"))
        return false;
    if (!expectToken(NK_If, ParserError::KeywordMissing, u"If"))
        return false;
    closeIfChain(chain, std::move(otherwise));
    node = std::move(chain.chain);
    return true;
}

// Expects While or Until as the current token and yields the condition for going on with the loop.
// Until is turned round with a Not node, so "Until x = 5" becomes Not (x = 5) and the loop nodes
// need to know only one sense.
bool FLBasicSyntaxFormParser::parseLoopCondition(FLNodePtr& condition)
{
    const bool until = getTokenCode() == FLToken::Until;
    if (!advanceToken())
        return false;
    FLNodePtr test;
    if (!parseExpression(test) || !requireOperand(test))
        return false;
    if (!until) {
        condition = std::move(test);
        return true;
    }
    const uint32_t start = test->getStart();
    const uint32_t end = test->getEnd();
    return makeInnerAt(NK_Not, start, end, std::move(test), nullptr, condition);
}

// The condition stands either after Do, tested before the body, or after Loop, tested after it.
// The children follow the source order: condition then body for NK_WhileDo, body then condition
// for NK_DoWhile.
bool FLBasicSyntaxFormParser::parseDo(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    const uint32_t code = getTokenCode();
    if (code == FLToken::While || code == FLToken::Until) {
        FLNodePtr condition;
        if (!parseLoopCondition(condition) || !expectLineEnd())
            return false;
        FLNodePtr body;
        if (!parseStatements(body, false))
            return false;
        uint32_t end = 0;
        if (!expectToken(FLToken::Loop, ParserError::KeywordMissing, end, u"Loop"))
            return false;
        return makeInnerAt(NK_WhileDo, start, end, std::move(condition), std::move(body), node);
    }
    if (!expectToken(FLToken::LineEnd, ParserError::KeywordMissing, u"While"))
        return false;
    FLNodePtr body;
    if (!parseStatements(body, false))
        return false;
    if (!expectToken(FLToken::Loop, ParserError::KeywordMissing, u"Loop"))
        return false;
    // A Do without a condition at the top must have one here; a loop with none at either end is
    // refused.
    if (getTokenCode() != FLToken::While && getTokenCode() != FLToken::Until)
        return setParseError(ParserError::KeywordMissing, u"While");
    FLNodePtr condition;
    if (!parseLoopCondition(condition))
        return false;
    const uint32_t end = condition->getEnd();
    return makeInnerAt(NK_DoWhile, start, end, std::move(body), std::move(condition), node);
}

bool FLBasicSyntaxFormParser::parseWhile(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    FLNodePtr condition;
    if (!parseExpression(condition) || !requireOperand(condition) || !expectLineEnd())
        return false;
    FLNodePtr body;
    if (!parseStatements(body, false))
        return false;
    uint32_t end = 0;
    if (!expectToken(FLToken::Wend, ParserError::KeywordMissing, end, u"Wend"))
        return false;
    return makeInnerAt(NK_WhileWend, start, end, std::move(condition), std::move(body), node);
}

bool FLBasicSyntaxFormParser::parseFor(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    // The loop variable must be declared already, as only declared names arrive as variable
    // tokens.
    if (getTokenCode() != NK_Variable)
        return setParseError(ParserError::VariableNameExpected);
    FLNodePtr variable;
    if (!copyToken(variable) || !advanceToken())
        return false;
    if (!expectToken(NK_Equal, ParserError::EqualsSignExpected))
        return false;
    FLNodePtr first;
    FLNodePtr bounds;
    if (!parseForBounds(u"To", first, bounds))
        return false;
    if (!expectLineEnd())
        return false;
    FLNodePtr body;
    if (!parseStatements(body, false))
        return false;
    uint32_t end = 0;
    if (!expectToken(FLToken::Next, ParserError::KeywordMissing, end, u"Next"))
        return false;
    // The name after Next may be left out, but a given one must be that of this loop. Undeclared
    // identifiers are let in too, so that a misspelt name is reported as a mismatch and not as
    // stray text. The name also extends the span of the loop.
    if (getTokenCode() == NK_Variable || getTokenCode() == NK_Identifier) {
        if (!FormulaNamesEqual(getToken().getText().GetString(), variable->getText().GetString()))
            return setParseError(ParserError::ForNextVariableMismatch);
        end = getToken().getEnd();
        if (!advanceToken())
            return false;
    }
    return makeFor(start, end, std::move(variable), std::move(first), std::move(bounds), std::move(body), node);
}

// Yields a node without children. Do and For are accepted everywhere, Function only in a custom
// function; any other word gives the error that asks for Do.
bool FLBasicSyntaxFormParser::parseExit(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    uint32_t kind = 0;
    if (getTokenCode() == FLToken::Do)
        kind = NK_ExitWhile;
    else if (getTokenCode() == NK_For)
        kind = NK_ExitFor;
    else if (getTokenCode() == FLToken::Function && parsingCustomFunction())
        kind = NK_ExitFunction;
    else
        return setParseError(ParserError::KeywordMissing, u"Do");
    const uint32_t end = getToken().getEnd();
    if (!advanceToken())
        return false;
    return makeInnerAt(kind, start, end, nullptr, nullptr, node);
}

// Turns the cases into an if chain like that of parseIf, with a hidden variable tying them to the
// selector. The selector is parsed once, and each case with values adds one link through
// appendSelectCase.
bool FLBasicSyntaxFormParser::parseSelect(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    if (getTokenCode() != FLToken::Case)
        return setParseError(ParserError::KeywordMissing, u"Case");
    FLParseTreeNode* hidden = nullptr;
    if (!declareSelectVariable(hidden) || !advanceToken())
        return false;
    FLNodePtr selector;
    // Blank lines and comments may stand before the first Case.
    if (!parseExpression(selector) || !requireOperand(selector) || !expectLineEnd() || !skipSeparators())
        return false;

    IfChain select;
    FLNodePtr otherwise;
    while (getTokenCode() == FLToken::Case) {
        const uint32_t caseStart = getToken().getStart();
        if (!advanceToken())
            return false;
        if (getTokenCode() == FLToken::Else) {
            if (!advanceToken() || !expectLineEnd())
                return false;
            FLNodePtr statements;
            if (!parseStatements(statements, false) ||
                !branchWithTrue(std::move(statements), getToken().getStart(), otherwise))
                return false;
            // Case Else must come last: another Case after it fails the check for End below.
            break;
        }
        FLNodePtr values;
        if (!parseExpressionList(values) || !requireOperand(values) || !expectLineEnd())
            return false;
        FLNodePtr statements;
        if (!parseStatements(statements, false))
            return false;
        FLNodePtr branch;
        if (!branchWithTrue(std::move(statements), getToken().getStart(), branch))
            return false;
        if (!appendSelectCase(select, *hidden, selector, caseStart, std::move(values), std::move(branch)))
            return false;
    }
    if (!expectToken(FLToken::End, ParserError::BlockEndExpected, u"End Select"))
        return false;
    uint32_t last = 0;
    if (!expectToken(FLToken::Select, ParserError::KeywordMissing, last, u"Select"))
        return false;

    // Without a case that has values there is no chain and the hidden variable is not needed, so
    // its declaration is withdrawn. The selector stays in the tree, followed by the Case Else
    // branch or True: a Select Case x with no cases becomes the sequence of x and True.
    if (!select.chain) {
        forgetDeclaredVariable(hidden);
        if (!otherwise && FLParseTreeNode::makeBoolean(1, last, last, otherwise) != 0)
            return setParseError(Status::MemoryFull);
        return makeInnerAt(NK_Sequence, start, last, std::move(selector), std::move(otherwise), node);
    }
    closeIfChain(select, std::move(otherwise));
    // The first link started at its Case keyword; as the root it has to cover the whole statement
    // up to the closing Select.
    select.chain->setSpan(start, last);
    node = std::move(select.chain);
    return true;
}

bool FLBasicSyntaxFormParser::parseRedim(FLNodePtr& node)
{
    uint32_t start = 0;
    uint32_t kind = 0;
    if (!parseRedimStart(start, kind))
        return false;
    FLNodePtr items;
    for (;;) {
        // The first item's span starts at the statement itself, later ones at their own first
        // token.
        const uint32_t itemStart = items ? getToken().getStart() : start;
        FLNodePtr item;
        if (!parseRedimItem(BasicIndexBrackets, kind, itemStart, item) ||
            !joinSequence(items, std::move(item), itemStart))
            return false;
        if (getTokenCode() != FLToken::Comma)
            break;
        if (!advanceToken())
            return false;
    }
    node = std::move(items);
    return true;
}

// Without an As clause it succeeds, leaves the type as the caller preset it and reports through
// written that none was given.
bool FLBasicSyntaxFormParser::parseAsClause(FLValueType& type, bool& written)
{
    written = getTokenCode() == FLToken::As;
    if (!written)
        return true;
    return advanceToken() && parseRangeTypeName(type, u"String");
}

// A variable token means that the name is already declared. A function name may be declared and
// then stands for the variable.
bool FLBasicSyntaxFormParser::checkDeclarableName()
{
    const uint32_t code = getTokenCode();
    if (code == NK_Variable)
        return setParseError(ParserError::VariableRedeclared);
    if (code != NK_Identifier && code != NK_FunctionName)
        return setParseError(ParserError::VariableNameExpected);
    return true;
}

// Makes the variable node and registers it, so that the name counts as a variable from the next
// token read. In "Dim a, a" the second a is therefore refused by checkDeclarableName.
bool FLBasicSyntaxFormParser::declareVariable(const CString& name, FLValueType type, uint32_t scope, uint32_t start,
                                              uint32_t end, FLNodePtr& node)
{
    if (FLParseTreeNode::makeVariable(name, type, scope, start, end, node) != 0)
        return setParseError(Status::MemoryFull);
    addDeclaredVariable(node.get());
    return true;
}

// Parses the comma-separated names after Dim, Local, Global or Shared, which all take the scope of
// that keyword; Dim means Local. Each item becomes a declaration, and a sized array a
// NK_RedimPreserve node around its declaration: "Dim a(5) As Number" holds the declaration of a
// and the size 5. In "Dim a, b" at offset 0 the first item starts at 0 and the second at 7.
bool FLBasicSyntaxFormParser::parseDeclaration(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    uint32_t scope = FLScope::Local;
    if (getTokenCode() == FLToken::Shared)
        scope = FLScope::Shared;
    else if (getTokenCode() == FLToken::Global)
        scope = FLScope::Global;
    if (parsingCustomFunction() && scope != FLScope::Local)
        return setParseError(ParserError::OnlyLocalVariables);
    if (!advanceToken())
        return false;
    FLNodePtr items;
    for (;;) {
        if (!checkDeclarableName())
            return false;
        const CString name = getToken().getText();
        const uint32_t itemStart = items ? getToken().getStart() : start;
        uint32_t end = getToken().getEnd();
        if (!advanceToken())
            return false;
        bool isArray = false;
        FLNodePtr size;
        if (getTokenCode() == FLToken::LeftParen) {
            isArray = true;
            // The size is not required: empty brackets leave it null and declare an array without
            // a resize.
            if (!advanceToken() || !parseExpression(size) ||
                !expectToken(FLToken::RightParen, ParserError::RightParenMissing, end))
                return false;
        }
        FLValueType type = FLValueType(28);
        bool typed = false;
        // An array with a size must name its element type; "Dim a()" may do without.
        if (size && getTokenCode() != FLToken::As)
            return setParseError(ParserError::AsClauseRequired);
        if (!parseAsClause(type, typed))
            return false;
        // The As clause names the element type, so the change to the array type has to come after
        // it.
        if (isArray)
            type = ToArrayValueType(type);
        FLNodePtr declaration;
        if (!declareVariable(name, type, scope, itemStart, end, declaration))
            return false;
        FLNodePtr item = std::move(declaration);
        if (size) {
            const uint32_t sizeEnd = size->getEnd() > end ? size->getEnd() : end;
            FLNodePtr sized;
            if (!makeInnerAt(NK_RedimPreserve, itemStart, sizeEnd, std::move(item), std::move(size), sized))
                return false;
            item = std::move(sized);
        }
        if (!joinSequence(items, std::move(item), itemStart))
            return false;
        if (getTokenCode() != FLToken::Comma)
            break;
        if (!advanceToken())
            return false;
    }
    node = std::move(items);
    return true;
}

bool FLBasicSyntaxFormParser::parseFunctionDefinition(FLNodePtr& node)
{
    if (!skipSeparators())
        return false;
    const uint32_t start = getToken().getStart();
    if (!expectToken(FLToken::Function, ParserError::KeywordMissing, u"Function"))
        return false;
    // The name after Function must be that of the field being edited. It arrives as a variable
    // token because parseFormula registered the result variable beforehand.
    if (getTokenCode() != NK_Variable ||
        !FormulaNamesEqual(getToken().getText().GetString(), m_resultVariable->getText().GetString()))
        return setParseError(ParserError::CustomFunctionNameExpected, m_resultVariable->getText());
    if (!advanceToken())
        return false;
    FLNodePtr parameters;
    if (getTokenCode() == FLToken::LeftParen) {
        if (!advanceToken() || !parseParameters(parameters))
            return false;
        if (!expectToken(FLToken::RightParen, ParserError::RightParenMissing))
            return false;
    }
    FLValueType resultType = m_resultVariable->getValueType();
    bool typed = false;
    if (!parseAsClause(resultType, typed))
        return false;
    // The type is set before the body is parsed, so that the statements in it meet the result
    // variable with its declared type.
    m_resultVariable->setValueType(resultType);
    if (!expectLineEnd())
        return false;
    FLNodePtr body;
    if (!parseStatements(body, false))
        return false;
    if (!expectToken(FLToken::End, ParserError::BlockEndExpected, u"End Function"))
        return false;
    uint32_t end = 0;
    // Blank lines and comments after End Function are passed here, or parseFormula would report
    // them as text after the formula.
    if (!expectToken(FLToken::Function, ParserError::KeywordMissing, end, u"Function") || !skipSeparators())
        return false;
    // An empty body is accepted when an As clause gave the type: the function then just reads its
    // result variable. With no type either, it is an error.
    if (!body && typed) {
        if (FLParseTreeNode::makeVariable(m_resultVariable->getText(), resultType, FLScope::Local, end, end, body) !=
            0)
            return setParseError(Status::MemoryFull);
    }
    if (!body)
        return setParseError(ParserError::OperandExpected);
    return makeInnerAt(NK_FunctionDef, start, end, std::move(parameters), std::move(body), node);
}

bool FLBasicSyntaxFormParser::parseParameters(FLNodePtr& node)
{
    std::vector<FLNodePtr> parameters;
    bool optionalSeen = false;
    // A closing bracket ends the list only before the first parameter. After a comma the loop is
    // entered again, so "(a, )" fails on the missing name.
    while (getTokenCode() != FLToken::RightParen || !parameters.empty()) {
        const uint32_t start = getToken().getStart();
        const bool optional = getTokenCode() == FLToken::Optional;
        if (optional && !advanceToken())
            return false;
        // Once a parameter is optional, those after it must be optional as well.
        if (!optional && optionalSeen)
            return setParseError(ParserError::KeywordMissing, u"Optional");
        optionalSeen = optionalSeen || optional;
        if (!checkDeclarableName())
            return false;
        const CString name = getToken().getText();
        uint32_t end = getToken().getEnd();
        if (!advanceToken())
            return false;
        bool isArray = false;
        if (getTokenCode() == FLToken::LeftParen) {
            if (!advanceToken() || !expectToken(FLToken::RightParen, ParserError::RightParenMissing, end))
                return false;
            isArray = true;
        }
        FLValueType type = FLValueType(28);
        bool typed = false;
        if (!parseAsClause(type, typed))
            return false;
        if (isArray)
            type = ToArrayValueType(type);
        FLNodePtr parameter;
        if (!declareVariable(name, type, FLScope::Local, start, end, parameter))
            return false;
        // The default value is parsed last, when the parameter has its final type, array or not.
        if (optional && !parseOptionalDefault(parameter, NK_Equal, ParserError::EqualsSignExpected))
            return false;
        parameters.push_back(std::move(parameter));
        if (getTokenCode() != FLToken::Comma)
            break;
        if (!advanceToken())
            return false;
    }
    return makeCellList(parameters, node);
}

// A bracket that still follows a complete primary is an index. The brackets of a call belong to
// parseCall and are gone by then.
bool FLBasicSyntaxFormParser::parseSubscripts(FLNodePtr& node)
{
    if (!parsePrimary(node))
        return false;
    return !node || getTokenCode() != BasicIndexBrackets.open || extendSubscripts(BasicIndexBrackets, node);
}

// Parses a constant, field, variable, call or bracketed expression. At any other token it succeeds
// with a null node, which callers that need an operand reject through requireOperand and which
// parseDeclaration uses to recognise empty brackets.
bool FLBasicSyntaxFormParser::parsePrimary(FLNodePtr& node)
{
    switch (getTokenCode()) {
    case NK_Variable:
    case NK_NumberConst:
    case NK_BooleanConst:
    case NK_StringConst:
    case NK_Field:
    case NK_DateTimeConst:
    case NK_CurrencyConst:
        return copyToken(node) && advanceToken();
    case NK_FunctionName:
        return parseCall(node);
    case FLToken::LeftParen: {
        const uint32_t start = getToken().getStart();
        if (!advanceToken())
            return false;
        FLNodePtr inside;
        if (!parseExpression(inside) || !requireOperand(inside))
            return false;
        uint32_t end = 0;
        if (!expectToken(FLToken::RightParen, ParserError::RightParenMissing, end))
            return false;
        // Brackets get no node of their own; the inner expression's span is widened to include
        // them, so in "(a)" at offset 0 the node for a covers 0 to 3.
        inside->setSpan(start, end);
        node = std::move(inside);
        return true;
    }
    default:
        return true;
    }
}
