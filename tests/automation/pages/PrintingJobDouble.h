#pragma once
// A printing supervisor's job over scripted pages, for the tests of what
// hosts read while and after it runs: the routed report of the router
// tests (40 records read, 30 selected) whose page loop makes one section
// instance current while it formats a page and calls the test back then.
#include "formatting/state/PFSectionInstance.h"
#include "tests/export/RouterTestSupport.h"

#include <functional>

namespace printingjobtest {

// The scripted loop with `instance` current for the whole of each page.
class InstanceLoop : public routertest::ScriptedLoop {
public:
    uint32_t formatPage(PFPageFormatter& formatter, PFPageStartInfo& state, bool countMode) override
    {
        m_current = &instance;
        if (whileFormatting)
            whileFormatting();
        const uint32_t status = ScriptedLoop::formatPage(formatter, state, countMode);
        m_current = nullptr;
        return status;
    }
    const PFSectionInstance* getCurrentSectionInstance() const override { return m_current; }

    PFSectionInstance instance{nullptr, true, PFGroupContext{1, 0}};
    // Called while a page is formatted, the instance current.
    std::function<void()> whileFormatting;

private:
    const PFSectionInstance* m_current = nullptr;
};

class InstanceSource : public routertest::ScriptedSource {
public:
    PFPageLoop* getPageLoop(PFReportInstanceFormatInfo*, CSPort*) override { return &instanceLoop; }

    InstanceLoop instanceLoop;
};

} // namespace printingjobtest
