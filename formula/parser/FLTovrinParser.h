#pragma once
// The facades through which callers parse: made with the formula
// environment, initialised once, then asked to parse. FLFormulaParser
// parses whole formulas with the parser of their syntax; FLFieldNameParser
// parses the short texts that name a field. Both return the first error of
// the parse (0 when none) and hand over the tree; a failed parse hands over
// none.
//
// Own virtual operations after CSObject's: init; each subclass adds parse.
#include "formula/tree/FLParseTreeNode.h"

#include <memory>

class FLBasicSyntaxFormParser;
class FLFieldParser;
class FLFormulaInterface;
class FLLumoraSyntaxFormParser;
class FLParser;
class RDFieldDefinitionInterface;

class FLTovrinParser : public CSObject {
    DECLARE_DYNAMIC(FLTovrinParser)
public:
    explicit FLTovrinParser(FLFormulaInterface* environment);
    ~FLTovrinParser() override;

    // Makes the parsers; false when they could not be made.
    virtual bool init() = 0;

protected:
    FLFormulaInterface* m_environment;
    std::unique_ptr<FLParser> m_parser;
};

class FLFormulaParser : public FLTovrinParser {
    DECLARE_DYNAMIC(FLFormulaParser)
public:
    explicit FLFormulaParser(FLFormulaInterface* environment);
    ~FLFormulaParser() override;

    bool init() override;
    // The formula's own text in its own syntax (1 Basic, else default);
    // 14594 "Memory full." without parsers.
    [[nodiscard]] virtual uint32_t parse(RDFieldDefinitionInterface* formula, FLNodePtr& tree);
    // A text of `syntax` parsed as the text of `formula` (may be null).
    [[nodiscard]] uint32_t parseText(const CString& text, uint32_t syntax, RDFieldDefinitionInterface* formula,
                                     FLNodePtr& tree);

private:
    std::unique_ptr<FLBasicSyntaxFormParser> m_basicParser;
};

class FLFieldNameParser : public FLTovrinParser {
    DECLARE_DYNAMIC(FLFieldNameParser)
public:
    explicit FLFieldNameParser(FLFormulaInterface* environment);
    ~FLFieldNameParser() override;

    bool init() override;
    [[nodiscard]] virtual uint32_t parse(const CString& text, FLNodePtr& tree);
};
