/*
 * Parses a default-syntax formula by recursive descent, taking one current token at a time and
 * building the tree from the bottom up. parseFormula picks a function definition or an ordinary
 * body, parseStatements joins what ";" separates, and parseStatement sends loops and exits to
 * their own methods and the rest to the shared expression levels. parsePrimary handles the
 * operands, among them "if", "select", assignments and declarations, which therefore can stand
 * inside an expression. The methods share the current token: each starts with the first token of
 * its construct current and, on success, leaves the token after it current. Declarations also
 * change what the parser knows of later names, so source order matters.
 */
#include "formula/parser/FLLumoraSyntaxFormParser.h"

#include "formula/errors/ParserErrors.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(FLLumoraSyntaxFormParser, FLFormParser)

namespace {

constexpr FLIndexBrackets LumoraIndexBrackets{FLToken::LeftBracket, FLToken::RightBracket,
                                              ParserError::LeftBracketExpected, ParserError::RightBracketMissing};

} // namespace

uint32_t FLLumoraSyntaxFormParser::parseFormula(const CString& text, RDFieldDefinitionInterface* formula,
                                                FLNodePtr& tree)
{
    // Cleared first, so that a failed parse cannot leave the caller with an older tree.
    tree.reset();
    if (!beginParse(text, formula))
        return getFirstError();
    FLNodePtr parsed;
    bool ok = advanceToken();
    if (ok)
        ok = parsingCustomFunction() ? parseFunctionDefinition(parsed) : parseBody(parsed);
    // A body stops at the first token it cannot use, so leftovers show up only here. In "1 )" the
    // number is parsed, ")" stays current, and the error spans from it to the end of the text.
    if (ok && getTokenCode() != NK_End)
        setParseErrorAt(ParserError::TextAfterFormula, getToken().getStart(), getTextLength());
    // The recorded error decides the outcome, not `ok`, which the check for leftover text does not
    // update. It is read before finishParse ends the parse.
    const uint32_t status = getFirstError();
    finishParse();
    // `parsed` may hold nothing even on success, as for an empty formula; the tree is then empty
    // and the status 0.
    if (status == 0)
        tree = std::move(parsed);
    return status;
}

// Handles the loop option, which is recognised only as the first thing in the formula. "option
// loop 50; x" becomes a sequence of the option node and the statements after it.
bool FLLumoraSyntaxFormParser::parseBody(FLNodePtr& node)
{
    if (getTokenCode() != FLToken::Option)
        return parseStatements(node, false);
    FLNodePtr option;
    if (!parseOptionLoop(option))
        return false;
    // The option alone is a complete formula; anything else after it has to begin with ";".
    if (getTokenCode() == NK_End) {
        node = std::move(option);
        return true;
    }
    if (getTokenCode() != FLToken::Semicolon)
        return setParseErrorAt(ParserError::TextAfterFormula, getToken().getStart(), getTextLength());
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    FLNodePtr statements;
    if (!parseStatements(statements, false))
        return false;
    node = std::move(option);
    // `statements` may hold no node, as after "option loop 50;", and joinSequence accepts that.
    return joinSequence(node, std::move(statements), start);
}

// The single-line flag has no effect in this syntax, where only ";" separates statements and line
// ends play no part here.
bool FLLumoraSyntaxFormParser::parseStatements(FLNodePtr& node, bool)
{
    if (!parseStatement(node))
        return false;
    return getTokenCode() != FLToken::Semicolon || extendStatements(node);
}

bool FLLumoraSyntaxFormParser::extendStatements(FLNodePtr& sequence)
{
    // Each round adds one statement on the right, so "a; b; c" becomes ((a, b), c). Between two
    // semicolons parseStatement yields no node and joinSequence takes it as none, so an empty
    // statement is no error.
    while (getTokenCode() == FLToken::Semicolon) {
        const uint32_t start = getToken().getStart();
        if (!advanceToken())
            return false;
        FLNodePtr statement;
        if (!parseStatement(statement))
            return false;
        if (!joinSequence(sequence, std::move(statement), start))
            return false;
    }
    return true;
}

bool FLLumoraSyntaxFormParser::parseOptionLoop(FLNodePtr& node)
{
    return parseOptionLoopWith(node, u"loop");
}

// Control structures without a value of their own in the operand switch are caught here;
// everything else is read as an expression.
bool FLLumoraSyntaxFormParser::parseStatement(FLNodePtr& node)
{
    const uint32_t code = getTokenCode();
    if (code == FLToken::Exit)
        return parseExit(node);
    // An expression counts its own level.
    if (code != FLToken::Do && code != NK_For && code != FLToken::While)
        return parseExpression(node);
    // Loop bodies come straight back to parseStatement without passing through an expression, so
    // text such as "do do do" would otherwise nest uncounted. The guard must live until the loop
    // is parsed, because its level counts only while it is alive. An exit has no body and needs
    // none.
    NestingGuard guard(*this);
    if (!guard.entered())
        return false;
    if (code == FLToken::Do)
        return parseDo(node);
    return code == NK_For ? parseFor(node) : parseWhile(node);
}

bool FLLumoraSyntaxFormParser::parseDo(FLNodePtr& node)
{
    FLNodePtr keyword;
    if (!copyToken(keyword) || !advanceToken())
        return false;
    FLNodePtr body;
    // The body is exactly one statement. Several need parentheses, as in "do (a; b) while c",
    // where parseParenthesised reads the whole sequence.
    if (!parseStatement(body) || !requireOperand(body))
        return false;
    if (!expectToken(FLToken::While, ParserError::KeywordMissing, u"while"))
        return false;
    FLNodePtr condition;
    if (!parseExpression(condition) || !requireOperand(condition))
        return false;
    // Both positions are read before the call because its arguments move the nodes away, and the
    // order in which arguments are evaluated is not fixed.
    const uint32_t start = keyword->getStart();
    const uint32_t end = condition->getEnd();
    return makeInnerAt(NK_DoWhile, start, end, std::move(body), std::move(condition), node);
}

bool FLLumoraSyntaxFormParser::parseWhile(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    FLNodePtr condition;
    if (!parseExpression(condition) || !requireOperand(condition))
        return false;
    if (!expectToken(FLToken::Do, ParserError::KeywordMissing, u"do"))
        return false;
    FLNodePtr body;
    if (!parseStatement(body) || !requireOperand(body))
        return false;
    const uint32_t end = body->getEnd();
    // The condition is the first child and the body the second, the reverse of the do-while node,
    // so code that walks the tree must tell the two kinds apart.
    return makeInnerAt(NK_WhileDo, start, end, std::move(condition), std::move(body), node);
}

bool FLLumoraSyntaxFormParser::parseFor(FLNodePtr& node)
{
    FLNodePtr keyword;
    if (!copyToken(keyword) || !advanceToken())
        return false;
    // The counter has to be known as a variable already. A new name arrives as an identifier, the
    // case parseDeclaration handles, and is refused here.
    if (getTokenCode() != NK_Variable)
        return setParseError(ParserError::VariableNameExpected);
    FLNodePtr variable;
    if (!copyToken(variable) || !advanceToken())
        return false;
    // The assignment must follow the name directly, so an array element cannot be the counter.
    if (!expectToken(FLToken::Assign, ParserError::AssignmentExpected))
        return false;
    FLNodePtr first;
    FLNodePtr bounds;
    if (!parseForBounds(u"to", first, bounds))
        return false;
    if (!expectToken(FLToken::Do, ParserError::KeywordMissing, u"do"))
        return false;
    FLNodePtr body;
    if (!parseStatement(body) || !requireOperand(body))
        return false;
    const uint32_t start = keyword->getStart();
    const uint32_t end = body->getEnd();
    return makeFor(start, end, std::move(variable), std::move(first), std::move(bounds), std::move(body), node);
}

bool FLLumoraSyntaxFormParser::parseExit(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    // Kept because the next advanceToken replaces the token, while the choice of node kind comes
    // after it.
    const uint32_t code = getTokenCode();
    if (code != NK_For && code != FLToken::While)
        return setParseError(ParserError::KeywordMissing, u"while");
    const uint32_t end = getToken().getEnd();
    if (!advanceToken())
        return false;
    return makeInnerAt(code == NK_For ? NK_ExitFor : NK_ExitWhile, start, end, nullptr, nullptr, node);
}

bool FLLumoraSyntaxFormParser::parseSubscripts(FLNodePtr& node)
{
    if (!parsePrimary(node))
        return false;
    // With no primary there is nothing to index and the empty result passes up as success.
    // Otherwise "[1, 2, 3][2]" reads the array first and then takes "[2]" as its subscript. A
    // variable's first index is already consumed in parseVariableUse.
    return !node || getTokenCode() != LumoraIndexBrackets.open || extendSubscripts(LumoraIndexBrackets, node);
}

bool FLLumoraSyntaxFormParser::takeToken(FLNodePtr& node)
{
    // The copy has to come first, since advancing replaces the token.
    return copyToken(node) && advanceToken();
}

// Chooses the construct from the current token alone, without looking ahead. A token that starts
// no operand, such as ")" or the end, falls through to parseDeclaration, which consumes nothing
// and returns no node.
bool FLLumoraSyntaxFormParser::parsePrimary(FLNodePtr& node)
{
    switch (getTokenCode()) {
    case NK_NumberConst:
    case NK_BooleanConst:
    case NK_StringConst:
    case NK_Field:
    case NK_DateTimeConst:
    case NK_CurrencyConst:
        return takeToken(node);
    case NK_FunctionName:
        return parseCall(node);
    case NK_Variable:
        return parseVariableUse(node);
    case FLToken::LeftParen:
        return parseParenthesised(node);
    case FLToken::LeftBracket:
        return parseArrayLiteral(node);
    case NK_If:
        return parseIf(node, u"then");
    case FLToken::Select:
        return parseSelect(node);
    case NK_Redim:
        return parseRedim(node);
    default:
        return parseDeclaration(node);
    }
}

// Reads a variable or one of its elements first and only then looks for an assignment, because
// "x[1]" begins the same way in "x[1] + 2" and "x[1] := 2".
bool FLLumoraSyntaxFormParser::parseVariableUse(FLNodePtr& node)
{
    FLNodePtr target;
    bool indexed = false;
    if (!parseIndexedTarget(LumoraIndexBrackets, target, indexed))
        return false;
    if (getTokenCode() == FLToken::Assign) {
        if (!advanceToken())
            return false;
        FLNodePtr value;
        // The value is a full expression and may itself assign: "a := b := 3" gives b the value 3
        // and a the result, as a := (b := 3).
        if (!parseExpression(value) || !requireOperand(value))
            return false;
        return makeBinary(indexed ? NK_AssignElement : NK_Assign, std::move(target), std::move(value), node);
    }
    // parseIndexedTarget returns variable and index as a list cell. When the element is read
    // rather than assigned, the same cell is relabelled as a subscript node instead of building a
    // new one.
    if (indexed)
        target->setKind(NK_VariableSubscript);
    node = std::move(target);
    return true;
}

// Accepts a whole statement sequence, so "(x := 1; x + 1)" can serve as one operand or as a loop
// body.
bool FLLumoraSyntaxFormParser::parseParenthesised(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    FLNodePtr inside;
    if (!parseStatements(inside, false))
        return false;
    uint32_t end = 0;
    if (!expectToken(FLToken::RightParen, ParserError::RightParenMissing, end))
        return false;
    // No node stands for the parentheses; the inner node's span is widened to include them. "()"
    // leaves no node, which callers that need an operand report.
    if (inside)
        inside->setSpan(start, end);
    node = std::move(inside);
    return true;
}

bool FLLumoraSyntaxFormParser::parseArrayLiteral(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    FLNodePtr items;
    // At least one item is required, so "[]" is an error.
    if (!parseExpressionList(items) || !requireOperand(items))
        return false;
    uint32_t end = 0;
    if (!expectToken(FLToken::RightBracket, ParserError::RightBracketMissing, end))
        return false;
    return makeInnerAt(NK_Array, start, end, std::move(items), nullptr, node);
}

// Builds an if node over the condition and a then/else node. That second node is made even without
// an "else", with an empty second child, so the shape of the tree stays the same.
bool FLLumoraSyntaxFormParser::parseIf(FLNodePtr& node, const char16_t* thenWord)
{
    const uint32_t start = getToken().getStart();
    if (!advanceToken())
        return false;
    FLNodePtr condition;
    if (!parseExpression(condition) || !requireOperand(condition))
        return false;
    if (!expectToken(FLToken::Then, ParserError::KeywordMissing, thenWord))
        return false;
    FLNodePtr thenStatement;
    if (!parseStatement(thenStatement) || !requireOperand(thenStatement))
        return false;
    FLNodePtr elseStatement;
    if (getTokenCode() == FLToken::Else) {
        if (!advanceToken())
            return false;
        if (getTokenCode() == NK_If) {
            // A chained "else if" recurses here, not through an expression.
            NestingGuard guard(*this);
            if (!guard.entered() || !parseIf(elseStatement, u"Then"))
                return false;
        } else if (!parseStatement(elseStatement)) {
            return false;
        }
        // Once "else" is written, a statement must follow it; leaving out the whole branch is
        // allowed.
        if (!requireOperand(elseStatement))
            return false;
    }
    // Taken before the branches are moved into their node. The if node ends with the last branch
    // present, so both nodes share this end.
    const uint32_t end = elseStatement ? elseStatement->getEnd() : thenStatement->getEnd();
    const uint32_t thenStart = thenStatement->getStart();
    FLNodePtr thenElse;
    if (!makeInnerAt(NK_ThenElse, thenStart, end, std::move(thenStatement), std::move(elseStatement), thenElse))
        return false;
    return makeInnerAt(NK_If, start, end, std::move(condition), std::move(thenElse), node);
}

// Rewrites the statement as an if chain over a hidden variable, so the tree has no select node.
// `hidden` points to a node the parser keeps until the parse ends.
bool FLLumoraSyntaxFormParser::parseSelect(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    FLParseTreeNode* hidden = nullptr;
    if (!declareSelectVariable(hidden) || !advanceToken())
        return false;
    FLNodePtr selector;
    if (!parseExpression(selector) || !requireOperand(selector))
        return false;
    if (getTokenCode() != FLToken::Case) {
        // Without a case nothing will test the hidden variable, so its declaration is withdrawn.
        // The selector stays in the tree as the first half of a sequence, and the default branch
        // follows it.
        forgetDeclaredVariable(hidden);
        FLNodePtr otherwise;
        // With no default either, a boolean constant 1 of zero width at the current token takes
        // the place of the branch.
        if (getTokenCode() == FLToken::Default) {
            if (!advanceToken() || !expectToken(FLToken::Colon, ParserError::ColonExpected) ||
                !parseStatement(otherwise) || !requireOperand(otherwise))
                return false;
        } else if (FLParseTreeNode::makeBoolean(1, getToken().getStart(), getToken().getStart(), otherwise) != 0) {
            return setParseError(Status::MemoryFull);
        }
        const uint32_t end = otherwise->getEnd() > selector->getEnd() ? otherwise->getEnd() : selector->getEnd();
        return makeInnerAt(NK_Sequence, start, end, std::move(selector), std::move(otherwise), node);
    }

    IfChain select;
    while (getTokenCode() == FLToken::Case) {
        const uint32_t caseStart = getToken().getStart();
        if (!advanceToken())
            return false;
        FLNodePtr values;
        if (!parseExpressionList(values) || !requireOperand(values))
            return false;
        if (!expectToken(FLToken::Colon, ParserError::ColonExpected))
            return false;
        FLNodePtr statement;
        if (!parseStatement(statement) || !requireOperand(statement))
            return false;
        // `selector` goes by reference because only the first case uses it, in the assignment to
        // the hidden variable; later cases test that variable.
        if (!appendSelectCase(select, *hidden, selector, caseStart, std::move(values), std::move(statement)))
            return false;
    }
    FLNodePtr otherwise;
    if (getTokenCode() == FLToken::Default) {
        if (!advanceToken() || !expectToken(FLToken::Colon, ParserError::ColonExpected))
            return false;
        if (!parseStatement(otherwise) || !requireOperand(otherwise))
            return false;
    }
    const uint32_t end = closeIfChain(select, std::move(otherwise));
    // The chain has at least one if node, because the path without cases returned earlier. Its
    // head is given the span of the whole statement, starting at "select" and not at the first
    // case.
    select.chain->setSpan(start, end);
    node = std::move(select.chain);
    return true;
}

bool FLLumoraSyntaxFormParser::parseRedim(FLNodePtr& node)
{
    uint32_t start = 0;
    uint32_t kind = 0;
    // One variable per redim; the kind found by parseRedimStart has to be known before the item is
    // built.
    return parseRedimStart(start, kind) && parseRedimItem(LumoraIndexBrackets, kind, start, node);
}

bool FLLumoraSyntaxFormParser::parseDeclaration(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    // An unwritten scope means local inside a custom function and global elsewhere. A custom
    // function also refuses a written scope other than local.
    uint32_t scope = parsingCustomFunction() ? FLScope::Local : FLScope::Global;
    bool scopeWritten = true;
    switch (getTokenCode()) {
    case FLToken::Shared:
        scope = FLScope::Shared;
        break;
    case FLToken::Global:
        scope = FLScope::Global;
        break;
    case FLToken::Local:
        scope = FLScope::Local;
        break;
    default:
        scopeWritten = false;
        break;
    }
    if (scopeWritten) {
        if (parsingCustomFunction() && scope != FLScope::Local)
            return setParseError(ParserError::OnlyLocalVariables);
        if (!advanceToken())
            return false;
    } else if (getTokenCode() < FLToken::NumberVar || getTokenCode() > FLToken::StringVar) {
        return true;
    }
    FLValueType type = 0;
    if (!parseTypeName(type, u"numberVar"))
        return false;
    const uint32_t code = getTokenCode();
    // A known variable may be declared again with the same type; "numberVar x; stringVar x" fails
    // at the second x. The name of a function is accepted as a new variable name.
    if (code == NK_Variable) {
        if (getToken().getValueType() != type)
            return setParseError(ParserError::VariableRedeclaredWithOtherType);
    } else if (code != NK_Identifier && code != NK_FunctionName) {
        return setParseError(ParserError::VariableNameExpected);
    }
    const uint32_t end = getToken().getEnd();
    FLNodePtr declaration;
    if (FLParseTreeNode::makeVariable(getToken().getText(), type, scope, start, end, declaration) != 0)
        return setParseError(Status::MemoryFull);
    // Only new names are registered, and before the next token is read, so that the name is known
    // in its own initial value, as in "numberVar x := x + 1".
    if (code != NK_Variable)
        addDeclaredVariable(declaration.get());
    if (!advanceToken())
        return false;
    if (getTokenCode() != FLToken::Assign) {
        node = std::move(declaration);
        return true;
    }
    if (!advanceToken())
        return false;
    FLNodePtr value;
    if (!parseExpression(value) || !requireOperand(value))
        return false;
    // The declaration itself is the assignment's target; without ":=" it is returned alone.
    return makeBinary(NK_Assign, std::move(declaration), std::move(value), node);
}

bool FLLumoraSyntaxFormParser::parseFunctionDefinition(FLNodePtr& node)
{
    const uint32_t start = getToken().getStart();
    if (!expectToken(FLToken::Function, ParserError::KeywordMissing, u"function"))
        return false;
    if (!expectToken(FLToken::LeftParen, ParserError::LeftParenExpected))
        return false;
    FLNodePtr parameters;
    if (!parseParameters(parameters))
        return false;
    if (!expectToken(FLToken::RightParen, ParserError::RightParenMissing))
        return false;
    FLNodePtr body;
    // No closing word ends the body. It runs on as long as ";" joins statements, and parseFormula
    // refuses what is left over.
    if (!parseStatements(body, false) || !requireOperand(body))
        return false;
    const uint32_t end = body->getEnd();
    return makeInnerAt(NK_FunctionDef, start, end, std::move(parameters), std::move(body), node);
}

bool FLLumoraSyntaxFormParser::parseParameters(FLNodePtr& node)
{
    std::vector<FLNodePtr> parameters;
    bool optionalSeen = false;
    for (;;) {
        // Taken before "optional" is read past, so the parameter's span includes that word.
        const uint32_t start = getToken().getStart();
        const bool optional = getTokenCode() == FLToken::Optional;
        if (optional && !advanceToken())
            return false;
        // After one optional parameter the later ones must be optional too. ")" is let through, so
        // that parseTypeName deals with it.
        if (!optional && optionalSeen && getTokenCode() != FLToken::RightParen)
            return setParseError(ParserError::KeywordMissing, u"optional");
        // ")" ends the list here only when no parameter was read, which allows "()". After a comma
        // it goes on to parseTypeName, since a type must follow.
        if (!optional && parameters.empty() && getTokenCode() == FLToken::RightParen)
            break;
        optionalSeen = optionalSeen || optional;
        FLValueType type = 0;
        if (!parseTypeName(type, u"numberVar"))
            return false;
        // Stricter than parseDeclaration: a name already known as a variable is refused even with
        // the same type. In "(numberVar a, numberVar a)" the first a is registered below, so the
        // second one fails here.
        if (getTokenCode() == NK_Variable)
            return setParseError(ParserError::VariableRedeclaredWithOtherType);
        if (getTokenCode() != NK_Identifier && getTokenCode() != NK_FunctionName)
            return setParseError(ParserError::VariableNameExpected);
        FLNodePtr declaration;
        if (FLParseTreeNode::makeVariable(getToken().getText(), type, FLScope::Local, start, getToken().getEnd(),
                                          declaration) != 0)
            return setParseError(Status::MemoryFull);
        addDeclaredVariable(declaration.get());
        if (!advanceToken())
            return false;
        FLNodePtr parameter = std::move(declaration);
        if (optional && !parseOptionalDefault(parameter, FLToken::Assign, ParserError::AssignmentExpected))
            return false;
        parameters.push_back(std::move(parameter));
        if (getTokenCode() != FLToken::Comma)
            break;
        if (!advanceToken())
            return false;
    }
    // With no parameters this gives no node, and the function definition has an empty first child.
    return makeCellList(parameters, node);
}
