/*
 * Builds a group pair from a stored image of its options, appends it after the existing groups
 * and, on request, puts a name field in its header. Both perform and redo go through addPair,
 * which makes a fresh pair from the image each time. The name-field command is created on the
 * first run, once the pair exists, and is reused afterwards. Undo works backwards: first the field
 * object, then whichever group pair is last, so the report's groups must be as perform left them.
 */
#include "commands/groups/RDInsertGroupAreaPairCommand.h"

#include "commands/groups/GroupImages.h"
#include "commands/groups/InsertGroupNameOption.h"
#include "commands/groups/RDSummaryObjectPlacement.h"
#include "commands/objects/RDInsertFieldObjectCommand.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDInsertGroupAreaPairCommand, RDReportCommand)

RDInsertGroupAreaPairCommand::RDInsertGroupAreaPairCommand(RDReportDocument* document, const RDGroupOptions& options,
    int16_t repeatGroupHeader, int16_t keepGroupTogether, int16_t insertGroupNameField)
    : RDReportCommand(document, NameId), m_repeatGroupHeader(repeatGroupHeader),
      m_keepGroupTogether(keepGroupTogether), m_insertGroupNameField(insertGroupNameField)
{
    // A constructor can't return a status, so the result waits in m_status until setup hands it
    // on.
    m_status = storeGroupOptionsImage(options, m_options);
    m_fieldsHeld.reset(new (std::nothrow) RDGroupOptions(options));
    // An error from storing the image takes precedence, and running out of memory is reported only
    // when the storing itself succeeded.
    if (!m_status && !m_fieldsHeld)
        m_status = ReportError(Status::MemoryFull);
}

RDInsertGroupAreaPairCommand::~RDInsertGroupAreaPairCommand() = default;

uint32_t RDInsertGroupAreaPairCommand::addPair()
{
    RDReportDefinition* definition = getReportDefinition();
    std::unique_ptr<RDGroupOptions> options;
    if (uint32_t status = loadGroupOptionsImage(m_options, definition, options))
        return status;
    // The present number of groups serves as the new index: with groups 0 and 1 in the report, the
    // new pair gets 2.
    std::unique_ptr<RDGroupAreaPair> pair(new (std::nothrow)
            RDGroupAreaPair(static_cast<uint16_t>(definition->getNGroups()), definition));
    if (!pair)
        return ReportError(Status::MemoryFull);
    pair->setGroupOptions(*options);
    pair->setRepeatGroupHeader(m_repeatGroupHeader);
    pair->setKeepGroupTogether(m_keepGroupTogether);
    // The definition takes over the pair only when this succeeds, so the pointer is released
    // afterwards; on failure the unique_ptr still deletes the pair.
    if (!definition->insertGroupAreaPair(pair.get(), true))
        return ReportError(Status::MemoryFull);
    (void)pair.release();
    return 0;
}

uint32_t RDInsertGroupAreaPairCommand::insertGroupNameField()
{
    RDReportDefinition* definition = getReportDefinition();
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    // Relies on addPair having just run: the last group is then the new one.
    const int32_t groupIndex = definition->getNGroups() - 1;
    RDGroupAreaPair* pair = definition->getGroupAreaPair(groupIndex);
    RDSection* section = pair && pair->getHeaderArea() ? pair->getHeaderArea()->getSection(0) : nullptr;
    if (!fields || !section)
        return ReportError(Status::NotSupported);
    RDGroupNameFieldDefinition* field = nullptr;
    if (uint32_t status = fields->getGroupNameField(RDGroupOptions::ReportGroup, static_cast<uint16_t>(groupIndex),
            field))
        return status;
    // Stays zeroed when there is no shared font; the height and ascent used below are then 0 as
    // well.
    LOGFONTW font{};
    LogicalFont* shared = NewObjectFonts::getFont(definition, NewObjectFonts::GroupNameFieldKind);
    if (shared)
        shared->getLogFont(font, false);
    RECT rectangle = DefaultFieldRectangle(shared ? shared->getHeight() : 0);
    // With free-form placement the default rectangle is used as it is. Otherwise it is aligned on
    // the section's minimum guideline, and guidelines are refreshed first if there are none. If
    // there is still none, the default rectangle stays.
    if (!section->getSectionOptions().freeFormPlacement) {
        if (section->getGuidelineCount() == 0)
            (void)section->refreshGuidelines(false);
        if (RDGuideline* guideline = section->getMinGuideline())
            AlignOnGuideline(rectangle, guideline->getPosition(), shared ? shared->getAscent() : 0);
    }
    m_nameField.reset(new (std::nothrow) RDInsertFieldObjectCommand(getDocument(), field, font, section, rectangle,
        0, NewObjectFonts::getColour(NewObjectFonts::GroupNameFieldKind)));
    if (!m_nameField)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = m_nameField->setup())
        return status;
    return m_nameField->perform();
}

uint32_t RDInsertGroupAreaPairCommand::perform()
{
    if (!getReportDefinition())
        return ReportError(Status::NotSupported);
    if (uint32_t status = addPair())
        return status;
    // Present when an earlier run made the field, so the same command is run again instead of a
    // second one being created.
    if (m_nameField)
        return m_nameField->perform();
    if (m_insertGroupNameField && IsInsertGroupNameOptionOn())
        return insertGroupNameField();
    return 0;
}

uint32_t RDInsertGroupAreaPairCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    if (m_nameField) {
        if (uint32_t status = m_nameField->undo())
            return status;
    }
    // The pair is found by position and not by a kept pointer, because every run of addPair makes
    // a different object.
    RDGroupAreaPair* last = definition->getGroupAreaPair(definition->getNGroups() - 1);
    if (!last)
        return ReportError(Status::NotSupported);
    return definition->deleteGroupAreaPair(last);
}

uint32_t RDInsertGroupAreaPairCommand::redo()
{
    // The pair must be back before the name field, whose object sits in the pair's header.
    if (uint32_t status = addPair())
        return status;
    return m_nameField ? m_nameField->redo() : 0;
}
