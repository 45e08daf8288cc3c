/*
 * Holds what formatting one report instance builds up as it goes: the start states of its pages,
 * the formatted pages themselves, the lines and boxes drawn over them, and the drill-down
 * override. initialise builds the managers, and until it succeeds most methods treat a missing
 * manager as an empty one. Page lookups and additions first rebuild the line and box lists, which
 * the page manager shares by pointer. The two restart methods discard from a given page on, one
 * for pages and one for page starts, and both free the encapsulation blocks. Restarting page
 * starts near the front also arms a flag that startNewPassIfDue consumes once.
 */
#include "formatting/state/PFReportInstanceFormatInfo.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFLineAndBoxFormatter.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/pages/PFPreviewPicture.h"
#include "formatting/state/PFInstanceDataSource.h"
#include "formatting/state/PFPageStartInfoManager.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/printers/Printer.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/GlobalMemory.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"

#include <array>
#include <new>

namespace {

// The format info could not be made.
constexpr uint32_t FormatInfoNotMade = 29806;

// Gives null when memory is short. The object still needs initialise, and `extra` must carry a
// PFInstanceDataSource pointer or zero, because the constructor casts it back.
std::unique_ptr<PFFormatInfo> makeReportInstanceFormatInfo(RDReportDocument* document, int32_t kind, CSObject* key,
    uintptr_t extra)
{
    return std::unique_ptr<PFFormatInfo>(new (std::nothrow) PFReportInstanceFormatInfo(document, kind, key, extra));
}

} // namespace

PFFormatInfo::Maker InstallReportInstanceFormatInfos()
{
    return PFFormatInfo::setMaker(makeReportInstanceFormatInfo);
}

// ---- drill-down override ----

int32_t PFOverrideShowAreasInfo::areaLevel(const RDAreaPair& areaPair, int32_t groupCount)
{
    // Details count as one level below the innermost group: with 3 groups they are level 4. Other
    // pairs use their own level, with negatives raised to 0.
    if (areaPair.getKind() == RDAreaPairCode::DetailKind)
        return groupCount + 1;
    const int32_t level = areaPair.getLevel();
    return level > 0 ? level : 0;
}

void PFOverrideShowAreasInfo::setLevel(int32_t level, bool on)
{
    m_level = level;
    // Level 0 forces the override off even when `on` is true, so a report that is not drilled down
    // shows its areas as usual.
    m_on = level != 0 && on ? 1 : 0;
}

// Shows the level drilled down to and the one directly below it. With 3 groups and m_level 2,
// groups 2 and 3 show; with m_level 3, group 3 and the details (level 4) show.
bool PFOverrideShowAreasInfo::shows(const RDAreaPair& areaPair, int32_t groupCount) const
{
    if (!m_on)
        return false;
    const int32_t level = areaLevel(areaPair, groupCount);
    return level == m_level || level == m_level + 1;
}

// ---- the format info ----

PFReportInstanceFormatInfo::PFReportInstanceFormatInfo(RDReportDocument* document, int32_t kind, CSObject* key,
    uintptr_t extra)
    : PFFormatInfo(document, kind, key, extra), m_dataSource(reinterpret_cast<PFInstanceDataSource*>(extra))
{
}

PFReportInstanceFormatInfo::~PFReportInstanceFormatInfo()
{
    freeEncapsulationBlocks();
}

int32_t PFReportInstanceFormatInfo::getGroupCount() const
{
    const RDReportDocument* document = getDocument();
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    return definition ? definition->getNGroups() : 0;
}

// Everything is allocated into locals first, so a failure up to the end of the add leaves the
// members untouched. Page 1 gets its start state here, which gives formatting a place to begin.
uint32_t PFReportInstanceFormatInfo::initialise()
{
    auto starts = std::unique_ptr<PFPageStartInfoManager>(new (std::nothrow) PFPageStartInfoManager());
    auto* first = new (std::nothrow) PFPageStartInfo(1, nullptr, 0, nullptr, nullptr, 1);
    auto pages = std::unique_ptr<PFFormattedPageManager>(new (std::nothrow) PFFormattedPageManager());
    auto override = std::unique_ptr<PFOverrideShowAreasInfo>(new (std::nothrow) PFOverrideShowAreasInfo());
    auto linesAndBoxes = std::unique_ptr<PFLineAndBoxModel>(new (std::nothrow) PFLineAndBoxModel());
    if (!starts || !first || !pages || !override || !linesAndBoxes) {
        // No reference has been taken yet, so a plain delete is right here; after addRef the
        // object is let go through release.
        delete first;
        return ReportError(FormatInfoNotMade, ReportError(Status::MemoryFull));
    }
    // This reference covers the add call and is dropped whether or not add succeeded, so the error
    // return needs no cleanup of its own.
    first->addRef();
    const uint32_t added = starts->add(first);
    first->release();
    if (added)
        return ReportError(FormatInfoNotMade, added);
    m_pageStarts = std::move(starts);
    m_pages = std::move(pages);
    m_pages->setPreviewPictureTaker(this);
    m_linesAndBoxes = std::move(linesAndBoxes);
    // The map is read at each call, so later refreshes are seen without installing the function
    // again. A section not in the definition gives -1.
    m_linesAndBoxes->sectionOrder = [this](const RDSection* section) {
        auto found = m_sectionOrder.find(section);
        return found == m_sectionOrder.end() ? int32_t{-1} : found->second;
    };
    m_pages->setLineAndBoxModel(m_linesAndBoxes.get());
    m_override = std::move(override);
    // The group drilled down to is a group's level; without a level the
    // override stays off.
    if (m_dataSource)
        m_override->setLevel(m_dataSource->getDrillDownLevel(), true);
    return 0;
}

// Agrees only for a top-level document that saves its preview picture and has a ready printer; the
// frame is filled only when the answer is true.
bool PFReportInstanceFormatInfo::wantsPreviewPicture(PFPreviewFrame& frame)
{
    RDReportDocument* document = getDocument();
    if (!document || !document->isTopLevel() || !document->getSavePreviewPicture())
        return false;
    RDReportDefinition* definition = document->getReportDefinition();
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    if (!printer || !printer->isReady())
        return false;
    std::array<int32_t, 4> margins{};
    (void)definition->getPageMargins(margins);
    frame.leftMargin = margins[0];
    frame.rightMargin = margins[1];
    frame.topMargin = margins[2];
    frame.bottomMargin = margins[3];
    frame.deviceInfo = printer->getPort().getDC();
    return true;
}

void PFReportInstanceFormatInfo::takePreviewPicture(HBITMAP picture)
{
    // The bitmap changes hands here: the document receives it, and without a document it is
    // deleted so the GDI handle does not leak.
    if (RDReportDocument* document = getDocument())
        document->setPreviewPicture(picture);
    else
        DeleteObject(picture);
}

void PFReportInstanceFormatInfo::invalidate(bool)
{
    // Formatted pages go from page 1 but page starts only from page 2, so the start state of page
    // 1 survives for formatting to begin from. The 2 also arms a new pass.
    restartFromPage(1);
    restartPageStartsFrom(2);
}

uint32_t PFReportInstanceFormatInfo::findPageStartInfo(uint32_t pageNumber, PFPageStartInfo*& state)
{
    // Without a manager this returns success with a null state, so callers must check the state as
    // well as the status.
    state = nullptr;
    return m_pageStarts ? m_pageStarts->find(pageNumber, state) : 0;
}

uint32_t PFReportInstanceFormatInfo::addPageStartInfo(PFPageStartInfo* state)
{
    if (!m_pageStarts)
        return ReportError(Status::NotSupported);
    return m_pageStarts->add(state);
}

void PFReportInstanceFormatInfo::restartPageStartsFrom(uint32_t pageNumber)
{
    freeEncapsulationBlocks();
    // Dropping from page 1 or 2 leaves at most the start of page 1, so formatting runs from the
    // beginning again and the data source needs a new pass.
    if (pageNumber < 3)
        m_newPassOnFirstPage = 1;
    if (m_pageStarts)
        m_pageStarts->dropFrom(pageNumber);
}

bool PFReportInstanceFormatInfo::isLastPageKnown() const
{
    return m_pageStarts && m_pageStarts->isLastPageKnown();
}

uint32_t PFReportInstanceFormatInfo::getLastStartedPageNumber() const
{
    return m_pageStarts ? m_pageStarts->getLastPageNumber() : 0;
}

PFPageStartInfo* PFReportInstanceFormatInfo::getLastPageStartInfo() const
{
    return m_pageStarts ? m_pageStarts->getLast() : nullptr;
}

uint32_t PFReportInstanceFormatInfo::fixUpRunTotals()
{
    return m_pageStarts ? m_pageStarts->fixUpRunTotals() : 0;
}

bool PFReportInstanceFormatInfo::isRunTotalFixUpDone() const
{
    return m_pageStarts && m_pageStarts->isFixUpDone();
}

// The last started page counts as formatted only once the last page is known. With starts for
// pages 1 to 5 the result is 4, or 5 when page 5 is known to be last. The test for 0 keeps the
// unsigned subtraction from wrapping.
uint32_t PFReportInstanceFormatInfo::getFormattedPageCount() const
{
    const uint32_t last = getLastStartedPageNumber();
    if (last == 0 || isLastPageKnown())
        return last;
    return last - 1;
}

uint32_t PFReportInstanceFormatInfo::getRecordCountThroughLastPage()
{
    return m_pageStarts ? m_pageStarts->getRecordCountThroughLastPage() : 0;
}

// Rebuilds from the current definition, so the lists do not keep pointers to objects since removed
// from it. Without a definition they stay empty.
void PFReportInstanceFormatInfo::refreshLinesAndBoxes()
{
    if (!m_linesAndBoxes)
        return;
    m_linesAndBoxes->lines.clear();
    m_linesAndBoxes->boxes.clear();
    m_sectionOrder.clear();
    const RDReportDocument* document = getDocument();
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    if (!definition)
        return;
    const RDSectionList& sections = definition->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        RDSection* section = sections.section(s);
        if (!section)
            continue;
        // The order is the index in the definition's section list; a null section is skipped but
        // still uses up its number.
        m_sectionOrder[section] = s;
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            RDReportObject* object = section->getObject(i);
            if (object && object->isLineObject())
                m_linesAndBoxes->lines.push_back(object);
            else if (object && object->isBoxObject())
                m_linesAndBoxes->boxes.push_back(object);
        }
    }
}

uint32_t PFReportInstanceFormatInfo::lookupPage(uint32_t pageNumber, PFFormattedPage*& page)
{
    refreshLinesAndBoxes();
    page = m_pages ? m_pages->findPage(pageNumber) : nullptr;
    return 0;
}

void PFReportInstanceFormatInfo::addFormattedPage(PFFormattedPage* page)
{
    refreshLinesAndBoxes();
    if (m_pages)
        m_pages->addPage(page);
}

void PFReportInstanceFormatInfo::dropPagesFrom(uint32_t pageNumber)
{
    if (m_pages)
        m_pages->discardPagesFrom(pageNumber);
}

// A miss and a stale page both give status 0 with a null page, which tells the caller to format
// it.
uint32_t PFReportInstanceFormatInfo::getCachedPage(uint32_t pageNumber, PFFormattedPage*& page, bool keepRefreshPages,
    bool acceptProvisionalTotals, bool requireAlternateContent)
{
    page = nullptr;
    PFFormattedPage* found = nullptr;
    if (const uint32_t status = lookupPage(pageNumber, found))
        return status;
    if (!found)
        return 0;
    // Each caller sets its own demands: the same page with provisional totals is returned to one
    // that accepts them and discarded for one that does not.
    const bool stale = (found->provisionalTotals && !acceptProvisionalTotals)
        || (!keepRefreshPages && found->needsRefresh) || (requireAlternateContent && !found->alternateContent);
    if (stale) {
        // Later pages are discarded along with this one, and `found` must not be used after the
        // call.
        dropPagesFrom(found->pageNumber);
        return 0;
    }
    page = found;
    return 0;
}

void PFReportInstanceFormatInfo::restartFromPage(uint32_t pageNumber)
{
    freeEncapsulationBlocks();
    dropPagesFrom(pageNumber);
    RDReportDocument* document = getDocument();
    if (pageNumber == 1 && document) {
        RDReportDocument* root = document->getTopLevelReportDocument();
        // A print date of -1 means none is set yet. Date and time are stamped together on the
        // top-level document, so subreports share them, and a later restart keeps the first stamp.
        if (root->getPrintDate() == -1) {
            root->setPrintDate(GetCurrentDateNumber(), false);
            root->setPrintTime(GetCurrentTimeSeconds(), false);
        }
    }
    // Done for a restart from any page, not just page 1.
    m_reportFormatInfo.reset();
}

bool PFReportInstanceFormatInfo::startNewPassIfDue()
{
    if (!m_newPassOnFirstPage)
        return false;
    // Cleared before the pass starts, so one restart leads to one new pass however often this is
    // called.
    m_newPassOnFirstPage = 0;
    if (m_dataSource)
        m_dataSource->startNewPass();
    return true;
}

bool PFReportInstanceFormatInfo::overrideShows(const RDAreaPair& areaPair) const
{
    return m_override && m_override->shows(areaPair, getGroupCount());
}

void PFReportInstanceFormatInfo::setOverrideShowAreas(const RDAreaPair& areaPair, bool on)
{
    if (m_override)
        m_override->set(areaPair, getGroupCount(), on);
}

// The map holds bare global memory handles, so each must be freed by hand. Entries stay in place
// during the walk to keep the position valid; emptying the map afterwards makes repeated calls
// harmless, as when invalidate reaches this twice.
void PFReportInstanceFormatInfo::freeEncapsulationBlocks()
{
    POSITION position = m_encapsulationBlocks.getStartPosition();
    while (position) {
        void* key = nullptr;
        void* value = nullptr;
        m_encapsulationBlocks.getNextAssoc(position, key, value);
        if (value)
            GlobalFree(static_cast<HGLOBAL>(value));
    }
    m_encapsulationBlocks.removeAll();
}
