#include "designer/format/VDesignerHost.h"

VDesignerHost& VDesignerHost::instance()
{
    static VDesignerHost host;
    return host;
}

void VDesignerHost::registerHighlightingDialog(HighlightingRunner runner)
{
    m_highlighting = std::move(runner);
}

void VDesignerHost::sectionRemoving(RDSection*)
{
    // The headless designer shows no section that would need forgetting.
}

int VDesignerHost::runHighlightingDialog(RDReportObject& object, const HighlightingItemList& items,
    HighlightingItemList*& edited)
{
    if (!m_highlighting)
        return RDDesignerHostInterface::runHighlightingDialog(object, items, edited);
    edited = nullptr;
    return m_highlighting(object, items, edited);
}
