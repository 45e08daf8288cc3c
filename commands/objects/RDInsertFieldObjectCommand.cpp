/*
 * Inserts a field object and, when asked, two companions: a heading in a header section and a
 * vertical guideline for both to align on. The field goes through the base command, while the
 * companions are separate commands owned and driven from here. setup prepares the guideline
 * command, and perform runs guideline, field and heading in that order, creating the heading
 * command only once the field exists. undo and redo replay whichever companions were made, so the
 * three pieces act as one step in the history.
 */
#include "commands/objects/RDInsertFieldObjectCommand.h"

#include "commands/sections/RDGuidelineCommands.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/NewObjectFormats.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDFieldHeadingObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeSelectionData.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(RDInsertFieldHeadingCommand, RDInsertObjectCommand)
IMPLEMENT_DYNAMIC(RDInsertFieldObjectCommand, RDInsertObjectCommand)

namespace {

constexpr int32_t LeftAligned = 1;
constexpr int32_t RightAligned = 3;
// Integers, numbers and currency: the value types below this one.
constexpr int32_t FirstNonNumericType = 8;
constexpr int32_t SelectionUpdatedHint = 1041;

// Value types 0 to 7 align right, all others left: type 7 gives 3, type 8 gives 1. A null field
// counts as type -1 and so aligns left.
int32_t defaultAlignment(const RDFieldDefinition* field)
{
    int32_t type = field ? field->getValueType() : -1;
    if (type == RDInsertFieldObjectCommand::PictureValueType)
        return LeftAligned;
    return type >= 0 && type < FirstNonNumericType ? RightAligned : LeftAligned;
}

// Vertical guidelines are kept by the horizontal ruler. Only an exact match counts: a guideline at
// 1441 does not serve position 1440. Without a ruler the loop never runs and the answer is false.
bool hasVerticalGuidelineAt(const RDReportDefinition& definition, int32_t position)
{
    const RDHorizontalRulerDefinition* ruler = definition.getHorizontalRuler();
    for (int32_t i = 0; ruler && i < ruler->getGuidelineCount(); ++i) {
        if (ruler->getGuidelineAt(i)->getPosition() == position)
            return true;
    }
    return false;
}

// The last section of the report header of a subreport, of the page header
// of a main report.
RDSection* headingSection(RDReportDocument* document, const RDReportDefinition& definition)
{
    // A document with a parent is a subreport. A missing area pair, a missing header area or one
    // without sections yields null, which insertHeading reports as an error.
    RDAreaPair* pair = document && document->getParentDocument() ? definition.getReportAreaPair()
                                                                  : definition.getPageAreaPair();
    RDArea* area = pair ? pair->getHeaderArea() : nullptr;
    return area && area->getSectionCount() > 0 ? area->getSection(area->getSectionCount() - 1) : nullptr;
}

} // namespace

RDInsertFieldHeadingCommand::RDInsertFieldHeadingCommand(RDReportDocument* document, RDSection* section,
    const CString& text, const RECT& rectangle, const CString& fieldObjectName, int32_t horAlignment)
    : RDInsertObjectCommand(document, NameId, section, rectangle), m_text(text), m_fieldObjectName(fieldObjectName),
      m_horAlignment(horAlignment)
{
}

// The heading is created with the name of the field object it labels. On failure the caller's
// pointer stays null, so it has nothing to destroy.
uint32_t RDInsertFieldHeadingCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDFieldHeadingObject* heading = nullptr;
    if (uint32_t status = CreateFieldHeadingObject(heading, m_fieldObjectName, getTargetSection(), m_text))
        return status;
    heading->setHorAlignment(m_horAlignment);
    object = heading;
    return 0;
}

// The alignment is worked out once from the field's value type; setup uses it to pick the
// guideline's edge and the heading command takes it over.
RDInsertFieldObjectCommand::RDInsertFieldObjectCommand(RDReportDocument* document, RDFieldDefinition* field,
    const LOGFONTW& font, RDSection* section, const RECT& rectangle, uint16_t heading, uint32_t fontColour)
    : RDInsertObjectCommand(document, NameId, section, rectangle), m_field(field), m_font(font),
      m_fontColour(fontColour), m_horAlignment(defaultAlignment(field)), m_heading(heading)
{
}

// Both companion commands belong to this one. Either may still be null, which delete ignores.
RDInsertFieldObjectCommand::~RDInsertFieldObjectCommand()
{
    delete m_headingCommand;
    delete m_guidelineCommand;
}

// Without the heading flag no guideline is made, and perform, undo and redo then skip that
// companion. The guideline is only prepared here; perform adds it to the report.
uint32_t RDInsertFieldObjectCommand::setup()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!m_heading || !definition)
        return 0;
    const RECT& rectangle = getRectangle();
    // A rectangle from 1000 to 2500 puts the guideline at 2500 for a right-aligned field and at
    // 1000 for any other.
    int32_t position = m_horAlignment == RightAligned ? rectangle.right : rectangle.left;
    if (hasVerticalGuidelineAt(*definition, position))
        return 0;
    m_guidelineCommand = new (std::nothrow) RDAddVertGuidelineCommand(getDocument(), position);
    if (!m_guidelineCommand)
        return ReportError(Status::MemoryFull);
    return m_guidelineCommand->setup();
}

uint32_t RDInsertFieldObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDSection* section = getTargetSection();
    RDReportDefinition* definition = getReportDefinition();
    if (!m_field || !section || !definition)
        return ReportError(Status::NotSupported);
    // A picture field object takes neither the font and colour nor the new-object formats, so it
    // is finished here.
    if (m_field->getValueType() == PictureValueType) {
        object = new (std::nothrow) RDBlobFieldObject(section, m_field);
        return object ? 0 : ReportError(Status::MemoryFull);
    }
    FontManager* fonts = definition->getFontManager();
    LogicalFont* font = fonts ? fonts->getFontForLogFont(m_font) : nullptr;
    if (!font)
        return ReportError(Status::MemoryFull);
    auto* made = new (std::nothrow) RDFieldObject(section, m_field, font, m_fontColour, true);
    if (!made)
        return ReportError(Status::MemoryFull);
    // The object is handed out only after its formats are applied; until then it is owned here and
    // has to be deleted on failure.
    if (uint32_t status = NewObjectFormats::applyToField(*made)) {
        delete made;
        return status;
    }
    object = made;
    return 0;
}

// Runs after the base perform, because it needs the inserted field's name and the rectangle as the
// base adjusted it.
uint32_t RDInsertFieldObjectCommand::insertHeading()
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportObject* field = getInsertedObject();
    RDSection* section = headingSection(getDocument(), *definition);
    if (!field || !section)
        return ReportError(Status::NotSupported);
    LogicalFont* font = NewObjectFonts::getFont(definition, NewObjectFonts::FieldHeadingKind);
    int32_t height = font ? font->getHeight() : field->getHeight();
    // The heading sits on the section's bottom edge: a height of 220 in a section of 500 gives a
    // top of 280. In a section of 150 the top is held at 0 and the bottom is 220, so the heading
    // command's own perform has to grow the section.
    int32_t top = std::max(0, section->getHeight() - height);
    const RECT& placed = getRectangle();
    RECT rectangle{placed.left, top, placed.right, top + height};
    m_headingCommand = new (std::nothrow) RDInsertFieldHeadingCommand(getDocument(), section,
        m_field->getShortName(), rectangle, field->getName(), m_horAlignment);
    if (!m_headingCommand)
        return ReportError(Status::MemoryFull);
    // The heading is a full insert command with its own location, guideline attachments and saved
    // data, which is what lets undo and redo delegate to it.
    if (uint32_t status = m_headingCommand->setup())
        return status;
    if (uint32_t status = m_headingCommand->perform())
        return status;
    // The heading was inserted last, so this notice names the field object alone as the updated
    // selection.
    RDUpdateSelectionData record(getDocument());
    if (RDReportObject* inserted = getInsertedObject())
        (void)record.getObjects().add(inserted);
    getDocument()->fireChange(nullptr, SelectionUpdatedHint, &record);
    return 0;
}

// The guideline comes first because the base looks up guideline attachments while it places the
// field; added later, it would not be among them.
uint32_t RDInsertFieldObjectCommand::perform()
{
    if (m_guidelineCommand) {
        if (uint32_t status = m_guidelineCommand->perform())
            return status;
    }
    if (uint32_t status = RDInsertObjectCommand::perform())
        return status;
    return m_heading ? insertHeading() : 0;
}

// The guideline goes last, after both objects that may be attached to it have been detached and
// removed.
uint32_t RDInsertFieldObjectCommand::undo()
{
    if (uint32_t status = RDInsertObjectCommand::undo())
        return status;
    if (m_headingCommand) {
        if (uint32_t status = m_headingCommand->undo())
            return status;
    }
    return m_guidelineCommand ? m_guidelineCommand->undo() : 0;
}

// Runs the steps of undo backwards. The guideline has to be back first, since the heading and the
// field reattach by the positions they recorded.
uint32_t RDInsertFieldObjectCommand::redo()
{
    if (m_guidelineCommand) {
        if (uint32_t status = m_guidelineCommand->redo())
            return status;
    }
    if (m_headingCommand) {
        if (uint32_t status = m_headingCommand->redo())
            return status;
    }
    return RDInsertObjectCommand::redo();
}
