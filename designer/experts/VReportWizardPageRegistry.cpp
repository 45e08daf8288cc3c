/*
 * Maps page identifiers to the factories that make the pages, in one registry shared by the
 * process. Scope swaps a factory in for its lifetime and puts the earlier one back.
 */
#include "designer/experts/VReportWizardPageRegistry.h"

#include "designer/experts/VRptWizStandInPage.h"

VReportWizardPageRegistry& VReportWizardPageRegistry::instance()
{
    static VReportWizardPageRegistry registry;
    return registry;
}

VReportWizardPageRegistry::Factory VReportWizardPageRegistry::registerPage(UINT pageId, Factory factory)
{
    Factory previous;
    if (auto found = m_factories.find(pageId); found != m_factories.end()) {
        // Moved out before the erase, which would destroy it. An empty factory therefore just
        // unregisters the page.
        previous = std::move(found->second);
        m_factories.erase(found);
    }
    if (factory)
        m_factories.emplace(pageId, std::move(factory));
    return previous;
}

bool VReportWizardPageRegistry::isRegistered(UINT pageId) const
{
    return m_factories.count(pageId) != 0;
}

std::unique_ptr<VReportWizardPage> VReportWizardPageRegistry::createPage(VReportWizardDlg& sheet, UINT pageId) const
{
    if (auto found = m_factories.find(pageId); found != m_factories.end()) {
        if (std::unique_ptr<VReportWizardPage> page = found->second(sheet))
            return page;
    }
    return std::make_unique<VRptWizStandInPage>(sheet, pageId);
}

VReportWizardPageRegistry::Scope::Scope(UINT pageId, Factory factory)
    : m_pageId(pageId), m_previous(VReportWizardPageRegistry::instance().registerPage(pageId, std::move(factory)))
{
}

// An empty previous factory removes the entry. Nested scopes for one page must end in reverse
// order to restore the first factory.
VReportWizardPageRegistry::Scope::~Scope()
{
    (void)VReportWizardPageRegistry::instance().registerPage(m_pageId, std::move(m_previous));
}
