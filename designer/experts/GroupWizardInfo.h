#pragma once
// One group of the groups page: its own copy of the group's options, which
// names the group pair it stands for (none for a group added on the page).
#include "report/sections/RDGroupOptions.h"

#include <memory>
#include <vector>

class GroupWizardInfo {
public:
    explicit GroupWizardInfo(const RDGroupOptions& options) : m_options(std::make_unique<RDGroupOptions>(options)) {}

    RDGroupOptions& getOptions() { return *m_options; }
    const RDGroupOptions& getOptions() const { return *m_options; }

private:
    std::unique_ptr<RDGroupOptions> m_options;
};

using GroupWizardInfoList = std::vector<std::unique_ptr<GroupWizardInfo>>;
