/*
 * Places a summary's field object in the footer of an area pair, with helpers that find or create
 * the summary field, choose the area pair and work out the rectangle. The placement first makes
 * the footer ready, by adding a section, showing it or giving it guidelines, and does each only
 * when needed. Every step is a command kept in its own member, so a null member means that step
 * was not needed or not reached. Undo and redo walk these members in opposite orders.
 */
#include "commands/groups/RDSummaryObjectPlacement.h"

#include "commands/objects/RDInsertFieldObjectCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "commands/sections/RDSectionGuidelinesCommands.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"

#include <new>

namespace {

constexpr int32_t DefaultFieldWidth = 1440;
// Used when the font height is zero or negative.
constexpr int32_t DefaultFieldHeight = 220;

// The first footer section that is not read-only; none when every one is.
RDSection* footerSectionFor(const RDAreaPair& pair)
{
    RDArea* area = pair.getFooterArea();
    // A pair without a footer area skips the loop and gives null.
    for (int32_t i = 0; area && i < area->getSectionCount(); ++i) {
        RDSection* section = area->getSection(i);
        if (!section->getDesignOptions().isReadOnly())
            return section;
    }
    return nullptr;
}

} // namespace

uint32_t findOrAddSummaryField(RDReportDefinition* definition, RDAreaPair* pair, RDFieldDefinition* field,
    int32_t operation, RDFieldDefinition* secondField, int32_t argument, const RDSummaryFieldOptions& options,
    RDSummaryFieldDefinition*& summary)
{
    // Cleared first, so that the early failure below leaves the caller with null and not an old
    // pointer.
    summary = nullptr;
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!fields || !field)
        return ReportError(Status::NotSupported);
    return fields->createSummaryField(pair, field, operation, secondField, argument, summary,
        options.hierarchicalType, options.percentageGroup, options.percentageFlag, options.crossTabDirection);
}

RDAreaPair* SummaryAreaPair(const RDReportDefinition& definition, int32_t groupNumber)
{
    // Group numbers count from 1 and pairs from 0: with three groups, 1 to 3 give pairs 0 to 2,
    // while 0, 4 or a negative number gives the report's own pair.
    if (groupNumber >= 1 && groupNumber <= definition.getNGroups())
        return definition.getGroupAreaPair(groupNumber - 1);
    return definition.getReportAreaPair();
}

const RDReportObject* FindFieldObjectForField(const RDReportDefinition& definition, const RDFieldDefinition* field)
{
    // The first match in area pair order wins; null when no pair holds such an object.
    for (int32_t i = 0; i < definition.getAreaPairCount(); ++i) {
        if (const RDReportObject* object = definition.getAreaPair(i)->findFieldObject(field))
            return object;
    }
    return nullptr;
}

RECT DefaultFieldRectangle(int32_t fontHeight)
{
    return RECT{0, 0, DefaultFieldWidth, fontHeight > 0 ? fontHeight : DefaultFieldHeight};
}

void AlignOnGuideline(RECT& rectangle, int32_t guideline, int32_t fontAscent)
{
    // The height is taken before top changes, so the rectangle moves without being resized. With
    // the guideline at 500, a height of 220 and an ascent of 170, it runs from 330 to 550 and the
    // text baseline lies on the guideline. With no ascent it runs from 280 to 500, its bottom edge
    // on the guideline.
    const int32_t height = rectangle.bottom - rectangle.top;
    rectangle.top = fontAscent > 0 ? guideline - fontAscent : guideline - height;
    rectangle.bottom = rectangle.top + height;
}

RDSummaryObjectPlacement::RDSummaryObjectPlacement() = default;
RDSummaryObjectPlacement::~RDSummaryObjectPlacement() = default;

uint32_t RDSummaryObjectPlacement::perform(RDReportDocument* document, RDAreaPair* pair,
    RDSummaryFieldDefinition* summary, const LOGFONTW& font, RECT rectangle, uint32_t fontColour,
    bool alignOnGuideline)
{
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    if (!definition || !pair || !pair->getFooterArea())
        return ReportError(Status::NotSupported);
    // Null here means that every footer section is read-only, or that there is none.
    RDSection* section = footerSectionFor(*pair);
    if (!section) {
        RDArea* footer = pair->getFooterArea();
        m_section.reset(new (std::nothrow)
                RDInsertSectionCommand(document, footer, static_cast<uint16_t>(footer->getSectionCount())));
        if (!m_section)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_section->perform())
            return status;
        // The count is read again after the insertion, so this is the new last section: with two
        // sections before, index 2.
        section = footer->getSection(footer->getSectionCount() - 1);
        if (!section)
            return ReportError(Status::MemoryFull);
    }
    // Applies to a found section as well as a new one; the object would otherwise land in a hidden
    // section.
    if (!section->getSectionOptions().visible) {
        m_show.reset(new (std::nothrow) RDShowHideSectionCommand(document, section));
        if (!m_show)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_show->setup())
            return status;
        if (uint32_t status = m_show->perform())
            return status;
    }
    // Sections with free-form placement keep the rectangle as the caller gave it.
    if (alignOnGuideline && !section->getSectionOptions().freeFormPlacement) {
        // Existing guidelines are left alone; new ones are added only where there are none to
        // align on.
        if (section->getGuidelineCount() == 0) {
            m_guidelines.reset(new (std::nothrow) RDAddSectionGuidelinesCommand(document, section, 0));
            if (!m_guidelines)
                return ReportError(Status::MemoryFull);
            if (uint32_t status = m_guidelines->setup())
                return status;
            if (uint32_t status = m_guidelines->perform())
                return status;
        }
        if (RDGuideline* guideline = section->getMinGuideline()) {
            FontManager* fonts = definition->getFontManager();
            // Without a font manager or a matching font the ascent is 0, and the bottom edge is
            // aligned instead of the baseline.
            LogicalFont* shared = fonts ? fonts->getFontForLogFont(font) : nullptr;
            AlignOnGuideline(rectangle, guideline->getPosition(), shared ? shared->getAscent() : 0);
        }
    }
    // Comes last because it needs the final section and the aligned rectangle.
    m_field.reset(new (std::nothrow) RDInsertFieldObjectCommand(document, summary, font, section, rectangle, 0,
        fontColour));
    if (!m_field)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = m_field->setup())
        return status;
    return m_field->perform();
}

uint32_t RDSummaryObjectPlacement::undo(RDReportDocument*)
{
    // The field object goes first, since it stands in the section that the later steps change or
    // remove.
    if (m_field) {
        if (uint32_t status = m_field->undo())
            return status;
    }
    if (m_guidelines) {
        if (uint32_t status = m_guidelines->undo())
            return status;
    }
    if (m_show) {
        if (uint32_t status = m_show->undo())
            return status;
    }
    return m_section ? m_section->undo() : 0;
}

uint32_t RDSummaryObjectPlacement::redo(RDReportDocument*)
{
    // The order of perform again, with the same commands: the section must be back before anything
    // is done in it. Nothing is chosen or measured anew.
    if (m_section) {
        if (uint32_t status = m_section->redo())
            return status;
    }
    if (m_show) {
        if (uint32_t status = m_show->redo())
            return status;
    }
    if (m_guidelines) {
        if (uint32_t status = m_guidelines->redo())
            return status;
    }
    return m_field ? m_field->redo() : 0;
}
