#pragma once
// One group of the groups page: its own copy of the group's options, which
// names the group pair it stands for (none for a group added on the page),
// and, for the group sort expert, the group's summaries with their sort
// states.
#include "report/sections/RDGroupOptions.h"

#include <cstdint>

#include <memory>
#include <vector>

class RDFieldDefinition;

// A summary of a group: the summary field, what it is made of, the two
// selection words (1 and 0 as the group list is built), the summary's flag
// word, and its sort state: 0 a sort key ascending (bottom), 1 descending
// (top), 2 no sort key.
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
};

class GroupWizardInfo {
public:
    explicit GroupWizardInfo(const RDGroupOptions& options) : m_options(std::make_unique<RDGroupOptions>(options)) {}

    RDGroupOptions& getOptions() { return *m_options; }
    const RDGroupOptions& getOptions() const { return *m_options; }

    // The sort-key summaries first, in priority order.
    std::vector<SummaryWizardInfo> summaries;

private:
    std::unique_ptr<RDGroupOptions> m_options;
};

using GroupWizardInfoList = std::vector<std::unique_ptr<GroupWizardInfo>>;
