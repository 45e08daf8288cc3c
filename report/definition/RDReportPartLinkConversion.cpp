// Report-part links written before the page areas were excluded as link
// targets and before group values in a data context carried their index.
#include "report/definition/RDReportDefinition.h"

#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDGroupOptions.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDSection.h"

namespace {

bool holdsObjectNamed(const RDArea* area, const CString& name)
{
    for (int32_t i = 0; i < area->getSectionCount(); ++i) {
        const RDSection* section = area->getSection(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            if (section->getObject(j)->hasName(name))
                return true;
        }
    }
    return false;
}

// Group fields whose internal value type lies in 0 to 5 take the index
// suffix.
bool takesIndexSuffix(const RDFieldDefinitionInterface* field)
{
    return field && field->getValueType() >= 0 && field->getValueType() <= 5;
}

} // namespace

void RDReportDefinition::convertReportPartLinks()
{
    if (!m_convertReportPartLinks)
        return;
    m_convertReportPartLinks = 0;
    const RDAreaPair* page = getPageAreaPair();
    bool inserted = false;
    // Every object placed in the report, from the last to the first; each
    // is converted on its own.
    for (int32_t s = m_sections.getSize() - 1; s >= 0; --s) {
        const RDSection* section = m_sections.section(s);
        for (int32_t i = section->getObjectCount() - 1; i >= 0; --i)
            inserted = convertReportPartLink(section->getObject(i), page) || inserted;
    }
    if (inserted)
        markModified();
}

bool RDReportDefinition::convertReportPartLink(RDReportObject* object, const RDAreaPair* page) const
{
    RDReportPartBookmark* bookmark = object->getReportPartBookmark();
    if (!bookmark || object->getHyperlinkKind() != RDReportObject::HyperlinkReportObject)
        return false;
    const CString& target = bookmark->getReportObjectName();
    if (page && !target.IsEmpty()
        && (holdsObjectNamed(page->getHeaderArea(), target) || holdsObjectNamed(page->getFooterArea(), target))) {
        // Leaving a link kind that needs a bookmark needs no memory.
        static_cast<void>(object->setHyperlinkKind(RDReportObject::HyperlinkUndefined));
        return false;
    }
    CString context = bookmark->getDataContext();
    if (context.IsEmpty())
        return false;
    bool changed = false;
    int32_t position = 0;
    for (int32_t group = 0; group < getNGroups(); ++group) {
        const int32_t open = context.Find(u'{', position);
        if (open < 0)
            break;
        const int32_t close = context.Find(u'}', open);
        if (close < 0)
            break;
        position = close + 1;
        const RDFieldDefinitionInterface* field = getGroupAreaPair(group)->getGroupOptions().getConditionField();
        if (!takesIndexSuffix(field) || context.Mid(open, close - open + 1) != field->getFormulaForm())
            continue;
        context = context.Left(position) + u",0" + context.Mid(position);
        position += 2;
        changed = true;
    }
    if (changed)
        bookmark->setDataContext(context);
    return changed;
}
