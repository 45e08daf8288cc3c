#pragma once
// Formula errors: a record of the foundation's error chain that also names
// the formula in which the failure arose, the span of its text, and the
// values in play when an evaluation failed. A custom function's failure is
// a chain of two records, the caller's 29358 in front of the custom
// function's own, so a caller's message reads both, its own first.
#include "formula/errors/FLFormulaValue.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/strings/MessageFormatter.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class RDFieldDefinitionInterface;

// A message argument kept by value: the caller's texts need not outlive
// the record.
struct FLErrorArgument {
    bool isText = false;
    int32_t number = 0;
    CString text;
};

class FLFormulaErrorInfo : public CSErrorInfo {
    DECLARE_DYNAMIC(FLFormulaErrorInfo)
public:
    // `formula` is only compared with, never followed: a record may outlive
    // the formula it names. Whether it is a custom function is read now.
    FLFormulaErrorInfo(uint32_t code, CSErrorInfo* cause, const RDFieldDefinitionInterface* formula, uint32_t start,
                       uint32_t end, std::vector<FLErrorArgument> arguments);

    const RDFieldDefinitionInterface* getFormula() const { return m_formula; }
    bool isCustomFunctionFormula() const { return m_customFunction; }
    uint32_t getStart() const { return m_start; }
    uint32_t getEnd() const { return m_end; }
    const std::vector<FLErrorArgument>& getArguments() const { return m_arguments; }
    FLFormulaValueList& getValues() { return m_values; }
    const FLFormulaValueList& getValues() const { return m_values; }

    // The id's string with the arguments in order; the code alone in
    // parentheses when the string is missing or does not take them.
    CString getMessage() const override;

private:
    const RDFieldDefinitionInterface* m_formula;
    bool m_customFunction;
    uint32_t m_start;
    uint32_t m_end;
    std::vector<FLErrorArgument> m_arguments;
    FLFormulaValueList m_values;
};

// The formula record of a chain record, or null for any other record.
FLFormulaErrorInfo* AsFormulaErrorInfo(CSErrorInfo* record);

// Records a formula error in front of the chain that is current for
// `previousId` (none for 0), makes it the thread's current error and
// returns `id`. An id of 0 records nothing and returns 0. Never fails the
// caller: without memory for the record the previous chain stays current
// (the static "Memory full." record when there is none) and `id` is still
// returned.
uint32_t SetFormulaError(uint32_t id, const RDFieldDefinitionInterface* formula, uint32_t start, uint32_t end,
                         uint32_t previousId = 0, std::initializer_list<MessageArgument> arguments = {});

// The first formula record of `chain`, from its head, that names
// `formula`; with no formula, the formula record deepest in the chain.
// Empty when none matches. The chain is taken by value: the caller's own
// reference is released when it moves its reference in.
CSErrorInfoRef FindFormulaErrorInfo(CSErrorInfoRef chain, const RDFieldDefinitionInterface* formula);

// True for a formula record whose formula is a custom function.
bool IsCustomFunctionCallErrorInfo(const CSErrorInfo* record);

// Appends to `text`, one line each, the message of every formula record of
// `chain` that names `formula`, each followed by the messages of the
// custom-function records right behind it. Clears the thread's current
// error afterwards.
void GetFormulaErrorMessage(const CSErrorInfoRef& chain, CString& text, const RDFieldDefinitionInterface* formula);
// GetFormulaErrorMessage, then releases the caller's reference.
void GetFormulaErrorMessageAndRelease(CSErrorInfoRef chain, CString& text, const RDFieldDefinitionInterface* formula);

// The formula record at the head of the current chain when that head has
// `id`, or null: where an evaluation attaches the values in play.
FLFormulaErrorInfo* FindCurrentFormulaError(uint32_t id);

// The allocation of formula records, a seam for out-of-memory tests: null
// stands for exhausted memory. Null restores the default; returns the
// previous allocator.
using FormulaErrorAllocator = FLFormulaErrorInfo* (*)(uint32_t code, CSErrorInfo* cause,
                                                      const RDFieldDefinitionInterface* formula, uint32_t start,
                                                      uint32_t end, std::vector<FLErrorArgument>&& arguments);
FormulaErrorAllocator SetFormulaErrorAllocator(FormulaErrorAllocator allocator);
