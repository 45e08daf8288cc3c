#pragma once
// The field finders: they turn the text by which a formula names a field
// (a field in braces, a summary, GroupName or special-value call) back into
// the field definition, making the summary, group-name or special field
// when the report has none yet, exactly as a formula holding the text
// would.
//
// FLFieldFinder is a cut-down working compiler: the field-expression
// parser in place of the formula parser, and a type checker whose rules
// know only constants, fields, lists and the field-producing calls.
// FLFormulaFieldFinder is the facade an environment keeps; it makes one
// FLFieldFinder on first use and reuses it.
#include "formula/compiler/FLFormCompiler.h"
#include "formula/compiler/FLTovrinCompiler.h"

#include <memory>

class FLFieldNameParser;
class RDFieldDefinition;

class FLFieldFinder : public FLFormCompiler {
    DECLARE_DYNAMIC(FLFieldFinder)
public:
    explicit FLFieldFinder(FLFormulaInterface* environment);
    ~FLFieldFinder() override;

    // Makes and initialises the field-expression parser.
    bool init() override;
    // `field` becomes none, then the field `text` names with one hold taken
    // for the caller; the parse error, the first error of the rules, or
    // 29208 when the text is not one field.
    [[nodiscard]] virtual uint32_t findFields(const CString& text, RDFieldDefinition*& field);

private:
    std::unique_ptr<FLFieldNameParser> m_fieldParser;
};

class FLFormulaFieldFinder : public FLTovrinCompiler {
    DECLARE_DYNAMIC(FLFormulaFieldFinder)
public:
    explicit FLFormulaFieldFinder(FLFormulaInterface* environment);
    ~FLFormulaFieldFinder() override;

    // Nothing to make: the finder comes on first use.
    uint32_t init() override { return 0; }
    // FLFieldFinder::findFields on the kept finder; 14594 "Memory full."
    // when it cannot be made or initialised.
    [[nodiscard]] virtual uint32_t findFields(const CString& text, RDFieldDefinition*& field);

private:
    std::unique_ptr<FLFieldFinder> m_finder;
};
