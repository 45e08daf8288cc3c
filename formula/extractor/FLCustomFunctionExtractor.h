#pragma once
// Turns a formula into a custom function: every field the formula uses
// becomes an argument (named "v1", "v2" ... until the caller renames them),
// the formula's text becomes the function's body with the field references
// replaced by the argument names, and the formula can be rewritten as a
// call of the new function with the fields as arguments. The formula
// workshop shows the proposed names, lets the user edit them and the
// function's name, has them validated here and takes the generated texts.
//
// Use: prepare, then getStatus; when it is 0, edit the mappings and the
// function name, validate, and build the texts.
#include "formula/extractor/FLFieldMapping.h"
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class FLFormulaInterface;
class FLFormulaParser;
class RDFormulaFieldDefinition;

class FLCustomFunctionExtractor : public CSObject {
    DECLARE_DYNAMIC(FLCustomFunctionExtractor)
public:
    // Holds `formula` (not null); `environment` resolves the names of its
    // text and checks function names.
    FLCustomFunctionExtractor(FLFormulaInterface* environment, RDFormulaFieldDefinition* formula);
    ~FLCustomFunctionExtractor() override;
    FLCustomFunctionExtractor(const FLCustomFunctionExtractor&) = delete;
    FLCustomFunctionExtractor& operator=(const FLCustomFunctionExtractor&) = delete;

    // Analyses the formula afresh: its tree, the functions it uses that a
    // custom function may not, its variables and the default mappings.
    // False only when the parser cannot be made or the formula does not
    // parse (its parse error is the current error).
    bool prepare();
    // Why the formula cannot be extracted, reported with its message: 25896
    // for a formula without code, 25886 for one that is not compiled, else
    // the problems in this order, each with the one before as its cause:
    // 25887 global variables, 25888 shared variables, 25885 functions not
    // allowed in custom functions. 0 when it can be extracted.
    [[nodiscard]] uint32_t getStatus() const;
    // Checks the argument name of mapping `index`: 14596 for no such
    // mapping, 25893 empty, 25895 the function's name, 25894 not a name,
    // 18103 a reserved word, 18104 a variable of the formula.
    [[nodiscard]] uint32_t validateArgumentName(int32_t index) const;
    // 25883, with the index of the first argument whose name an earlier one
    // has (without regard to case); 0 when the names differ.
    [[nodiscard]] uint32_t findRepeatedArgumentName(int32_t& index) const;
    // The environment's check of a new custom function's name, then 18104
    // for a variable of the formula.
    [[nodiscard]] uint32_t validateFunctionName() const;
    // The custom function's whole text in the formula's syntax.
    [[nodiscard]] uint32_t buildFunctionText(CString& text) const;
    // The call of the function with the mapped fields, to stand in place of
    // the formula's text.
    [[nodiscard]] uint32_t buildCallText(CString& text) const;
    // The formula's syntax: 0 the default syntax, 1 the Basic syntax.
    uint32_t getSyntax() const;

    FLFieldMappingArray& getMappings() { return m_mappings; }
    const FLFieldMappingArray& getMappings() const { return m_mappings; }
    // The names, as the formula writes them, of the functions it uses that
    // custom functions may not use; each once.
    const std::vector<CString>& getForbiddenFunctions() const { return m_forbiddenFunctions; }
    const CString& getFunctionName() const { return m_functionName; }
    void setFunctionName(const CString& name) { m_functionName = name; }

    // Whether a custom function may call the built-in function `id`; the
    // compiler checks a custom function's body with the same table.
    static bool IsAllowedInCustomFunctions(uint32_t id);

private:
    // Hands every summary call of the tree to the environment's compiler,
    // which puts a reference to the summary field in its place when the
    // report has one for it.
    void resolveSummaryCalls();
    void collectNames();
    bool isFormulaVariable(const CString& name) const;
    void addUnique(std::vector<CString>& names, const CString& name);

    std::unique_ptr<FLFormulaParser> m_parser;
    FLFormulaInterface* m_environment;
    RDFormulaFieldDefinition* m_formula;
    FLNodePtr m_tree;
    bool m_empty = false;
    FLFieldMappingArray m_mappings;
    std::vector<CString> m_forbiddenFunctions;
    std::vector<CString> m_variables;
    CString m_functionName;
};
