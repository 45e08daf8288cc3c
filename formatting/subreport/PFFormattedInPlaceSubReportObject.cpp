#include "formatting/subreport/PFFormattedInPlaceSubReportObject.h"

#include "formatting/objects/PFObjectRecordSettings.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/pages/PFPrintTimeState.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "formatting/subreport/PFSubRptPageFormatter.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "report/statistics/RDPerformanceCollector.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t InPlaceRecordVersion = 0x550;

// A sub-page's page footer stands at the bottom of the space the object
// offered; where the subreport ends on the page, it follows the content
// instead, so that the object is no taller than what it shows.
void raisePageFooters(PFFormattedPage& page)
{
    int32_t bottom = 0;
    for (int32_t i = 0; i < page.getSectionCount(); ++i) {
        const PFFormattedSection* section = page.getSection(i);
        if (section && !(section->isPageArea() && !section->section->getSectionCode().isHeader()))
            bottom = std::max(bottom, section->y + section->height);
    }
    for (int32_t i = 0; i < page.getSectionCount(); ++i) {
        PFFormattedSection* section = page.getSection(i);
        if (section && section->isPageArea() && !section->section->getSectionCode().isHeader()) {
            section->y = bottom;
            bottom += section->height;
        }
    }
}

bool canGrow(const RDReportObjectFormatInstance* format)
{
    return format && format->getCanGrow() != 0;
}

} // namespace

PFFormattedInPlaceSubReportObject::PFFormattedInPlaceSubReportObject(RDSubreportObject* object,
    PFFormattedSection* section)
    : PFFormattedSubReportObject(object, section)
{
}

PFFormattedInPlaceSubReportObject::PFFormattedInPlaceSubReportObject(const PFFormattedInPlaceSubReportObject& other)
    : PFFormattedSubReportObject(other), instance(other.instance)
{
    setSubPage(other.subPage);
}

PFFormattedInPlaceSubReportObject::~PFFormattedInPlaceSubReportObject()
{
    // The sub-page goes before the run whose records it shows.
    setSubPage(nullptr);
    instance.reset();
}

void PFFormattedInPlaceSubReportObject::setSubPage(PFFormattedPage* page)
{
    if (page == subPage)
        return;
    if (page)
        page->addRef();
    PFFormattedPage* old = subPage;
    subPage = page;
    if (old)
        old->release();
}

bool PFFormattedInPlaceSubReportObject::hasPrintedBodySection(const PFFormattedPage& page)
{
    for (int32_t i = 0; i < page.getSectionCount(); ++i) {
        const PFFormattedSection* section = page.getSection(i);
        if (section && !section->notPrinted && !section->isPageArea())
            return true;
    }
    return false;
}

void PFFormattedInPlaceSubReportObject::registerSharedInstances(PFEncapsulatedPageLists& lists,
    const PFSectionWriteSettings& settings)
{
    PFFormattedSubReportObject::registerSharedInstances(lists, settings);
    const RDSubreportObject* subreport = subreportObject();
    const RDReportDefinition* definition = subreport ? subreport->getSubreportDefinition() : nullptr;
    if (!definition)
        return;
    PFSubreportPageInstance instance;
    instance.instance = this;
    instance.definition = definition;
    instance.page = isVisible() ? subPage : nullptr;
    instance.groupCount = static_cast<uint16_t>(definition->getNGroups());
    lists.addSubreportInstance(instance);
    if (instance.page) {
        PFSectionWriteSettings own = settings;
        own.mainPage = false;
        instance.page->registerSharedInstances(lists, own, definition);
    }
}

uint32_t PFFormattedInPlaceSubReportObject::formatSubreportContent(int32_t, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource*, CSPort* measuringPort,
    RDFontColourInstance*, void*, uint16_t topOfPage, uint16_t allowPlaceholders)
{
    RDSubreportObject* subreport = subreportObject();
    RDReportDocument* document = subreport ? subreport->getSubreportDocument() : nullptr;
    if (!document)
        return ReportError(Status::NotSupported);
    // 2. The run of the subreport for the record, linked to its values.
    PFFormattingDataContext* walking = formattedSection ? formattedSection->getFormattingDataContext() : nullptr;
    if (!walking)
        return ReportError(SubreportNotFormatted, ReportError(Status::NotSupported));
    if (const uint32_t status = walking->makeSubreportInstance(*subreport, measuringPort, topOfPage != 0, instance))
        return ReportError(SubreportNotFormatted, status);
    if (!instance)
        return ReportError(SubreportNotFormatted, ReportError(Status::NotSupported));
    PFSubRptPageFormatter& formatter = instance->getPageFormatter();

    // 4. Where the sub-page starts: the continuation this page holds, else
    // the subreport's first page.
    const PFFormattedReportObjectState* state = thisPage ? thisPage->findObjectState(reportObject) : nullptr;
    PFPageStartInfo* startInfo = state ? state->getSubreportStartInfo() : nullptr;

    // 5. The height the sub-page may fill.
    const RDReportObjectFormatInstance* format = getObjectFormat();
    const int32_t top = continuedFromPreviousPage ? topInset() : y;
    int32_t available = bottomLimit - std::max(top, 0);
    const int32_t toPrint = continuedFromPreviousPage && state ? reportObject->getHeight() - state->heightShown
                                                               : reportObject->getHeight();
    if (!canGrow(format) && toPrint < available)
        available = toPrint;
    else
        available -= std::max(0, bottomInset());
    available = std::max(0, available);

    // 6. The sub-page.
    if (const uint32_t status = formatter.formatSubreportObject(
            startInfo, false, SIZE{width, available}, false, needsFullFormat == 0 && allowPlaceholders != 0))
        return ReportError(SubreportNotFormatted, status);
    setSubPage(formatter.getFinishedPage());

    // 7. Blank suppression.
    if (subreport->suppressesBlankSubreport() && !(instance->hasData() && subPage && hasPrintedBodySection(*subPage)))
        hasContent = 0;

    // 8. The continuation on the next page.
    PFPageStartInfo* breakState = formatter.getBreakState();
    if (subPage && !breakState)
        raisePageFooters(*subPage);
    if (breakState && !breakState->lastPageKnown && canGrow(format) && nextPage) {
        auto* next = new (std::nothrow)
            PFFormattedInPlaceSubReportObjectState(reportObject, subPage ? subPage->currentY : 0, breakState);
        if (!next)
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = nextPage->addObjectState(next))
            return status;
        continuesOnNextPage = 1;
    }

    // 9. The height the content needs.
    if (subPage) {
        const int32_t content = subPage->getContentHeight();
        if (continuedFromPreviousPage || content > height)
            height = content;
        if (continuedFromPreviousPage)
            y = topInset();
    }

    // 10. A subreport that must not split here goes to the next page whole.
    const bool keepsTogether = format && format->getKeepObjectTogether() != 0;
    if (continuesOnNextPage && ((keepsTogether && !topOfPage) || !subPage || !hasPrintedBodySection(*subPage))) {
        height = bottomLimit + PushBelowLimit;
        noSplit = 1;
        // It starts again from its beginning on the next page.
        if (nextPage)
            nextPage->removeObjectState(reportObject);
        if (RDPerformanceCollector* collector = document->getTopLevelReportDocument()->getPerformanceCollector())
            collector->decrementCount(RDPerformanceCollector::FormatSubreportInstance);
    }

    // 11. No wider than the content.
    if (subPage) {
        const int32_t contentWidth = subPage->getContentWidth(true);
        if (contentWidth > 0 && contentWidth < width)
            width = contentWidth;
    }
    return 0;
}

uint32_t PFFormattedInPlaceSubReportObject::fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
    PFPageStartInfo* nextPage, uint16_t, CSPort*)
{
    fits = 0;
    const int32_t top = continuedFromPreviousPage ? topInset() : y;
    if (!isVisible() || !subPage) {
        height = std::min(height, std::max(0, limit.y - top - std::max(0, topInset()) - std::max(0, bottomInset())));
        if (nextPage) {
            auto* state = new (std::nothrow) PFFormattedReportObjectState(reportObject, heightShownBefore + height);
            if (!state)
                return ReportError(SplitFailed, ReportError(Status::MemoryFull));
            if (const uint32_t status = nextPage->addObjectState(state))
                return ReportError(SplitFailed, status);
        }
        continuesOnNextPage = 1;
        fits = 1;
        return 0;
    }
    int32_t cutAt = -1;
    for (int32_t i = 0; i < subPage->getSectionCount(); ++i) {
        const PFFormattedSection* section = subPage->getSection(i);
        if (section && !section->notPrinted && !section->isPageArea()
            && section->y + section->height + top > limit.y) {
            cutAt = i;
            break;
        }
    }
    if (cutAt < 0)
        return 0;
    // The next sub-page starts at that section, on its record.
    PFFormattedSection* first = subPage->getSection(cutAt);
    const PFFormattedReportObjectState* own = thisPage ? thisPage->findObjectState(reportObject) : nullptr;
    const PFPageStartInfo* previous = own ? own->getSubreportStartInfo() : nullptr;
    const uint32_t level = previous ? previous->pageNumber + 1 : 1;
    auto* start = new (std::nothrow) PFPageStartInfo(level, first->section, 0, &first->getDataBinding().position,
        nullptr, previous ? previous->displayedPageNumber + 1 : 1);
    if (!start)
        return ReportError(SplitStartFailed, ReportError(Status::MemoryFull));
    start->addRef();
    if (previous)
        start->mergePrintTimeState(previous->getPrintTimeState());
    const int32_t shown = first->y;
    auto* state = new (std::nothrow) PFFormattedInPlaceSubReportObjectState(reportObject, heightShownBefore + shown, start);
    start->release();
    if (!state)
        return ReportError(SplitFailed, ReportError(Status::MemoryFull));
    if (nextPage)
        if (const uint32_t status = nextPage->addObjectState(state))
            return ReportError(SplitFailed, status);
    if (!nextPage)
        delete state;
    subPage->removeSectionsFrom(cutAt);
    height = std::max(0, shown);
    continuesOnNextPage = 1;
    fits = 1;
    return 0;
}

bool PFFormattedInPlaceSubReportObject::findText(const CString& request, uint32_t& found, uint16_t forward,
    int32_t, int32_t)
{
    if (!subPage || !isVisible())
        return false;
    PFPageSearchPosition position;
    position.found = found;
    const bool hit = subPage->findText(request, position, forward);
    found = position.found;
    return hit;
}

bool PFFormattedInPlaceSubReportObject::canBePlaceholder() const
{
    return placeholder != 0 || (isVisible() && !continuedFromPreviousPage && !needsFullFormat);
}

bool PFFormattedInPlaceSubReportObject::containsPlaceholder() const
{
    return canBePlaceholder() || (subPage && subPage->containsPlaceholders != 0);
}

bool PFFormattedInPlaceSubReportObject::isPlaceholder() const
{
    return placeholder != 0 || (subPage && subPage->containsPlaceholders != 0);
}

uint32_t PFFormattedInPlaceSubReportObject::drawSubreportContent(CSPort& port, const RECT* band, int32_t left,
    int32_t top, int32_t right, int32_t bottom)
{
    if (!subPage)
        return 0;
    CDC* dc = port.getDC();
    int saved = 0;
    if (dc) {
        saved = dc->SaveDC();
        const RECT clip = port.mapRect(RECT{left, top, right, bottom}, true);
        dc->IntersectClipRect(clip.left, clip.top, clip.right + 1, clip.bottom + 1);
    }
    const uint32_t status = band ? subPage->drawInBand(port, *band, left, top) : subPage->draw(port, left, top, 0);
    if (dc)
        dc->RestoreDC(saved);
    return status;
}

uint32_t PFFormattedInPlaceSubReportObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    const PFObjectRecordSettings& settings = CurrentObjectRecordSettings();
    auto* lists = dynamic_cast<PFEncapsulatedPageLists*>(settings.indexes);
    uint32_t status = archive.beginRecord(InPlaceRecord, InPlaceRecordVersion, 2);
    if (!status)
        status = WriteObjectCommonRecord(archive, *this, xOffset, yOffset);
    if (!status)
        status = archive.writePackedWord(
            settings.indexes && getFontColour() ? settings.indexes->getFontColourIndex(getFontColour()) : 0u);
    if (!status)
        status = archive.writePackedWord(lists ? lists->subreportInstanceIndex(this) : 0u);
    if (!status)
        status = archive.writeString(getToolTipTextForArchive());
    if (!status)
        status = archive.writeString(resolveHyperlinkText(settings.reportPath));
    if (!status)
        status = archive.writeString(drillDownTabText);
    if (!status)
        status = WriteObjectReportPartRecord(archive, reportObject, settings.links);
    if (!status)
        status = archive.endRecord();
    return status;
}

PFFormattedReportObjectBase* PFFormattedInPlaceSubReportObject::clone() const
{
    return new (std::nothrow) PFFormattedInPlaceSubReportObject(*this);
}
