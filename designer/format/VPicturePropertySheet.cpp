/*
 * Puts the Picture page among the base sheet's pages and turns what the pages hold after OK into
 * commands. The object's cropping and scaling are remembered at construction and again in
 * setObject, and createFormatCommand measures the page's values against them. The formats, name
 * and bookmark come from the sheet's sample, the cropping and scaling from the Picture page.
 */
#include "designer/format/VPicturePropertySheet.h"

#include "commands/formats/RDChangePictureFormatCommand.h"
#include "commands/formats/RDFormatPictureCommand.h"
#include "commands/objects/RDChangeObjectNameCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "objects/pictures/RDGraphicObject.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <new>

namespace {

// A null object, or one that is no RDGraphicObject, gives a default PictureCropScale, so the
// constructor and setObject can pass on whatever they get.
PictureCropScale cropScaleOf(const RDReportObject* object)
{
    const auto* picture = dynamic_cast<const RDGraphicObject*>(object);
    return picture ? picture->getCropScale() : PictureCropScale();
}

// Whether the sample's format holds other values than the working one:
// another set mask (a mixed option is not a value), an option or a
// condition formula by its bit.
bool pictureFormatChanged(const RDFormatOptionsBase& sample, const RDFormatOptionsBase& working)
{
    if (sample.getSetMask() != working.getSetMask())
        return true;
    // The bit runs from 1 up to 0x80000000; the next shift pushes it out of the 32 bits and leaves
    // 0, which ends the loop after 32 rounds.
    for (uint32_t bit = 1; bit != 0; bit <<= 1)
        if (sample.isOptionDifferent(bit, working))
            return true;
    return false;
}

} // namespace

VPicturePropertySheet::VPicturePropertySheet(CWnd* parent, RDReportObject* object, UINT startPage)
    : VObjectPropertySheet(CaptionId, parent, object, startPage, false), m_initialCropScale(cropScaleOf(object))
{
}

bool VPicturePropertySheet::addPages()
{
    if (!addFormatPage(m_commonPage, CommonStartPage))
        return false;
    // A page that already has its window is neither added again nor loaded again, which would
    // replace the values edited on it.
    if (!m_picturePage.m_hWnd) {
        AddPage(&m_picturePage);
        if (m_startPage == PictureStartPage)
            m_startPageId = m_picturePage.m_templateId;
        if (m_targetObject)
            m_picturePage.loadFromObject(*m_targetObject, m_sample.get());
    }
    if (!addFormatPage(m_borderPage, BorderStartPage))
        return false;
    if (m_hyperlinkPage.m_hWnd)
        return true;
    return prepareHyperlinkPage() && addFormatPage(m_hyperlinkPage, HyperlinkStartPage);
}

void VPicturePropertySheet::setObject(RDReportObject* object)
{
    VObjectPropertySheet::setObject(object);
    m_initialCropScale = cropScaleOf(object);
}

CSCommand* VPicturePropertySheet::applyToObject(RDReportDocument* document)
{
    // Only the base's effect on the object is wanted here, so the command it returns is dropped;
    // deleting a null one does nothing.
    delete VObjectPropertySheet::applyToObject(document);
    PictureCropScale values;
    m_picturePage.getCropScale(values);
    return new (std::nothrow) RDChangePictureFormatCommand(document, m_targetObject, values);
}

CSCommand* VPicturePropertySheet::createFormatCommand(RDReportDocument* document, RDReportObject* object)
{
    ReportObjectSample* sample = getSample();
    if (!sample)
        return nullptr;
    std::unique_ptr<RDChangeObjectNameCommand> rename;
    if (object) {
        // Moves the starting point to the given object: the page's cropping and scaling are then
        // compared with that object's own. A rename is considered only when no object is given,
        // since the sample's name belongs with m_targetObject.
        setObject(object);
    } else if (m_targetObject && !sample->getName().IsEmpty()
        && sample->getName() != CString(m_targetObject->getName())) {
        rename.reset(new (std::nothrow) RDChangeObjectNameCommand(document, m_targetObject, sample->getName()));
        if (!rename)
            return nullptr;
    }
    PictureCropScale values;
    m_picturePage.getCropScale(values);
    const RDReportObjectFormat* format = sample->getObjectFormat();
    const RDAdornmentType* border = sample->getBorderFormat();
    // The bookmark is passed on only when it was changed, so a non-null pointer counts as a change
    // by itself.
    const RDReportPartBookmark* bookmark = sample->isBookmarkChanged() ? sample->getBookmark() : nullptr;
    // One difference is enough. With a rename alone, the format command is still made, with the
    // sample's formats, to carry the rename as its child.
    const bool changed = rename || bookmark || !(values == m_initialCropScale)
        || (format && pictureFormatChanged(*format, m_objectFormat))
        || (border && pictureFormatChanged(*border, m_borderFormat));
    RDReportObject* target = object ? object : m_targetObject;
    if (!changed || !target)
        return nullptr;
    std::unique_ptr<RDFormatPictureCommand> command(new (std::nothrow) RDFormatPictureCommand(document, target,
        format ? *format : m_objectFormat, border ? *border : m_borderFormat, values, bookmark));
    if (!command)
        return nullptr;
    // The rename runs and undoes with the picture's format, as one step.
    if (rename && !command->addCommand(rename.release()))
        return nullptr;
    return command.release();
}
