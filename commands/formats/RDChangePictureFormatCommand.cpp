/*
 * Applies new cropping and scaling to a picture and keeps its section tall enough. The constructor
 * records the old values, setup works out the height needed and prepares a section command if one
 * is called for, and perform runs that command before the picture change. Undo goes the other way
 * round, picture first. When m_sectionHeight is null, both directions deal with the picture alone.
 */
#include "commands/formats/RDChangePictureFormatCommand.h"

#include "commands/sections/MakeSectionGrowCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/pictures/RDGraphicObject.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(RDChangePictureFormatCommand, RDChangeObjectCommand)

RDChangePictureFormatCommand::RDChangePictureFormatCommand(RDReportDocument* document, RDReportObject* object,
    const PictureCropScale& values)
    : RDChangeObjectCommand(document, -1, object), m_newValues(values)
{
    if (const auto* picture = dynamic_cast<const RDGraphicObject*>(object))
        m_oldValues = picture->getCropScale();
}

// Defined here, where RDSectionCommands.h is included, because unique_ptr needs the complete type
// to delete the section command.
RDChangePictureFormatCommand::~RDChangePictureFormatCommand() = default;

uint32_t RDChangePictureFormatCommand::setup()
{
    const auto* picture = dynamic_cast<const RDGraphicObject*>(getTargetObject());
    if (!picture)
        return ReportError(Status::NotSupported);
    const RECT bounds = picture->getBounds();
    const RECT outer = picture->getOuterBounds();
    // The picture's own size, as the object sizes itself from it.
    SIZE natural{0, 0};
    // When the picture gives no natural size, it is worked back from the current bounds and the
    // cropping and scaling now in force.
    if (!picture->getNaturalSize(natural))
        RDGraphicObject::computeNaturalSize(bounds.right - bounds.left, bounds.bottom - bounds.top,
            picture->getCropScale(), natural);
    const SIZE shown = m_newValues.applyToSize(natural);
    // The top and the margin below the bounds are kept. With top 100, shown height 400 and outer
    // bounds reaching 20 lower than the inner ones, the section must reach 520.
    const int32_t required = bounds.top + shown.cy + (outer.bottom - bounds.bottom);
    RDChangeSectionHeightCommand* grow = nullptr;
    const uint32_t status = makeSectionGrowCommand(getDocument(), picture->getSection(), required, grow);
    m_sectionHeight.reset(grow);
    return status;
}

uint32_t RDChangePictureFormatCommand::apply(const PictureCropScale& values)
{
    auto* picture = dynamic_cast<RDGraphicObject*>(getTargetObject());
    RDReportDefinition* definition = getReportDefinition();
    if (!picture || !definition)
        return ReportError(Status::NotSupported);
    return definition->changePictureFormat(picture, [&] { return picture->setCropScale(values); });
}

uint32_t RDChangePictureFormatCommand::perform()
{
    if (m_sectionHeight) {
        if (uint32_t status = m_sectionHeight->perform())
            return status;
    }
    const uint32_t status = apply(m_newValues);
    // A picture that keeps its values leaves its section as it was too.
    if (status != Status::Ok && m_sectionHeight)
        (void)m_sectionHeight->undo();
    return status;
}

uint32_t RDChangePictureFormatCommand::undo()
{
    // The section shrinks only once the picture has its old values again; until then it keeps the
    // height the new size needed.
    if (uint32_t status = apply(m_oldValues))
        return status;
    return m_sectionHeight ? m_sectionHeight->undo() : Status::Ok;
}
