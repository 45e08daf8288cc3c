/*
 * Changes a field object's font, its colour or both, and resizes the object to suit a new font.
 * setup must come first: it records the old values and, when sizeFor finds a new size, makes
 * m_bounds. perform resizes and then applies the new values; undo applies the old ones and then
 * takes the resize back. A null m_bounds means there is no resize to do.
 */
#include "commands/formats/RDChangeFieldFontColourCommand.h"

#include "analysis/gridobject/RDGridObject.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "report/definition/RDReportDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChangeFieldFontColourCommand, RDChangeObjectCommand)

namespace {

int32_t fontLineHeight(const LogicalFont& font)
{
    return font.getAscent() + font.getDescent();
}

} // namespace

RDChangeFieldFontColourCommand::RDChangeFieldFontColourCommand(RDReportDocument* document, RDFieldObject* object,
    const CSFontDescription& font, uint32_t colour)
    : RDChangeObjectCommand(document, NameId, object), m_newFont(font), m_newColour(colour)
{
}

RDChangeFieldFontColourCommand::~RDChangeFieldFontColourCommand() = default;

LogicalFont* RDChangeFieldFontColourCommand::fontFor(const RDFieldObject& object,
    const CSFontDescription& description) const
{
    RDReportDefinition* definition = getReportDefinition();
    FontManager* manager = definition ? definition->getFontManager() : nullptr;
    if (!manager)
        return nullptr;
    // With a font at hand the description overrides its properties; without one the description
    // alone makes the font. This command does not free the result.
    const LogicalFont* current = object.getFieldFont();
    return current ? manager->getFontWithOverrides(description, *current)
                   : manager->CreateFontFromDescription(description);
}

bool RDChangeFieldFontColourCommand::sizeFor(const RDFieldObject& object, const LogicalFont& font, SIZE& size) const
{
    const SIZE current = object.getSize();
    int32_t width = current.cx;
    int32_t height = current.cy;
    // Height comes before width in this call, the reverse of SIZE; both start from the current
    // size.
    object.getSizeForFont(height, width, font);
    if (object.isFieldObjectInCrossTab()) {
        // A cell keeps its width; its height follows the font unless the
        // cell is high enough already or its other contents need as much.
        width = current.cx;
        height = fontLineHeight(font);
        const LogicalFont* old = object.getFieldFont();
        const bool notSmaller = !old || font.getSize() >= old->getSize();
        // A cell 240 high stays when a font that is not smaller needs 220, and grows to 300 when
        // it needs 300.
        if (notSmaller && current.cy >= height)
            return false;
        if (!notSmaller) {
            int32_t needed = 0;
            if (const auto* grid = dynamic_cast<const RDGridObject*>(object.getContainingGrid()))
                grid->getMaximumObjectHeight(&object, needed);
            // For a smaller font needing 200, other contents that need 250 keep the cell as it is,
            // while 150 lets the height become 200. Without a grid, needed stays 0.
            if (needed >= height)
                return false;
        }
    }
    size = SIZE{width, height};
    return width != current.cx || height != current.cy;
}

uint32_t RDChangeFieldFontColourCommand::setup()
{
    auto* object = dynamic_cast<RDFieldObject*>(getTargetObject());
    RDFieldFontColourInterface* fontColour = object ? object->getFontColour() : nullptr;
    if (!fontColour)
        return ReportError(Status::NotSupported);
    if (changesColour())
        m_oldColour = fontColour->getColour();
    if (!changesFont())
        return Status::Ok;
    // Taken before anything changes, because undo rebuilds the font from this description.
    if (const LogicalFont* current = object->getFieldFont())
        (void)current->getFontDescription(m_oldFont);
    LogicalFont* font = fontFor(*object, m_newFont);
    if (!font)
        return ReportError(Status::MemoryFull);
    SIZE size{0, 0};
    if (!sizeFor(*object, *font, size))
        return Status::Ok;
    // The top left corner stays put: a corner at (100, 50) with a size of 600 by 240 gives the
    // bounds 100, 50, 700, 290.
    const POINT topLeft = object->getTopLeft();
    const RECT bounds{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy};
    m_bounds.reset(new (std::nothrow)
            RDChangeObjectBoundsCommand(getDocument(), object, bounds, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    if (!m_bounds)
        return ReportError(Status::MemoryFull);
    return m_bounds->setup();
}

uint32_t RDChangeFieldFontColourCommand::apply(bool after)
{
    auto* object = dynamic_cast<RDFieldObject*>(getTargetObject());
    RDReportDefinition* definition = getReportDefinition();
    const auto* current = dynamic_cast<const RDFontColour*>(object ? object->getFontColour() : nullptr);
    if (!current || !definition)
        return ReportError(Status::NotSupported);
    // Starting from a copy of the current format keeps whatever this command does not set.
    RDFontColour changed(*current, false);
    if (changesFont()) {
        // Undo without an old face (a field object without a font) keeps
        // the font it has.
        const CSFontDescription& wanted = after ? m_newFont : m_oldFont;
        if (after || !wanted.faceName.IsEmpty()) {
            LogicalFont* font = fontFor(*object, wanted);
            if (!font)
                return ReportError(Status::MemoryFull);
            changed.setFont(font);
        }
    }
    if (changesColour())
        changed.setColour(after ? m_newColour : m_oldColour);
    // The callback captures changed, a local, by reference, so it has to run before this call
    // returns.
    return definition->changeFieldFontColour(object, [&] { return object->setFontColour(changed); });
}

uint32_t RDChangeFieldFontColourCommand::perform()
{
    if (m_bounds) {
        // A failed resize returns before the font or colour is touched.
        if (uint32_t status = m_bounds->perform())
            return status;
    }
    uint32_t status = apply(true);
    // A font that cannot be set leaves the object as it was.
    if (status != Status::Ok && m_bounds)
        (void)m_bounds->undo();
    return status;
}

uint32_t RDChangeFieldFontColourCommand::undo()
{
    // The steps run in the reverse of perform's order. When the old values cannot be set, the
    // resize is left in place to match the font still in use.
    if (uint32_t status = apply(false))
        return status;
    return m_bounds ? m_bounds->undo() : Status::Ok;
}
