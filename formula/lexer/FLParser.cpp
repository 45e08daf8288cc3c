/*
 * Turns formula text into tokens, one at a time, each left in m_token as a parse tree node.
 * Characters pass through a window of two, m_current and m_next, so a reader can tell := from :
 * without going back. Names are resolved here too, against keywords, the variables declared so far
 * and functions. beginParse must come before the first advanceToken, and endParse drops the text
 * and the token. The first error is kept in m_firstError, and from then on advanceToken answers
 * false.
 */
#include "formula/lexer/FLParser.h"

#include "formula/lexer/DateTimeLiteral.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/ParserErrors.h"
#include "formula/names/FormulaNameTables.h"
#include "formula/names/FormulaReservedWords.h"
#include "formula/userfunctions/FLUserFunctionManager.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FLFormulaInterface.h"

#include <algorithm>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(FLParser, CSObject)

namespace {

// Limits in UTF-16 units; in string and date literals a doubled delimiter counts as one.
constexpr int MaxStringLiteralLength = 65534;
constexpr int MaxDateTimeLiteralLength = 254;
constexpr int MaxFieldNameLength = 256;
constexpr int MaxNameLength = 254;

bool isDecimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

FLParser::FLParser(FLFormulaInterface* environment) : m_environment(environment) {}

FLParser::~FLParser() = default;

bool FLParser::beginParse(const CString& text, RDFieldDefinitionInterface* formula)
{
    m_formula = formula;
    m_firstError = 0;
    m_selectCount = 0;
    m_currentOffset = m_nextOffset = m_streamOffset = 0;
    m_atEnd = false;
    // These blanks are not in the text. skipBlanks steps over both, and the second step brings the
    // first real character into m_current, still with offset 0.
    m_current = m_next = u' ';
    m_declaredVariables.clear();
    m_declaredNames.clear();
    m_stream.reset(new (std::nothrow) FLFormulaStream(text));
    m_token.reset();
    if (!m_stream || FLParseTreeNode::makeEmpty(0, 0, m_token) != 0) {
        m_firstError = Status::MemoryFull;
        return false;
    }
    return true;
}

// m_firstError stays as it was, so the outcome can be read after the text and token are gone.
void FLParser::endParse()
{
    m_declaredVariables.clear();
    m_declaredNames.clear();
    m_stream.reset();
    m_token.reset();
}

// m_streamOffset is already past m_next. The end of the text shows up as one line feed and then
// zeros, so a comment or an unclosed literal on the last line ends as it would on an earlier one.
void FLParser::advanceChar()
{
    m_current = m_next;
    m_currentOffset = m_nextOffset;
    m_nextOffset = m_streamOffset;
    if (m_atEnd || !m_stream) {
        m_next = 0;
        return;
    }
    const char16_t c = m_stream->readChar(m_streamOffset);
    if (c == 0) {
        m_next = u'\n';
        m_atEnd = true;
    } else {
        m_next = c;
    }
}

bool FLParser::parsingCustomFunction() const
{
    return m_formula && m_formula->isCustomFunctionField();
}

bool FLParser::setParseError(uint32_t code, const CString& argument)
{
    const uint32_t start = m_token ? m_token->getStart() : 0;
    const uint32_t end = m_token ? m_token->getEnd() : 0;
    return setParseErrorAt(code, start, end, argument);
}

// Answers false in every case, so callers can report and fail in one return statement. Once an
// error is kept, later ones change nothing.
bool FLParser::setParseErrorAt(uint32_t code, uint32_t start, uint32_t end, const CString& argument)
{
    if (m_firstError != 0 || code == 0)
        return false;
    CString library;
    if (findMissingLibrary(code, library)) {
        // The name is no mistake of the writer: the report was made where a
        // library gave it, so the message names what this machine lacks.
        start = m_token->getStart();
        end = m_token->getEnd();
        // The token exists here, because findMissingLibrary answers true only with one.
        if (CompareStringsNoCase(library, u"xplcom") == 0)
            m_firstError = SetFormulaError(ParserError::BasicLibraryMissing, m_formula, start, end);
        else
            m_firstError = SetFormulaError(ParserError::LibraryMissing, m_formula, start, end, 0, {library});
        return false;
    }
    if (argument.IsEmpty())
        m_firstError = SetFormulaError(code, m_formula, start, end);
    else
        m_firstError = SetFormulaError(code, m_formula, start, end, 0, {argument});
    return false;
}

// Applies to errors that an unresolved name leads to, and only while the token is NK_Identifier,
// the kind resolveName gives a name no lookup claimed. The second manager is asked only where
// there is no main one.
bool FLParser::findMissingLibrary(uint32_t code, CString& library) const
{
    const bool unknownNameError = code == ParserError::OperandExpected || code == ParserError::TextAfterFormula ||
                                  code == ParserError::FunctionNameExpected;
    if (!unknownNameError || !m_token || m_token->getKind() != NK_Identifier || !m_environment)
        return false;
    const FLUserFunctionManager* manager = m_environment->getMainUserFunctionManager();
    if (!manager)
        manager = m_environment->getUserFunctionManager();
    return manager && manager->findLibraryOfFunction(m_token->getText(), library);
}

// Spans up to the character reached, since m_token is still the empty placeholder from nextToken
// while a literal is being read.
bool FLParser::lexicalError(uint32_t code, uint32_t start)
{
    return setParseErrorAt(code, start, m_currentOffset);
}

bool FLParser::advanceToken()
{
    nextToken();
    return m_firstError == 0;
}

bool FLParser::makeSimpleToken(uint32_t code, uint32_t start, uint32_t end)
{
    FLNodePtr token;
    if (FLParseTreeNode::makeEmpty(start, end, token) != 0)
        return lexicalError(Status::MemoryFull, start);
    token->setKind(code);
    m_token = std::move(token);
    return true;
}

uint32_t FLParser::nextToken()
{
    for (;;) {
        skipBlanks();
        const uint32_t start = m_currentOffset;
        // Set before anything is read, so a reader that fails leaves an error token and not the
        // previous one.
        if (!makeSimpleToken(NK_Error, start, start))
            return start;
        if (m_current == u'/' && m_next == u'/') {
            skipToEndOfLine();
            continue;
        }
        readSymbolToken(start);
        return start;
    }
}

void FLParser::skipBlanks()
{
    while (m_current == u' ' || m_current == u'\t' || m_current == u'\n')
        advanceChar();
}

void FLParser::skipToEndOfLine()
{
    while (m_current != u'\n' && m_current != 0)
        advanceChar();
}

// Picks the reader by the first character. Expects nextToken to have taken blanks and // comments
// away, so a slash here is a division.
bool FLParser::readSymbolToken(uint32_t start)
{
    const char16_t c = m_current;
    auto single = [&](uint32_t code) {
        advanceChar();
        return makeSimpleToken(code, start, m_currentOffset);
    };
    // After the steps m_currentOffset is the first offset past the token: := at offset 4 spans 4
    // to 6.
    auto pair = [&](uint32_t code) {
        advanceChar();
        advanceChar();
        return makeSimpleToken(code, start, m_currentOffset);
    };
    switch (c) {
    case 0:
        // Nothing is consumed, so asking again after the end gives NK_End again.
        return makeSimpleToken(NK_End, start, start);
    case u'\'':
    case u'"':
        return readStringLiteral(start, c);
    case u'#':
        return readDateTimeLiteral(start);
    case u'{':
        return readFieldReference(start);
    case u':':
        return m_next == u'=' ? pair(FLToken::Assign) : single(FLToken::Colon);
    case u'<':
        if (m_next == u'=')
            return pair(FLToken::LessEqual);
        return m_next == u'>' ? pair(FLToken::NotEqual) : single(NK_Less);
    case u'>':
        return m_next == u'=' ? pair(FLToken::GreaterEqual) : single(NK_Greater);
    case u'=':
        return single(NK_Equal);
    case u'(':
        return single(FLToken::LeftParen);
    case u')':
        return single(FLToken::RightParen);
    case u'[':
        return single(FLToken::LeftBracket);
    case u']':
        return single(FLToken::RightBracket);
    case u',':
        return single(FLToken::Comma);
    case u';':
        return single(FLToken::Semicolon);
    case u'%':
        return single(NK_Percent);
    case u'$':
        return single(FLToken::Dollar);
    case u'&':
        return single(NK_Concat);
    case u'*':
        return single(NK_Multiply);
    case u'/':
        return single(NK_Divide);
    case u'+':
        return single(NK_Add);
    case u'-':
        return single(NK_Subtract);
    case u'\\':
        return single(NK_IntDivide);
    case u'^':
        return single(NK_Power);
    default:
        break;
    }
    if (isDecimalDigit(c) || (c == u'.' && isDecimalDigit(m_next)))
        return readNumberLiteral(start);
    if (IsFormulaNameStart(c))
        return readName(start);
    // A character that starts no token: the parser says what it expected.
    advanceChar();
    return makeSimpleToken(NK_Error, start, m_currentOffset);
}

// A doubled quote stands for one, so 'it''s' gives it's, and the other kind of quote is plain
// text. A literal may not run over a line end.
bool FLParser::readStringLiteral(uint32_t start, char16_t quote)
{
    std::u16string text;
    advanceChar();
    for (;;) {
        if (m_current == u'\n' || m_current == 0)
            return lexicalError(quote == u'\'' ? ParserError::MissingSingleQuote : ParserError::MissingDoubleQuote,
                                start);
        if (m_current == quote) {
            if (m_next != quote)
                break;
            advanceChar();
        }
        // Tested before the character is added, so a text of exactly the limit passes.
        if (static_cast<int>(text.size()) >= MaxStringLiteralLength)
            return lexicalError(ParserError::StringLiteralTooLong, start);
        text.push_back(m_current);
        advanceChar();
    }
    advanceChar();
    FLNodePtr token;
    if (FLParseTreeNode::makeString(CString(std::move(text)), start, m_currentOffset, token) != 0)
        return lexicalError(Status::MemoryFull, start);
    m_token = std::move(token);
    return true;
}

// Follows the quoting of readStringLiteral with # as the quote, then leaves the meaning to
// ParseDateTimeLiteral, which refuses an empty text and one with a # in it.
bool FLParser::readDateTimeLiteral(uint32_t start)
{
    std::u16string text;
    advanceChar();
    for (;;) {
        if (m_current == u'\n' || m_current == 0)
            return lexicalError(ParserError::MissingDateTimeHash, start);
        if (m_current == u'#') {
            if (m_next != u'#')
                break;
            advanceChar();
        }
        if (static_cast<int>(text.size()) >= MaxDateTimeLiteralLength)
            return lexicalError(ParserError::DateTimeLiteralTooLong, start);
        text.push_back(m_current);
        advanceChar();
    }
    advanceChar();
    int32_t dayNumber = -1;
    uint32_t seconds = 0;
    if (!ParseDateTimeLiteral(CString(std::move(text)), dayNumber, seconds))
        return lexicalError(ParserError::DateTimeLiteralNotUnderstood, start);
    FLNodePtr token;
    // Without a date the day is -1, which becomes 4294967295 as unsigned.
    if (FLParseTreeNode::makeDateTime(static_cast<uint32_t>(dayNumber), seconds, start, m_currentOffset, token) != 0)
        return lexicalError(Status::MemoryFull, start);
    m_token = std::move(token);
    return true;
}

// Takes the text between the braces as it stands, blanks included. The environment must know the
// field by now, since the token is built from the field and not from its name.
bool FLParser::readFieldReference(uint32_t start)
{
    std::u16string name;
    advanceChar();
    while (m_current != u'}') {
        if (m_current == u'\n' || m_current == 0)
            return lexicalError(ParserError::MissingFieldNameBrace, start);
        if (static_cast<int>(name.size()) >= MaxFieldNameLength)
            return lexicalError(ParserError::FieldNameTooLong, start);
        name.push_back(m_current);
        advanceChar();
    }
    advanceChar();
    RDFieldDefinition* field = nullptr;
    if (!m_environment || m_environment->findFieldByFormulaName(CString(std::move(name)), field) != 0 || !field) {
        // Whatever error the lookup left is cleared, so that the unknown name is reported in its
        // place.
        ClearCurrentError();
        return lexicalError(ParserError::UnknownFieldName, start);
    }
    FLNodePtr token;
    if (FLParseTreeNode::makeField(field, start, m_currentOffset,
                                   token) != 0)
        return lexicalError(Status::MemoryFull, start);
    m_token = std::move(token);
    return true;
}

// Gathers the digits on both sides of the point into one whole number and scales it once at the
// end. A sign is a token of its own, and the point may come first or last.
bool FLParser::readNumberLiteral(uint32_t start)
{
    double mantissa = 0;
    int fractionDigits = 0;
    while (isDecimalDigit(m_current)) {
        mantissa = mantissa * 10 + (m_current - u'0');
        advanceChar();
    }
    if (m_current == u'.') {
        advanceChar();
        while (isDecimalDigit(m_current)) {
            mantissa = mantissa * 10 + (m_current - u'0');
            ++fractionDigits;
            advanceChar();
        }
    }
    // The node gets a hundred times the number written, so the scale starts at 100 and loses a
    // factor of ten per fraction digit: 3 gives 300, and 0.125 gives 125 times 0.1, or 12.5.
    double scale = 100;
    for (int i = 0; i < fractionDigits; ++i)
        scale /= 10;
    FLNodePtr token;
    if (FLParseTreeNode::makeNumber(mantissa * scale, false, start, m_currentOffset, token) != 0)
        return lexicalError(Status::MemoryFull, start);
    m_token = std::move(token);
    return true;
}

bool FLParser::readName(uint32_t start)
{
    std::u16string name;
    while (IsFormulaNamePart(m_current)) {
        name.push_back(m_current);
        advanceChar();
    }
    // Measured after the whole name is read, so the error spans all of it.
    if (static_cast<int>(name.size()) > MaxNameLength)
        return lexicalError(ParserError::NameTooLong, start);
    return resolveName(CString(std::move(name)), start, m_currentOffset);
}

// The first lookup that knows the name wins, so the order is part of the language. A declared
// variable hides a function of the same name but cannot hide a keyword or a boolean name; built-in
// functions come before custom ones, and those before library functions. An unknown name is no
// error here: it becomes NK_Identifier for the parser to judge.
bool FLParser::resolveName(const CString& name, uint32_t start, uint32_t end)
{
    // The placeholder from nextToken becomes the name's token. Keyword and function lookups change
    // it in place, while booleans and variables get a new node.
    m_token->setSpan(start, end);
    m_token->setText(name);
    if (lookUpKeyword(name))
        return true;
    if (const FLNameRow* row = FindNameRow(FLBooleanNames, name)) {
        FLNodePtr token;
        if (FLParseTreeNode::makeBoolean(static_cast<uint16_t>(row->code), start, end, token) != 0)
            return lexicalError(Status::MemoryFull, start);
        token->setText(name);
        m_token = std::move(token);
        return true;
    }
    if (const FLParseTreeNode* variable = findDeclaredVariable(name)) {
        FLNodePtr token;
        if (FLParseTreeNode::makeVariable(variable->getText(), variable->getValueType(), variable->getScope(), start,
                                          end, token) != 0)
            return lexicalError(Status::MemoryFull, start);
        m_token = std::move(token);
        return true;
    }
    if (lookUpFunctionName(name))
        return true;
    if (lookUpCustomFunction(name, start, end))
        return true;
    if (lookUpUserFunction(name))
        return true;
    m_token->setKind(NK_Identifier);
    return true;
}

bool FLParser::lookUpKeyword(const CString& name)
{
    return lookUpKeywordIn(FLDeclaratorNames, name);
}

bool FLParser::lookUpFunctionName(const CString& name)
{
    return lookUpFunctionNameIn(FLUnprefixedConstantNames, name);
}

// The common table comes first, so a syntax's own table can add keywords but not redefine a common
// one.
bool FLParser::lookUpKeywordIn(const FLNameRow* syntaxKeywords, const CString& name)
{
    const FLNameRow* row = FindNameRow(FLCommonKeywords, name);
    if (!row)
        row = FindNameRow(syntaxKeywords, name);
    if (!row)
        return false;
    m_token->setKind(row->code);
    return true;
}

// Names from either table become function tokens, the constants lookUpFunctionName passes in
// included; the row's code tells them apart.
bool FLParser::lookUpFunctionNameIn(const FLNameRow* syntaxNames, const CString& name)
{
    const FLNameRow* row = FindNameRow(FLBuiltInFunctionNames, name);
    if (!row)
        row = FindNameRow(syntaxNames, name);
    if (!row)
        return false;
    m_token->setKind(NK_FunctionName);
    m_token->setFunction(row->code, 0, nullptr);
    return true;
}

// Custom functions are fields whose name starts with !, so foo is looked up as !foo. A miss is
// normal, hence the cleared error: the name may still be a library function.
bool FLParser::lookUpCustomFunction(const CString& name, uint32_t start, uint32_t end)
{
    if (!m_environment)
        return false;
    RDFieldDefinition* field = nullptr;
    const uint32_t status = m_environment->findFieldByFormulaName(CString(u"!") + name, field);
    if (status != 0 || !field) {
        ClearCurrentError();
        return false;
    }
    RDFieldDefinitionInterface* function = field;
    // A function does not find itself, so a direct call to itself is not resolved here.
    if (!function->isCustomFunctionField() || function == m_formula)
        return false;
    m_token->setKind(NK_FunctionName);
    m_token->setFunction(FLCustomFunctionId, 0, function);
    m_token->setSpan(start, end);
    return true;
}

bool FLParser::lookUpUserFunction(const CString& name)
{
    const FLUserFunctionManager* manager = m_environment ? m_environment->getUserFunctionManager() : nullptr;
    uint16_t index = 0;
    if (!manager || !manager->lookUpFunction(name, index))
        return false;
    m_token->setKind(NK_FunctionName);
    // FLUserLibraryFunctionId is shared by library functions; the index tells which one is meant.
    m_token->setFunction(FLUserLibraryFunctionId, index, nullptr);
    return true;
}

// Keeps the pointer, not a copy, in the list and in the name index, which must change together.
// The node must stay alive with its text unchanged until it is forgotten or both are cleared.
void FLParser::addDeclaredVariable(FLParseTreeNode* variable)
{
    m_declaredVariables.push_back(variable);
    m_declaredNames.add(variable, variable->getText());
}

// Goes by node and not by name, so another declaration of the same name stays.
void FLParser::forgetDeclaredVariable(const FLParseTreeNode* variable)
{
    const auto found = std::find(m_declaredVariables.begin(), m_declaredVariables.end(), variable);
    if (found == m_declaredVariables.end())
        return;
    m_declaredVariables.erase(found);
    m_declaredNames.remove(variable, variable->getText());
}

FLParseTreeNode* FLParser::findDeclaredVariable(const CString& name) const
{
    std::vector<FLParseTreeNode*> candidates;
    // The index narrows the search when it can; otherwise the whole list is walked.
    // FormulaNamesEqual decides either way, and the first match wins.
    const FLParseTreeNodeList& searched
        = m_declaredNames.candidatesFor(name, candidates) ? candidates : m_declaredVariables;
    for (FLParseTreeNode* variable : searched) {
        if (FormulaNamesEqual(variable->getText().GetString(), name.GetString()))
            return variable;
    }
    return nullptr;
}

// The range word is read before the array word, so a type can be an array of ranges. On failure
// `type` may already have been changed.
bool FLParser::parseTypeName(FLValueType& type, const char16_t* example)
{
    if (!parseRangeTypeName(type, example))
        return false;
    if (getTokenCode() == FLToken::ArrayWord) {
        type = ToArrayValueType(type);
        if (!advanceToken())
            return false;
    }
    return true;
}

bool FLParser::parseRangeTypeName(FLValueType& type, const char16_t* example)
{
    const uint32_t code = getTokenCode();
    if (code < FLToken::NumberVar || code > FLToken::StringVar)
        return setParseError(ParserError::VariableTypeMissing, example);
    // Relies on the type words having consecutive codes in the order of the value types: NumberVar
    // gives 1, and the word two codes later gives 3, the boolean type, which is refused a range
    // below.
    type = static_cast<FLValueType>(code - FLToken::NumberVar + 1);
    if (!advanceToken())
        return false;
    if (getTokenCode() == FLToken::Range) {
        if (type == FLValueType(3))
            return setParseError(ParserError::BooleanRangeNotAllowed);
        type = ToRangeValueType(type);
        if (!advanceToken())
            return false;
    }
    return true;
}
