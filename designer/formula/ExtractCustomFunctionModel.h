#pragma once
// What the extract dialog works on: one report formula analysed for a new
// custom function (its fields as arguments "v1", "v2"... that the user may
// rename, describe and reorder, the function's name and summary), the
// reasons when the formula cannot be extracted, the checks before OK, and
// the new function added as one undoable step, together with the formula
// rewritten as the function's call when asked.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/extractor/FLCustomFunctionExtractor.h"
#include "formula/types/FLValueType.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDFieldManager;
class RDFormulaFieldDefinition;
class RDReportDocument;

class ExtractCustomFunctionModel {
public:
    static constexpr uint32_t SelectFormulaMessage = 25882;
    static constexpr uint32_t CannotExtractMessage = 25884;
    static constexpr uint32_t ForbiddenFunctionsMessage = 25885;
    static constexpr uint32_t ChangeFormulaQuestion = 25889;
    // The multiple command's name: "New Custom Function".
    static constexpr int32_t CommandName = 18111;

    struct ArgumentRow {
        RDFieldDefinitionInterface* field = nullptr;
        CString fieldName;
        CString typeName;
        CString description;
    };
    // Where the user is sent to correct what a check refused.
    enum class Focus { Formula, Name, Argument };
    struct Refusal {
        uint32_t status = 0;
        Focus focus = Focus::Formula;
        size_t row = 0;
    };

    // The manager and the document must outlive the model. `author` is the
    // configured name of new functions' author (may be empty).
    ExtractCustomFunctionModel(RDFieldManager& manager, RDReportDocument& document, const CString& name,
        const CString& author);
    ~ExtractCustomFunctionModel();
    ExtractCustomFunctionModel(const ExtractCustomFunctionModel&) = delete;
    ExtractCustomFunctionModel& operator=(const ExtractCustomFunctionModel&) = delete;

    // Analyses `formula` afresh (none: no formula); what was entered for
    // the arguments is dropped.
    void selectFormula(RDFormulaFieldDefinition* formula);
    RDFormulaFieldDefinition* getFormula() const { return m_formula; }
    // A formula was analysed and can be extracted.
    bool canExtract() const { return m_formula && m_problems.empty() && m_extractor; }
    // "A custom function can not be extracted ..." and each reason, a blank
    // line before each, the forbidden functions below their reason
    // indented by a tab; empty when it can be extracted.
    CString getProblemText() const;
    const std::vector<uint32_t>& getProblems() const { return m_problems; }
    // The formula's text with "\r\n" line ends, as the text box shows it.
    CString getFormulaText() const;
    const CString& getReturnTypeText() const { return m_returnTypeText; }

    const std::vector<ArgumentRow>& getArguments() const { return m_rows; }
    CString getArgumentName(size_t row) const;
    void setArgumentName(size_t row, const CString& name);
    void setDescription(size_t row, const CString& description);
    // Swaps the row with the one above (or below), the parameters' order
    // with it; false at the edge.
    bool moveArgument(size_t row, bool up);
    // Argument names or descriptions were entered since the formula was chosen.
    bool argumentsEdited() const { return m_edited; }

    CString name;
    CString summary;
    bool modifyFormula = true;

    // The function being described: author, and the properties Enter More
    // Info gives it.
    RDCustomFunctionFieldDefinition& getWorkingDefinition() { return m_working; }
    // The arguments for the extracted function's properties dialog: name
    // and formula type each.
    std::vector<std::pair<CString, FLValueType>> getSignatureArguments() const;
    FLValueType getReturnType() const;
    // The name, summary and descriptions into the working definition, and back.
    void storeIntoWorkingDefinition();
    void takeFromWorkingDefinition();

    // The first check OK refuses, with its message reported; status 0 when
    // everything may be extracted.
    Refusal check();
    // The texts the function and, rewritten, the formula get.
    [[nodiscard]] uint32_t buildTexts(CString& functionText, CString& callText) const;
    // Adds the function (and rewrites the formula when asked) through the
    // document's history, then gives the new function the properties
    // entered; the command's status (14594 when none can be made).
    [[nodiscard]] uint32_t apply();

private:
    // Gives back the use the selected formula was held in.
    void releaseFormula();

    RDFieldManager& m_manager;
    RDReportDocument& m_document;
    RDFormulaFieldDefinition* m_formula = nullptr;
    bool m_holdsUse = false;
    std::unique_ptr<FLCustomFunctionExtractor> m_extractor;
    std::vector<uint32_t> m_problems;
    std::vector<ArgumentRow> m_rows;
    CString m_returnTypeText;
    bool m_edited = false;
    RDCustomFunctionFieldDefinition m_working;
};
