/*
 * Replaces the text of a text object and, for a growable one, fits its height to the new text.
 * setup measures the text and prepares a bounds command only if the height changes. perform
 * installs the new definition and keeps an image of the text it replaces; undo and redo both swap
 * the object's text with that image, so one image serves both directions.
 */
#include "commands/formats/RDSetTextObjectDefinitionCommand.h"

#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/printers/Printer.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextLayout.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDSetTextObjectDefinitionCommand, RDChangeObjectCommand)

RDSetTextObjectDefinitionCommand::RDSetTextObjectDefinitionCommand(RDReportDocument* document,
    RDTextObject* object, RDTextDefinition* definition)
    : RDChangeObjectCommand(document, NameId, object), m_newDefinition(definition)
{
    // This use is given back by perform, or by the destructor when perform never got that far.
    if (m_newDefinition)
        m_newDefinition->addUse();
    // The height at construction is what setup later compares with the measured one.
    if (object)
        m_fixedHeight = object->getHeight();
}

RDSetTextObjectDefinitionCommand::~RDSetTextObjectDefinitionCommand()
{
    if (m_newDefinition)
        m_newDefinition->release();
}

RDTextObject* RDSetTextObjectDefinitionCommand::getTargetTextObject() const
{
    // The kind is checked before the cast, so callers get null both for a missing object and for
    // one that is not a text object.
    RDReportObject* object = getTargetObject();
    return object && object->isTextObject() ? static_cast<RDTextObject*>(object) : nullptr;
}

// Lays the new text out on the printer at the object's present width and reads its height from the
// result. `height` means something only when `measured` is true; a return of 0 alone does not say
// that a height was found.
uint32_t RDSetTextObjectDefinitionCommand::measure(const RDTextObject& object, int32_t& height,
    bool& measured) const
{
    measured = false;
    RDReportDefinition* definition = getReportDefinition();
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    // Without a device nothing can be measured; the object keeps its height.
    if (!printer || !printer->isReady())
        return 0;
    // The definition needs no check of its own here, as a printer was found through it.
    std::unique_ptr<RDTextFormatter> formatter(
        CreateTextFormatter(m_newDefinition, 0, 0, definition->getComplexScriptSupport()));
    if (!formatter)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = formatter->format(printer->getPort(), object.getWidth()))
        return status;
    // The layout is taken over from the formatter, so it has to be released here once the height
    // is read.
    RDTextLayout* layout = formatter->takeLayout();
    if (!layout)
        return ReportError(Status::MemoryFull);
    layout->getHeightBetween(height, nullptr, nullptr, true);
    layout->release();
    measured = true;
    return 0;
}

uint32_t RDSetTextObjectDefinitionCommand::setup()
{
    RDTextObject* object = getTargetTextObject();
    if (!object || !m_newDefinition)
        return ReportError(Status::NotSupported);
    // An object that cannot grow keeps its size, so there is nothing to measure and no bounds
    // command.
    if (!object->isGrowable())
        return 0;
    int32_t height = 0;
    bool measured = false;
    if (uint32_t status = measure(*object, height, measured))
        return status;
    if (!measured || height == m_fixedHeight)
        return 0;
    const RECT bounds = object->getBounds();
    // Left, top and right stay and only the bottom moves: with top 200 and a measured height of
    // 480 the bottom becomes 680.
    const RECT resized{bounds.left, bounds.top, bounds.right, bounds.top + height};
    RDSection* section = object->getSection();
    // The flag is 1 only in a section without free-form placement; an object with no section gets
    // 0.
    const uint16_t attach = section && section->getSectionOptions().freeFormPlacement == 0 ? 1 : 0;
    m_boundsCommand.reset(new (std::nothrow) RDChangeObjectBoundsCommand(getDocument(), object, resized, nullptr,
        0, 0, attach, 0, 0, 0, 0, 0, 0));
    if (!m_boundsCommand)
        return ReportError(Status::MemoryFull);
    // A bounds command whose setup failed is dropped, because perform, undo and redo run whatever
    // m_boundsCommand holds.
    if (uint32_t status = m_boundsCommand->setup()) {
        m_boundsCommand.reset();
        return status;
    }
    return 0;
}

// Stores the installed text as the new image and puts `definition` in its place. After perform the
// image holds the old text, after undo the new one, after redo the old one again.
uint32_t RDSetTextObjectDefinitionCommand::exchange(RDTextObject* object, RDTextDefinition* definition)
{
    // The image changes only once the installed text is safely stored.
    HGLOBAL stored = nullptr;
    if (RDTextDefinition* installed = object->getTextDefinition())
        if (uint32_t status = captureTextDefinition(stored, installed))
            return status;
    m_image.reset(stored);
    object->setTextDefinition(definition);
    // The contents hint goes out only after a successful layout. When the layout fails the new
    // text stays installed and the image already holds the replaced one.
    uint32_t status = object->updateLayout(true);
    if (status == 0) {
        RDChangeObjectContentsData record(object);
        getDocument()->fireChange(nullptr, RDTextObject::ContentsChangedHint, &record);
    }
    return status;
}

uint32_t RDSetTextObjectDefinitionCommand::exchangeFromImage()
{
    // Without an image there is no text to go back to, so the call is refused before anything is
    // touched.
    RDTextObject* object = getTargetTextObject();
    if (!object || m_image.empty())
        return ReportError(Status::NotSupported);
    RDTextDefinition* definition = nullptr;
    if (uint32_t status = loadTextDefinition(m_image.get(), definition, object->getSection()))
        return status;
    // Held for the exchange, which frees the image it came from.
    definition->addUse();
    uint32_t status = exchange(object, definition);
    // Drops only the use taken above for the exchange.
    definition->release();
    return status;
}

uint32_t RDSetTextObjectDefinitionCommand::perform()
{
    RDTextObject* object = getTargetTextObject();
    if (!object || !m_newDefinition)
        return ReportError(Status::NotSupported);
    uint32_t status = exchange(object, m_newDefinition);
    // From now on the object holds the new text, and the image the old.
    m_newDefinition->release();
    // Cleared so that the destructor does not release it a second time. It also makes a second
    // perform fail its check; repeating the change goes through redo and the image.
    m_newDefinition = nullptr;
    // The bounds follow even when the exchange reported an error, and a bounds error is returned
    // in place of that one.
    if (m_boundsCommand)
        if (uint32_t bounds = m_boundsCommand->perform())
            return bounds;
    return status;
}

uint32_t RDSetTextObjectDefinitionCommand::undo()
{
    // Undo runs against the order of perform: the old bounds first, then the old text.
    if (m_boundsCommand)
        if (uint32_t status = m_boundsCommand->undo())
            return status;
    return exchangeFromImage();
}

uint32_t RDSetTextObjectDefinitionCommand::redo()
{
    // Here the bounds come before the text, unlike in perform. If they fail, the text and its
    // image stay as undo left them.
    if (m_boundsCommand)
        if (uint32_t status = m_boundsCommand->redo())
            return status;
    return exchangeFromImage();
}
