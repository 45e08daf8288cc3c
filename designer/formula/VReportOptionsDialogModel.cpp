/*
 * Keeps two copies of one report's options: the values as loaded, and the edited values, which
 * start equal and are at once corrected to what the server's answers allow. Clicks and pastes
 * touch only the edited copy. The enable queries combine these values with the capabilities and
 * the read-only flag, and the change queries compare the two copies. The document is not written
 * here: makeCommand hands the edited copy to a command object.
 */
#include "designer/formula/VReportOptionsDialogModel.h"

#include "automation/shared/PasteReportPartOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportPartLinks.h"
#include "report/document/RDReportDocument.h"

#include <new>

// Without an options instance the link is left untouched. A link that has only data contexts is
// filled in but still reported as none.
bool PasteReportPartLink::read(PasteReportPartLink& link)
{
    PasteReportPartOptions* options = PasteReportPartOptions::getInstance();
    if (!options)
        return false;
    link.reportURI = options->reportURI;
    link.objectName = options->objectName;
    link.dataContext = options->dataContext;
    link.previewDataContext = options->previewDataContext;
    return !link.reportURI.IsEmpty() || !link.objectName.IsEmpty();
}

int32_t VReportOptionsDialogModel::zoomModeToSelection(uint16_t zoomMode)
{
    if (zoomMode == RDReportOptions::ZoomFullSize)
        return 0;
    return zoomMode == RDReportOptions::ZoomFitWidth ? 1 : 2;
}

// Anything but 0 and 2 gives fit width, so a selection of -1 does too, whereas zoomModeToSelection
// shows an unknown mode as entry 2.
uint16_t VReportOptionsDialogModel::selectionToZoomMode(int32_t selection)
{
    if (selection == 0)
        return RDReportOptions::ZoomFullSize;
    return selection == 2 ? RDReportOptions::ZoomFitPage : RDReportOptions::ZoomFitWidth;
}

// The link is held by pointer, not copied, so it must outlive the model.
VReportOptionsDialogModel::VReportOptionsDialogModel(const RDReportDefinition& definition,
    const RDReportDocument& document, const PasteReportPartLink* link, Capability grouping, Capability distinct)
    : m_initial(ReportOptionsState::of(definition, document)), m_values(m_initial), m_link(link),
      m_grouping(grouping), m_distinct(distinct), m_mainReport(document.isTopLevel())
{
    if (m_link) {
        const bool sameReport = m_link->reportURI == document.GetPathName() || m_link->reportURI == document.getStoredName();
        // A preview context of "/" allows pasting only if the data context is "/" as well: "/"
        // with "/" passes, "/" with "/A" does not.
        m_pasteable = sameReport && !(m_link->previewDataContext == u"/" && m_link->dataContext != u"/");
        m_generalisedContext = generaliseDataContext(m_link->previewDataContext);
    }
    // What the server cannot do stays off.
    if (!(m_values.useIndexForSpeed && m_grouping.answered && (m_grouping.yes || m_values.performGroupingOnServer)))
        m_values.performGroupingOnServer = 0;
    // Tested after the correction above, so grouping that was just switched off does not cost the
    // report its null conversion. If the conversion was loaded as on and is cleared here,
    // isDataChanged is true before any click.
    if (m_values.performGroupingOnServer)
        m_values.convertNullFieldToDefault = 0;
    if (!(m_distinct.answered && m_distinct.yes))
        m_values.enableSelectDistinctRecords = 0;
}

bool VReportOptionsDialogModel::isGroupingOnServerEnabled() const
{
    // The loaded grouping value counts here, not the edited one: when the server answered no but
    // the report came with grouping on, the box stays enabled after it is unchecked and can be
    // checked again.
    return m_values.useIndexForSpeed && m_grouping.answered && (m_grouping.yes || m_initial.performGroupingOnServer)
        && !m_readOnly;
}

bool VReportOptionsDialogModel::isConvertNullEnabled() const
{
    return !m_values.performGroupingOnServer && !m_readOnly;
}

bool VReportOptionsDialogModel::isSelectDistinctEnabled() const
{
    return m_distinct.answered && m_distinct.yes && !m_readOnly;
}

void VReportOptionsDialogModel::useIndexClicked(bool checked)
{
    m_values.useIndexForSpeed = checked ? 1 : 0;
    m_values.performGroupingOnServer = 0;
}

void VReportOptionsDialogModel::groupingOnServerClicked(bool checked)
{
    m_values.performGroupingOnServer = checked ? 1 : 0;
    m_values.convertNullFieldToDefault = 0;
}

bool VReportOptionsDialogModel::pasteLink(int32_t item)
{
    if (!m_pasteable || !m_link)
        return false;
    m_values.objectName = m_link->objectName;
    m_values.dataContext = item == ButtonFace || item == PreviewReportPartItem ? m_link->previewDataContext
                                                                                 : m_generalisedContext;
    return true;
}

CSCommand* VReportOptionsDialogModel::makeCommand(RDReportDocument& document) const
{
    ReportOptionsState wanted = m_values;
    // A report without a bookmark gets one only for a text to keep; one it
    // has keeps both texts, empty ones too.
    if (!m_initial.hasBookmark)
        wanted.hasBookmark = !wanted.objectName.IsEmpty() || !wanted.dataContext.IsEmpty();
    return new (std::nothrow) RDChangeReportOptionsCommand(&document, wanted);
}

bool VReportOptionsDialogModel::isDateTimeChanged() const
{
    return m_values.convertDateTimeType != m_initial.convertDateTimeType;
}

bool VReportOptionsDialogModel::isDataChanged() const
{
    return m_values.convertNullFieldToDefault != m_initial.convertNullFieldToDefault
        || m_values.useIndexForSpeed != m_initial.useIndexForSpeed
        || m_values.enableSelectDistinctRecords != m_initial.enableSelectDistinctRecords
        || m_values.alwaysSortLocally != m_initial.alwaysSortLocally
        || m_values.convertOtherNullsToDefault != m_initial.convertOtherNullsToDefault
        || m_values.respectKeepGroupTogether != m_initial.respectKeepGroupTogether;
}
