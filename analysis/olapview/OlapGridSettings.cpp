/*
 * Fills a settings object from an OLAP grid and manages the two interfaces the object holds by
 * reference count. CaptureOlapGridSettings drives the rest: it empties the lists, copies
 * conditions and parameters, has RefreshOlapGrid bind the grid's view, and then stores the view,
 * the layout and the heading. It returns at the first failure, so the settings may then be partly
 * filled.
 */
#include "analysis/olapview/OlapGridSettings.h"

#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"

namespace {

// The new object gets its reference before the old one loses its own, so passing the object
// already held cannot destroy it in between.
void hold(IUnknown*& slot, IUnknown* object)
{
    if (object)
        object->AddRef();
    IUnknown* old = slot;
    slot = object;
    if (old)
        old->Release();
}

} // namespace

OlapGridSettings::~OlapGridSettings()
{
    emptyLists();
    setView(nullptr);
    setSecondInterface(nullptr);
}

uint32_t OlapGridSettings::setView(IUnknown* view)
{
    hold(m_view, view);
    return Status::Ok;
}

void OlapGridSettings::setSecondInterface(IUnknown* object)
{
    hold(m_second, object);
}

void OlapGridSettings::getView(IUnknown*& view) const
{
    if (!m_view)
        return;
    m_view->AddRef();
    view = m_view;
}

void OlapGridSettings::emptyLists()
{
    m_parameters.deleteAll();
    m_conditions.destroyAll();
}

uint32_t OlapGridSettings::copyHeading(const RDOlapGridSectionHeadingObject* heading)
{
    if (heading)
        return heading->getLayout(m_heading);
    const RDOlapSectHeadLayout defaults;
    m_heading.placement = defaults.placement;
    m_heading.rowSpacing = defaults.rowSpacing;
    m_heading.labelGap = defaults.labelGap;
    m_heading.extraOption = defaults.extraOption;
    m_heading.dimensions.removeAll();
    return Status::Ok;
}

uint32_t CaptureOlapGridSettings(OlapGridSettings& settings, RDOlapGridObject& grid)
{
    settings.emptyLists();
    RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    IUnknown* viewpoint = nullptr;
    definition->getViewpoint(viewpoint);
    const ComPtr<IUnknown> view = ComPtr<IUnknown>::adopt(viewpoint);
    if (!RDOlapGridQualifyDimConditionList::copyList(settings.getQualifyDimConditions(),
            definition->getQualifyDimConditions())
        || !RDOlapGridRowColumnParameterList::copyParameterList(settings.getRowColumnParameters(),
            definition->getRowColumnParameters()))
        return ReportError(Status::MemoryFull);
    // Comes after the copies: the refresh can rewrite member names and drop selections in the
    // grid's own conditions.
    if (const uint32_t status = RefreshOlapGrid(definition->getCubeInfo(), &grid))
        return status;
    (void)settings.setView(view.get());
    if (const uint32_t status = definition->fillLayoutFromDefinition(settings.getLayout()))
        return status;
    // The cast gives null for a missing heading or one of another class, and copyHeading then
    // takes the defaults.
    return settings.copyHeading(dynamic_cast<const RDOlapGridSectionHeadingObject*>(grid.getSectionHeading()));
}
