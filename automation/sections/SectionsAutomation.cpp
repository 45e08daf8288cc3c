/*
 * Connects sections with their automation objects in both directions. The install registers the
 * makers that build proxies for sections and the objects in them, and the lookup goes from an
 * interface pointer back to the model section.
 */
#include "automation/sections/SectionsAutomation.h"

#include "automation/areas/AreasAutomation.h"
#include "automation/reportobjects/PictureAndAnalysisProxies.h"
#include "automation/reportobjects/RDFieldObjectProxy.h"
#include "automation/sections/RDSectionProxy.h"
#include "automation/sections/RDSubreportObjectProxy.h"
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "automation/reportobjects/RDBoxObjectProxy.h"
#include "automation/reportobjects/RDLineObjectProxy.h"
#include "automation/reportobjects/RDTextObjectProxy.h"
#include "report/sections/RDSection.h"

#include <new>

namespace {

CSProxy* makeSectionProxy(RDSection* section)
{
    // Without memory this yields null instead of throwing, so the caller of the maker has to
    // expect null.
    return new (std::nothrow) RDSectionProxy(section);
}

} // namespace

void InstallSectionAutomation()
{
    // The initialiser of a function static runs once, and a second thread arriving meanwhile waits
    // for it. Later calls do nothing.
    static const bool installed = [] {
        InstallAreaAutomation();
        // The objects of a section are handed out by their collection and its adds.
        RDReportObjectProxy::install();
        (void)RDSection::setProxyMaker(&makeSectionProxy);
        RDSubreportObjectProxy::install();
        InstallPictureAndAnalysisProxies();
        RDFieldObjectProxy::install();
        // Text objects, lines and boxes have automation objects of their own.
        RDTextObjectProxy::install();
        RDLineObjectProxy::install();
        RDBoxObjectProxy::install();
        return true;
    }();
    (void)installed;
}

RDSection* SectionOfInterface(ISection* section)
{
    // The runtime class is tested before the cast because the model object found may be of another
    // kind; a null model also ends in null.
    CSObjectWithProxy* model = GetModelObject(section);
    return model && model->IsKindOf(RUNTIME_CLASS(RDSection)) ? static_cast<RDSection*>(model) : nullptr;
}
