#pragma once
// What the Define Named Group dialog edits: one named group of a specified
// order, its name and its condition on the group's field as alternatives
// joined by "or", each a field condition with its own tab. The condition
// text is read into alternatives with the selection formula's parsing and
// written back with the condition writer; a scratch condition formula
// checks each alternative's text by compiling it.
#include "data/ranges/FieldRange.h"
#include "designer/experts/ConditionOperatorItems.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDFieldDefinition;
class RDFormulaFieldDefinition;
class RDReportDefinition;
class RDValueRangeList;

class VNamedGroupDialogModel {
public:
    static constexpr UINT NewTabText = 16788;
    static constexpr UINT EmptyNameMessage = 26558;
    static constexpr UINT NameUsedMessage = 26559;
    static constexpr UINT ConditionUsedMessage = 26560;
    static constexpr int32_t MaxNameLength = 255;

    // How a check of the current alternative ended.
    enum class Check {
        Passed,
        // The message says why (26558, 26559 or 26560).
        Refused,
        // The formula's error, in `error`.
        FormulaError,
    };

    VNamedGroupDialogModel() = default;
    ~VNamedGroupDialogModel();
    VNamedGroupDialogModel(const VNamedGroupDialogModel&) = delete;
    VNamedGroupDialogModel& operator=(const VNamedGroupDialogModel&) = delete;

    // Reads entry `index` of the list: its name and its condition's
    // alternatives. False when the index is outside the list, the scratch
    // formula cannot be made or the condition does not parse.
    bool prepare(RDReportDefinition* definition, RDFieldDefinition* field, RDValueRangeList& list, int32_t index);

    RDFieldDefinition* getField() const { return m_field; }
    // The operators the field's type offers, in list order.
    const std::vector<ConditionOperatorItem>& getOperators() const { return m_operators; }

    int32_t getAlternativeCount() const { return static_cast<int32_t>(m_alternatives.size()); }
    const FieldRange& getAlternative(int32_t index) const { return m_alternatives[static_cast<size_t>(index)]; }
    int32_t getCurrent() const { return m_current; }
    void setCurrent(int32_t index);
    // The tab of an alternative: the field's formula name, "OR " before it
    // for every alternative but the first.
    CString tabText(int32_t index) const;
    // A new alternative at "is any value.", made current; its index.
    int32_t newAlternative();

    // The current alternative becomes the condition the panel read.
    void setCurrentCondition(const FieldRange& condition);

    CString name;
    // Checks the current alternative and the name against the other named
    // groups; `message` holds a refusal's text, `error` a formula error.
    Check checkCurrent(CString& message, uint32_t& error);
    // The condition all alternatives make: joined by " or\r\n", the whole
    // "F = F" when any of them is "is any value.".
    CString conditionText() const;
    // Writes the checked name and the condition into the entry.
    void apply();

private:
    CString alternativeText(const FieldRange& alternative) const;

    RDReportDefinition* m_definition = nullptr;
    RDFieldDefinition* m_field = nullptr;
    RDValueRangeList* m_list = nullptr;
    int32_t m_index = -1;
    RDFormulaFieldDefinition* m_scratch = nullptr;
    std::vector<ConditionOperatorItem> m_operators;
    std::vector<FieldRange> m_alternatives;
    int32_t m_current = -1;
};
