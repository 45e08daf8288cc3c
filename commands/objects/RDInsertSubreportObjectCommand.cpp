/*
 * Creates the subreport object for an insertion, with its caption font, link object and border,
 * and then shifts the insertion rectangle to suit the border. The constructor fixes the caption's
 * look in its own copy of the font. createObject resolves everything it depends on before it
 * allocates, and it publishes the object only when nothing can fail any more.
 */
#include "commands/objects/RDInsertSubreportObjectCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDInsertSubreportObjectCommand, RDInsertObjectCommand)

RDInsertSubreportObjectCommand::RDInsertSubreportObjectCommand(RDReportDocument* document, RDSection* section,
    const RECT& rectangle, RDReportDocument* subreport, const LOGFONTW& font, uint16_t onDemand)
    : RDInsertObjectCommand(document, NameId, section, rectangle), m_subreport(subreport), m_font(font),
      m_onDemand(onDemand)
{
    m_font.lfHeight = CaptionHeight;
    if (m_onDemand)
        m_font.lfUnderline = 1;
}

uint32_t RDInsertSubreportObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDSection* section = getTargetSection();
    RDReportDefinition* definition = getReportDefinition();
    FontManager* fonts = definition ? definition->getFontManager() : nullptr;
    // The chain passes null along, so a missing definition, font manager or font all end in the
    // single test below.
    LogicalFont* font = fonts ? fonts->getFontForLogFont(m_font) : nullptr;
    if (!section || !m_subreport || !font)
        return ReportError(SubreportFailedStatus, ReportError(Status::NotSupported));
    std::unique_ptr<RDSubreportObject> made(new (std::nothrow)
            RDSubreportObject(section, m_subreport->getNumber(), font, m_onDemand ? OnDemandColour : 0));
    // The links are tried only if the object was made, so one null test covers both allocations.
    // If just the links fail, the unique_ptr frees the object.
    auto* links = made ? new (std::nothrow) RDSubreportPromptingVarLinkObject : nullptr;
    if (!links)
        return ReportError(SubreportFailedStatus, ReportError(Status::MemoryFull));
    made->setOnDemand(m_onDemand != 0);
    made->setLinkObject(links);
    RDAdornmentTypeInterface* border = made->getDesignAdornmentType();
    if (!m_onDemand && border) {
        for (auto side : {RDAdornmentTypeInterface::Left, RDAdornmentTypeInterface::Right, RDAdornmentTypeInterface::Top,
                 RDAdornmentTypeInterface::Bottom})
            border->setLineStyle(side, RDAdornmentTypeInterface::SingleLine);
    }
    RECT rectangle = getRectangle();
    if (border) {
        // Example: a rectangle with its top at 50 and bottom at 250 has a frame from 40 to 260. dy
        // starts at 10, which would put the frame's bottom at 270. In a section 265 high, below is
        // 5 and dy drops to 5, so the frame runs from 45 to 265.
        RECT frame = border->getOuterBounds(rectangle);
        int32_t dx = rectangle.left - frame.left;
        int32_t dy = rectangle.top - frame.top;
        int32_t below = frame.bottom + dy - section->getHeight();
        if (below > 0)
            dy -= below;
        rectangle = RECT{rectangle.left + dx, rectangle.top + dy, rectangle.right + dx, rectangle.bottom + dy};
    }
    // The caller receives only the object from this method, so the shifted position is passed on
    // through the command's own rectangle.
    setRectangle(rectangle);
    object = made.release();
    return 0;
}
