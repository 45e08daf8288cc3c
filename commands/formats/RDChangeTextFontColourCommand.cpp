/*
 * Applies font attributes, a colour and a character spacing to the runs of a text object. Setup
 * lets the base store the text for undo, then fills the gaps in m_font from what the runs share;
 * perform writes the result and reports it.
 */
#include "commands/formats/RDChangeTextFontColourCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"

IMPLEMENT_DYNAMIC(RDChangeTextFontColourCommand, RDChangeTextObjectCommand)

RDChangeTextFontColourCommand::RDChangeTextFontColourCommand(RDReportDocument* document, RDTextObject* object,
    const CSFontDescription& font, uint32_t colour)
    : RDChangeTextObjectCommand(document, NameId, object), m_font(font), m_colour(colour),
      m_characterSpacing(RDTextObject::MixedSpacing)
{
    // Without the bit the face counts as unset, so setup can fill it with the face the runs share.
    if (m_font.has(CSFontDescription::Face) && m_font.faceName.IsEmpty())
        m_font.mask &= ~CSFontDescription::Face;
}

uint32_t RDChangeTextFontColourCommand::setup()
{
    if (uint32_t status = RDChangeTextObjectCommand::setup())
        return status;
    // Not null here: the base setup has just refused a missing target.
    RDTextObject* object = getTargetTextObject();
    CSFontDescription shared;
    uint32_t sharedColour = RDTextObject::MixedColour;
    int32_t sharedSpacing = RDTextObject::MixedSpacing;
    // On false the caller's font stays as given and the spacing stays at MixedSpacing from the
    // constructor.
    if (!object->getCommonFontAndColour(shared, sharedColour, sharedSpacing))
        return 0;
    m_characterSpacing = sharedSpacing;
    // The caller's attributes over the shared ones.
    CSFontDescription::merge(shared, m_font);
    m_font = shared;
    return 0;
}

uint32_t RDChangeTextFontColourCommand::perform()
{
    RDTextObject* object = getTargetTextObject();
    if (!object)
        return ReportError(Status::NotSupported);
    object->setFontColour(m_font, m_colour, m_characterSpacing, true);
    fireContentsChanged(object);
    markModified();
    return 0;
}
