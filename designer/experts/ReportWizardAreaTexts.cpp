// The wizard's area texts: each placed over the whole last section of its
// area, or, taken up again, the text object an earlier build placed given
// the new text.
#include "automation/designer/ReportWizardInfo.h"
#include "commands/formats/RDInsertTextObjectCommand.h"
#include "commands/formats/RDSetTextObjectDefinitionCommand.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <new>

// Brings the header text of one area up to date: an earlier text object is given the new text,
// otherwise a new object is inserted. A null pair or a missing text is no failure.
uint32_t ReportWizardBuilder::insertAreaText(RDAreaPair* pair, WizardAreaContent& content)
{
    RDTextDefinition* text = content.getText();
    RDArea* area = pair ? pair->getHeaderArea() : nullptr;
    if (!text || !area)
        return 0;
    CString wanted;
    text->getPlainText(wanted, true);
    if (auto* previous = dynamic_cast<RDTextObject*>(content.textObject)) {
        CString shown;
        previous->getText(shown, true);
        // Equal text needs no command, so building again with the same text leaves the object
        // alone.
        if (shown == wanted)
            return 0;
        return run(new (std::nothrow) RDSetTextObjectDefinitionCommand(&m_document, previous, text));
    }
    // Tested only after the earlier object was dealt with: an emptied text still replaces the one
    // shown before, but never makes a new object.
    if (wanted.IsEmpty() || area->getSectionCount() == 0)
        return 0;
    RDSection* section = area->getSection(area->getSectionCount() - 1);
    return run(new (std::nothrow) RDInsertWizardTextObjectCommand(&m_document, text, section,
        RECT{0, 0, section->getWidth(), section->getHeight()}));
}

uint32_t ReportWizardBuilder::insertAreaTexts(ReportWizardInfo& info)
{
    if (uint32_t status = insertAreaText(m_definition.getReportAreaPair(), info.reportHeaderContent))
        return status;
    if (uint32_t status = insertAreaText(m_definition.getPageAreaPair(), info.pageHeaderContent))
        return status;
    // Contents belong to groups by index; a group that has no pair in the report is passed over by
    // insertAreaText.
    for (size_t g = 0; g < info.groups.size() && g < info.groupContents.size(); ++g) {
        if (uint32_t status = insertAreaText(findGroupPair(info.groups[g]->getOptions()), info.groupContents[g]))
            return status;
    }
    return insertAreaText(m_definition.getDetailArea(), info.detailContent);
}
