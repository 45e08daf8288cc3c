#pragma once
// Which page the report wizard shows for each page identifier: the pages
// are made by factories registered under their identifiers (see
// VReportWizardFlow.h). An identifier no factory is registered for shows a
// stand-in page that carries the page's header and changes nothing in the
// wizard's record.
#include "designer/experts/VReportWizardPage.h"

#include <functional>
#include <map>
#include <memory>

class VReportWizardPageRegistry {
public:
    using Factory = std::function<std::unique_ptr<VReportWizardPage>(VReportWizardDlg& sheet)>;

    // The one registry of the process.
    static VReportWizardPageRegistry& instance();

    // Replaces what was registered under the identifier; an empty factory
    // takes the registration out. Returns the previous factory.
    Factory registerPage(UINT pageId, Factory factory);
    bool isRegistered(UINT pageId) const;
    // The registered page, or the stand-in when none is registered or the
    // factory made none.
    std::unique_ptr<VReportWizardPage> createPage(VReportWizardDlg& sheet, UINT pageId) const;

    // Registers a factory for the life of the object, then puts back the
    // previous one.
    class Scope {
    public:
        Scope(UINT pageId, Factory factory);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        UINT m_pageId;
        Factory m_previous;
    };

private:
    std::map<UINT, Factory> m_factories;
};
