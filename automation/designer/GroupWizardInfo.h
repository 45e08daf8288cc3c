#pragma once
// One group of the groups page and of the report wizard: its own copy of
// the group's options, which names the group pair it stands for (none for a
// group added on the page), the group's summaries with their sort states,
// and whether the wizard shows the group's header and footer.
#include "report/sections/RDGroupOptions.h"

#include <cstdint>

#include <memory>
#include <vector>

class RDFieldDefinition;

// A summary of a group. For the group sort expert `summary` is the summary
// field itself; for the report wizard it is the field summarised. The two
// selection words (1 and 0 as the group list is built) are the wizard's
// grand-total flag and the first further word of the summary insertion;
// the flag word is the second. The sort state: 0 a sort key ascending
// (bottom), 1 descending (top), 2 no sort key.
struct SummaryWizardInfo {
    static constexpr int32_t Ascending = 0;
    static constexpr int32_t Descending = 1;
    static constexpr int32_t NotSortKey = 2;

    RDFieldDefinition* summary = nullptr;
    int32_t operation = 0;
    RDFieldDefinition* secondField = nullptr;
    int32_t parameter = 0;
    int16_t firstSelection = 1;
    int16_t secondSelection = 0;
    int16_t flagWord = 0;
    int32_t sortState = NotSortKey;

    // The same field, operation, second field and parameter.
    bool isSameSummary(const SummaryWizardInfo& other) const
    {
        return summary == other.summary && operation == other.operation && secondField == other.secondField
            && parameter == other.parameter;
    }
};

class GroupWizardInfo {
public:
    explicit GroupWizardInfo(const RDGroupOptions& options) : m_options(std::make_unique<RDGroupOptions>(options)) {}
    GroupWizardInfo(const GroupWizardInfo& other)
        : summaries(other.summaries), showSections(other.showSections),
          m_options(std::make_unique<RDGroupOptions>(*other.m_options))
    {
    }
    GroupWizardInfo& operator=(const GroupWizardInfo&) = delete;

    RDGroupOptions& getOptions() { return *m_options; }
    const RDGroupOptions& getOptions() const { return *m_options; }

    // The sort-key summaries first, in priority order.
    std::vector<SummaryWizardInfo> summaries;
    // 1: the group's header and footer areas are shown.
    int16_t showSections = 1;

private:
    std::unique_ptr<RDGroupOptions> m_options;
};

using GroupWizardInfoList = std::vector<std::unique_ptr<GroupWizardInfo>>;
