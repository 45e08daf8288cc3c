#pragma once
// The lexer of both formula syntaxes and the base of every formula parser:
// it cuts a formula text into the tokens the syntax parsers read, resolves
// names against the language's tables, the variables declared so far, the
// report's fields and custom functions, and keeps the first error of a
// parse. The class is called FLParser; FLLexer names it for what it does.
//
// A token has the shape of a parse-tree node, so a parser makes a node out
// of a token by copying it; token codes and node kinds are one numbering.
// Offsets are UTF-16 units of the formula text. Every text ends, as the
// lexer sees it, with one line end and then the character 0.
//
// Own virtual operations after CSObject's, in this order: nextToken,
// skipBlanks, skipToEndOfLine, lookUpKeyword, lookUpFunctionName. The
// default syntax uses these; the Basic syntax overrides them.
#include "formula/lexer/FLFormulaStream.h"
#include "formula/names/FormulaNameIndex.h"
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>
#include <memory>

class FLFormulaInterface;
struct FLNameRow;
class RDFieldDefinitionInterface;

// Token codes that are not node kinds of their own.
namespace FLToken {
constexpr uint32_t Option = 9;
constexpr uint32_t Function = 12;
constexpr uint32_t Optional = 13;
constexpr uint32_t Shared = 15;
constexpr uint32_t Global = 16;
constexpr uint32_t Local = 17;
constexpr uint32_t Dim = 18;
constexpr uint32_t As = 19;
constexpr uint32_t NumberVar = 20;
constexpr uint32_t StringVar = 26;
constexpr uint32_t Range = 27;
constexpr uint32_t ArrayWord = 28;
constexpr uint32_t Assign = 29;
constexpr uint32_t Semicolon = 30;
constexpr uint32_t LeftParen = 31;
constexpr uint32_t RightParen = 32;
constexpr uint32_t LeftBracket = 33;
constexpr uint32_t RightBracket = 34;
constexpr uint32_t Comma = 35;
constexpr uint32_t Dollar = 46;
constexpr uint32_t Is = 55;
constexpr uint32_t LessEqual = 60;
constexpr uint32_t GreaterEqual = 59;
constexpr uint32_t NotEqual = 62;
constexpr uint32_t Then = 69;
constexpr uint32_t Else = 70;
constexpr uint32_t ElseIf = 71;
constexpr uint32_t End = 72;
constexpr uint32_t Do = 73;
constexpr uint32_t While = 75;
constexpr uint32_t Until = 76;
constexpr uint32_t Loop = 77;
constexpr uint32_t Exit = 78;
constexpr uint32_t Wend = 79;
constexpr uint32_t Next = 80;
constexpr uint32_t Step = 81;
constexpr uint32_t Select = 82;
constexpr uint32_t Case = 83;
constexpr uint32_t Default = 84;
constexpr uint32_t Rem = 85;
constexpr uint32_t Let = 86;
constexpr uint32_t Call = 87;
constexpr uint32_t LineEnd = 88;
constexpr uint32_t Colon = 89;
} // namespace FLToken

class FLParser : public CSObject {
    DECLARE_DYNAMIC(FLParser)
public:
    // The environment may be null: then no field or custom function is
    // known.
    explicit FLParser(FLFormulaInterface* environment);
    ~FLParser() override;

    // Reads the next token into the current token; returns its start.
    virtual uint32_t nextToken();
    virtual void skipBlanks();
    virtual void skipToEndOfLine();
    // Makes the current token the keyword `name` names, if it is one.
    virtual bool lookUpKeyword(const CString& name);
    // Makes the current token a function name, if `name` is one.
    virtual bool lookUpFunctionName(const CString& name);

    // Records `code` at the current token unless an error is recorded
    // already or the code is 0. Always false, so a step can return it.
    // When the error is OperandExpected, TextAfterFormula or
    // FunctionNameExpected at a name not otherwise known that the report
    // records as a function of a library, it becomes LibraryMissing naming
    // that library (BasicLibraryMissing for "xplcom") at the name.
    bool setParseError(uint32_t code, const CString& argument = CString());
    bool setParseErrorAt(uint32_t code, uint32_t start, uint32_t end, const CString& argument = CString());
    uint32_t getFirstError() const { return m_firstError; }

    const FLParseTreeNode& getToken() const { return *m_token; }
    uint32_t getTokenCode() const { return m_token->getKind(); }
    uint32_t getTextLength() const { return m_stream ? m_stream->getLength() : 0; }

    // Starts a parse of `text`; `formula` (may be null) is the formula
    // being parsed. The first token is not read yet. False (14594
    // recorded) without memory for it.
    bool beginParse(const CString& text, RDFieldDefinitionInterface* formula);
    // Drops the stream and empties the declared variables.
    void endParse();

protected:
    // Reads a declarator (20-26) with its "range" and "array" words into a
    // value type; VariableTypeMissing with `example` when there is none.
    bool parseTypeName(FLValueType& type, const char16_t* example);
    // The same without the "array" word.
    bool parseRangeTypeName(FLValueType& type, const char16_t* example);
    // Reads the next token; false when it recorded an error.
    bool advanceToken();
    // The look-ups of both syntaxes: the keywords all share, or else those
    // of `syntaxKeywords`; the built-in functions, or else `syntaxNames`.
    bool lookUpKeywordIn(const FLNameRow* syntaxKeywords, const CString& name);
    bool lookUpFunctionNameIn(const FLNameRow* syntaxNames, const CString& name);

    void advanceChar();
    char16_t currentChar() const { return m_current; }
    char16_t nextChar() const { return m_next; }
    uint32_t currentOffset() const { return m_currentOffset; }
    // Where the stream reads next, for a look ahead that leaves it there.
    uint32_t streamOffset() const { return m_streamOffset; }
    const FLFormulaStream* stream() const { return m_stream.get(); }
    // Whether the current character is a line end of the text or the line
    // end the lexer adds after it.
    bool atLineEnd() const { return m_current == u'\n'; }

    // Token makers: each replaces the current token.
    bool makeSimpleToken(uint32_t code, uint32_t start, uint32_t end);
    bool readSymbolToken(uint32_t start);
    bool readStringLiteral(uint32_t start, char16_t quote);
    bool readDateTimeLiteral(uint32_t start);
    bool readFieldReference(uint32_t start);
    bool readNumberLiteral(uint32_t start);
    bool readName(uint32_t start);
    // A lexical error at the text read so far of the token starting at
    // `start`.
    bool lexicalError(uint32_t code, uint32_t start);

    // Names `variable` (not owned) for the rest of the parse; of two
    // declared with one name, the first is found.
    void addDeclaredVariable(FLParseTreeNode* variable);
    void forgetDeclaredVariable(const FLParseTreeNode* variable);
    FLParseTreeNode* findDeclaredVariable(const CString& name) const;
    RDFieldDefinitionInterface* getFormula() const { return m_formula; }
    bool parsingCustomFunction() const;
    FLFormulaInterface* getEnvironment() const { return m_environment; }
    uint32_t nextSelectNumber() { return ++m_selectCount; }

    FLNodePtr m_token;

private:
    bool resolveName(const CString& name, uint32_t start, uint32_t end);
    bool lookUpCustomFunction(const CString& name, uint32_t start, uint32_t end);
    // A function of a loaded user function library: function id 344 with
    // the library function's index.
    bool lookUpUserFunction(const CString& name);
    // The library the report records as giving the current token's name,
    // when `code` is an error a name not otherwise known raises.
    bool findMissingLibrary(uint32_t code, CString& library) const;

    uint32_t m_currentOffset = 0;
    uint32_t m_nextOffset = 0;
    uint32_t m_streamOffset = 0;
    bool m_atEnd = false;
    char16_t m_current = u' ';
    char16_t m_next = u' ';
    FLParseTreeNodeList m_declaredVariables;
    FormulaNameIndex<FLParseTreeNode> m_declaredNames;
    std::unique_ptr<FLFormulaStream> m_stream;
    FLFormulaInterface* m_environment;
    RDFieldDefinitionInterface* m_formula = nullptr;
    uint32_t m_firstError = 0;
    uint32_t m_selectCount = 0;
};

using FLLexer = FLParser;
