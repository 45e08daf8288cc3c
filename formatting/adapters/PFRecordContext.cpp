/*
 * Walks the saved records of a data source for page formatting and answers, for the record it
 * stands on, which groups open or close, what fields are worth and which formatted objects to
 * build. Moves go through one DSDataContext, and each move first drops the values kept for the
 * record being left, so a pointer got from a field or summary lasts only until the next move.
 * Formula variables live in the data source's working state; they are copied out and back around
 * work that must not disturb them. Snapshots carry a record's print values and running totals to a
 * formatted section, so that it can be evaluated again later. The page number has to be set before
 * the total page count, which passes the remembered number on.
 */
#include "formatting/adapters/PFRecordContext.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "data/records/DSDataContext.h"
#include "data/records/DSPrintValueSnapshot.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSSubreportRunner.h"
#include "data/values/DSDataValue.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "formatting/adapters/PFSubreportPages.h"
#include "formatting/grid/PFFormattedCrossTabObject.h"
#include "formatting/grid/PFFormattedOLAPGridObject.h"
#include "formatting/grid/PFFormattedOlapSectHeadObject.h"
#include "formatting/objects/PFFormattedStringFieldObject.h"
#include "formatting/objects/PFFormattedTextObject.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFValueSnapshot.h"
#include "formatting/pictures/PFFormattedChartObject.h"
#include "formatting/pictures/PFFormattedMapObject.h"
#include "formatting/pictures/PFFormattedPictureObject.h"
#include "formatting/subreport/PFFormattedInPlaceSubReportObject.h"
#include "formatting/subreport/PFFormattedOnDemandSubReportObject.h"
#include "formula/state/FLFormulaVariableState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/pictures/RDGraphicObject.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/objects/RDContainerRef.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "totals/summaries/DSRunningTotalSummaryUnion.h"
#include "totals/summaries/DSRunningTotaller.h"

#include <algorithm>
#include <new>

// The source of one field's value in the current record, as long as the
// record does not move.
class PFRecordContext::ValueSource : public PFFieldValueSource {
public:
    ValueSource(PFRecordContext& context, RDFieldDefinitionInterface* field)
        : m_context(context), m_field(field)
    {
    }
    uint32_t lock() override { return 0; }
    // The value is looked up when it is read, not when the source is lent, and the index is
    // ignored because a record has one value per field.
    uint32_t read(int32_t, const void*& value) override { return m_context.readFieldValue(m_field, value); }
    void unlock() override {}
    // Lets getValueSource lend the same object again for another field once the record has moved.
    void setField(RDFieldDefinitionInterface* field) { m_field = field; }

private:
    PFRecordContext& m_context;
    RDFieldDefinitionInterface* m_field;
};

namespace {

// Options that stay with their definition are copied, so that the use the
// caller holds always belongs to an instance of its own.
uint32_t effectiveCopy(const RDSectionOptions& design, FormulaDataSource* formulas,
    RDSectionOptionsInstance*& options)
{
    options = nullptr;
    RDSectionOptionsInstance* computed = nullptr;
    if (const uint32_t status = design.computeEffective(formulas, computed))
        return status;
    // Either no result or the design options themselves mean nothing was computed for this record.
    // Handing out the design object would let the caller's release count against the definition.
    if (!computed || computed == &design) {
        computed = new (std::nothrow) RDSectionOptionsInstance(design);
        if (!computed)
            return ReportError(Status::MemoryFull);
    }
    // This use is the caller's, who releases the instance when done with it.
    computed->addUse();
    options = computed;
    return 0;
}

} // namespace

PFRecordContext::PFRecordContext(DSDataSource& dataSource)
    : m_dataSource(dataSource), m_context(new (std::nothrow) DSDataContext(&dataSource)),
      m_formulas(dataSource, m_context)
{
    // The reference taken here is the one the destructor gives back; both allow for a context that
    // could not be allocated.
    if (m_context)
        m_context->addReference();
}

PFRecordContext::~PFRecordContext()
{
    for (FLFormulaState* state : {m_sharedState, m_printState}) {
        if (state)
            state->release();
    }
    releaseKept();
    if (m_context) {
        // The records are let go and the totaller detached while the context is still held. The
        // totaller's own use is released only afterwards, so the context does not point at a
        // totaller that is gone.
        m_context->releaseRecords();
        m_context->setRunningTotaller(nullptr);
        m_context->releaseReference();
    }
    if (m_runningTotaller)
        m_runningTotaller->releaseUse();
}

// Takes over the value even when it fails: if the list cannot grow, the value is released before
// the exception goes on, so the caller must not use or release it again.
void PFRecordContext::keep(DSFieldDataValue* value)
{
    try {
        m_kept.push_back(value);
    } catch (const std::bad_alloc&) {
        value->release();
        throw;
    }
}

// Ends the life of what was handed out for the current record. The lent sources are not destroyed,
// only counted as free again, so a source still held from before a move may read another field
// afterwards. The summary reader lets go of its values at the same time.
void PFRecordContext::releaseKept()
{
    for (DSFieldDataValue* value : m_kept)
        value->release();
    m_kept.clear();
    m_sourcesLent = 0;
    m_summaries.release();
}

void PFRecordContext::setRecordWindow(uint32_t first, uint32_t count)
{
    m_context->setRecordWindow(first, count);
}

bool PFRecordContext::checkCancel()
{
    return m_dataSource.isCancelled();
}

bool PFRecordContext::isEndOfData() const
{
    return m_context->isAtEnd();
}

// Level 0 stands for everything from the report down, as on the first record; otherwise the level
// comes from the record's marks, so a record that starts group 2 gives 2. Past the end nothing
// opens unless all groups were marked. The level is left untouched when the answer is false.
bool PFRecordContext::opensGroups(uint16_t& outermostLevel) const
{
    if (m_allGroups || (!isEndOfData() && m_context->isFirstRecord())) {
        outermostLevel = 0;
        return true;
    }
    if (isEndOfData())
        return false;
    const DSRecordGroupMarks marks = m_context->getGroupMarks();
    if (!marks.groupStart)
        return false;
    outermostLevel = marks.groupStartLevel;
    return true;
}

// The mirror of opensGroups: the last record closes everything from level 0, and any other closes
// from the level its end mark names. The end of data is tested first because there is no current
// record to ask there.
bool PFRecordContext::closesGroups(uint16_t& outermostLevel) const
{
    if (m_allGroups || (!isEndOfData() && m_context->isLastRecord())) {
        outermostLevel = 0;
        return true;
    }
    if (isEndOfData())
        return false;
    const DSRecordGroupMarks marks = m_context->getGroupMarks();
    if (!marks.groupEnd)
        return false;
    outermostLevel = marks.groupEndLevel;
    return true;
}

void PFRecordContext::markOpensAndClosesAllGroups()
{
    // Holds until the next move of either kind, which clears it. While it is set, both group tests
    // answer true with level 0, even past the end of the data.
    m_allGroups = true;
}

// Numbers count from 1, so the record at index 4 is number 5. Past the end, or with no current
// record, the number is one more than the last record available: with 10 saved records and a
// window ending at 7, it is 8.
uint32_t PFRecordContext::getRecordNumber() const
{
    const DSContextRecord* current = m_context->getCurrent();
    if (!current || current->isPastEnd() || current->getIndex() == DSContextRecord::NoIndex)
        return std::min(m_dataSource.getNumberOfSavedRecords(), m_context->getWindowEnd()) + 1;
    return current->getIndex() + 1;
}

// The marks are not counted alike: the neighbours are stored as index plus 1, so that 0 can mean
// none, while the current one is a plain index. Standing on index 4 between 3 and 5 gives previous
// 4, current 4 and next 6. moveToRecord undoes exactly this, so the two must change together.
void PFRecordContext::getRecordPosition(PFRecordPosition& position) const
{
    position = PFRecordPosition{};
    const DSContextRecord* previous = m_context->getPrevious();
    const DSContextRecord* next = m_context->getNext();
    if (previous && !previous->isPastEnd())
        position.previousMark = previous->getIndex() + 1;
    position.currentMark = getRecordNumber() - 1;
    if (next && !next->isPastEnd())
        position.nextMark = next->getIndex() + 1;
    position.firstCounter = m_context->getRecordPosition();
    position.secondCounter = m_context->getGroupCounter();
}

uint32_t PFRecordContext::moveToRecord(const PFRecordPosition& position, FLFormulaState* printTimeState, uint16_t,
    uint16_t)
{
    // The kept values belong to the record being left and have to go before the context moves.
    releaseKept();
    // The formula variables stand as they stood at the saved place.
    restoreFormulaState(printTimeState);
    m_allGroups = false;
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    // Records outside the context's window do not exist; the zero
    // position stands on the window's first record.
    const uint32_t first = m_context->getWindowFirst();
    const uint32_t saved = std::min(m_dataSource.getNumberOfSavedRecords(), m_context->getWindowEnd());
    // Fills a mark only for an index inside the window and the saved records; any other stays
    // cleared, which stands for no record. The group marks are derived afresh from the index,
    // since a saved position does not carry them.
    auto mark = [&](uint32_t index, DSRecordMark& out) {
        if (index < first || index >= saved)
            return;
        out.index = index;
        out.groups = m_context->deriveGroupMarks(index);
    };
    if (position.previousMark > 0)
        mark(position.previousMark - 1, marks.previous);
    // With a window starting at index 20, a zero position becomes 20, while a saved 25 stays 25.
    const uint32_t current = std::max(position.currentMark, first);
    if (current < saved) {
        mark(current, marks.current);
    } else {
        // Past the last record: read from there, which stands past the end.
        marks.current.index = position.currentMark;
    }
    if (position.nextMark > 0)
        mark(position.nextMark - 1, marks.next);
    // The counters cannot be derived from an index, so they are put back as getRecordPosition
    // saved them.
    marks.position = position.firstCounter;
    marks.groupCounter = position.secondCounter;
    // The formatter's context leaves the data source's own state alone.
    return m_context->moveToRecord(marks, nullptr, false, false, 0, true);
}

uint32_t PFRecordContext::startReport()
{
    return m_context->updateRunningTotaller();
}

uint32_t PFRecordContext::moveToNextRecord(bool)
{
    // Values kept for the old record go first, and the mark that opens and closes all groups does
    // not carry over to the next record.
    releaseKept();
    m_allGroups = false;
    return m_context->readNextRecord(nullptr, false, 0);
}

bool PFRecordContext::cannotMove() const
{
    return m_context->cannotMove();
}

uint32_t PFRecordContext::evaluateSection(RDSection* section)
{
    // No section is a success with nothing to evaluate, unlike the option queries below, which
    // report an error for it.
    return section ? m_context->evaluateFormulaList(section) : 0;
}

// Evaluates the section's options for the current record. On success the caller owns one use of
// the instance; on failure the pointer stays null.
uint32_t PFRecordContext::getEffectiveOptions(RDSection* section, RDSectionOptionsInstance*& options)
{
    options = nullptr;
    if (!section)
        return ReportError(Status::NotSupported);
    return effectiveCopy(section->getSectionOptions(), getFormulaDataSource(), options);
}

uint32_t PFRecordContext::getEffectiveAreaOptions(RDSection* section, RDSectionOptionsInstance*& options)
{
    options = nullptr;
    if (!section || !section->getArea())
        return ReportError(Status::NotSupported);
    // These are the options of the area that holds the section, again with a use for the caller to
    // release.
    return effectiveCopy(section->getArea()->getAreaOptions(), getFormulaDataSource(), options);
}

void PFRecordContext::setHeaderPass(bool on)
{
    m_context->setHeaderPass(on);
}

void PFRecordContext::setFirstRecordOfPage(bool on)
{
    m_context->setFirstRecordOfPage(on);
}

void PFRecordContext::setRepeatingHeaders(bool on)
{
    m_context->setRepeatingHeaders(on);
}

void PFRecordContext::setAlternateContent(bool on)
{
    m_context->setAlternateContent(on ? 1 : 0);
}

uint32_t PFRecordContext::setPageNumber(int32_t displayed)
{
    // Remembered because setTotalPageCount hands the page number to the context again together
    // with the total.
    m_pageNumber = displayed;
    return m_context->setPageNumberValue(static_cast<uint32_t>(displayed));
}

// Keeps the page text for readFieldValue and passes the total on with the page number set last: a
// total of 12 on page 3 goes on as 12 and 3. The value 0xFFFFFFFF becomes -1, and other totals are
// converted as they are.
uint32_t PFRecordContext::setTotalPageCount(uint32_t total, const CString& pageNOfM)
{
    m_pageText = pageNOfM.str();
    const int32_t count = total == 0xFFFFFFFFu ? -1 : static_cast<int32_t>(total);
    return m_context->setPageValues(count, static_cast<uint32_t>(m_pageNumber));
}

namespace {

// `made` (one use taken) in place of what `kept` held.
void keepState(FLFormulaState*& kept, FLFormulaState* made)
{
    // The new state gains its use before the old one loses its own, so passing the state already
    // kept does not destroy it.
    made->addRef();
    if (kept)
        kept->release();
    kept = made;
}

} // namespace

// Returns a copy of the working variables, so later assignments do not change it. This object
// holds the only use, and the next call replaces it: a caller that needs the copy for longer must
// take a use of its own. The result is null when there is no working state or no copy could be
// made.
FLFormulaState* PFRecordContext::getPrintTimeFormulaState()
{
    FLFormulaVariableState* working = m_dataSource.getWorkingFormulaState();
    FLFormulaVariableState* copy
        = working ? FLFormulaVariableState::create(*working, FLStateKind::DataSource, nullptr) : nullptr;
    if (!copy)
        return nullptr;
    keepState(m_printState, copy);
    return copy;
}

// Writes the saved values into the existing working state and does not swap the object, so
// whatever points at that state, such as a subreport's parent link, stays valid. When the given
// state yields no variable state, nothing changes.
void PFRecordContext::restoreFormulaState(FLFormulaState* state)
{
    FLFormulaVariableState* saved = FLFormulaVariableState::from(state);
    FLFormulaVariableState* working = saved ? m_dataSource.getWorkingFormulaState() : nullptr;
    // A copy that fails leaves the values as they were; the error stays reported.
    if (working)
        (void)working->copyFrom(saved);
}

// The pointer reaches into the current totaller and lasts only until setRunningTotals replaces it.
const DSRunningTotalSummaryUnion* PFRecordContext::getRunningTotals() const
{
    return m_runningTotaller ? &m_runningTotaller->getUnion() : nullptr;
}

void PFRecordContext::setRunningTotals(const DSRunningTotalSummaryUnion& totals)
{
    // A new totaller is filled and the current one is not overwritten, because the totals passed
    // in may be those of the current one, as getRunningTotals hands them out.
    auto* made = new (std::nothrow) DSRunningTotaller();
    if (made) {
        made->addUse();
        if (!made->assign(totals)) {
            made->releaseUse();
            made = nullptr;
        }
    }
    // The context is switched to the new totaller before the old one's use is released, so it does
    // not refer to a freed object in between.
    m_context->setRunningTotaller(made);
    if (m_runningTotaller)
        m_runningTotaller->releaseUse();
    m_runningTotaller = made;
}

// Captures the current record's number, print values and running totals. The caller owns the
// result and gives it back through releaseValueSnapshot or deletes it. Null means there is no
// record to capture or the capture failed.
PFValueSnapshot* PFRecordContext::takeValueSnapshot()
{
    if (isEndOfData())
        return nullptr;
    std::unique_ptr<DSPrintValueSnapshot> values;
    if (m_context->getRecordSnapshot(values))
        return nullptr;
    auto snapshot = std::unique_ptr<PFValueSnapshot>(new (std::nothrow) PFValueSnapshot);
    if (!snapshot)
        return nullptr;
    snapshot->recordNumber = getRecordNumber();
    try {
        snapshot->printValues = std::move(values);
        // The totals are copied, so totals set later do not alter a snapshot already taken. With
        // no totaller the member stays empty, and restoring then leaves the totals alone.
        if (m_runningTotaller)
            snapshot->runningTotals = std::make_shared<const DSRunningTotalSummaryUnion>(m_runningTotaller->getUnion());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return snapshot.release();
}

void PFRecordContext::giveValueSnapshot(PFValueSnapshot* snapshot, PFFormattedSection& section)
{
    // Only a section bound to the very record the snapshot was taken on receives it: one made on
    // record 5 is not given to a section showing record 6. The snapshot itself stays with the
    // caller.
    if (snapshot && section.hasDataSource() && section.getRecordNumber() == snapshot->recordNumber)
        section.setValueSnapshot(*snapshot);
}

void PFRecordContext::releaseValueSnapshot(PFValueSnapshot* snapshot)
{
    delete snapshot;
}

uint32_t PFRecordContext::restoreValueSnapshot(const PFValueSnapshot& snapshot)
{
    // Running totals can be restored even past the end of the data, whereas print values need a
    // current record to go into. The context should already stand on the snapshot's record, as
    // nothing here checks that.
    if (snapshot.runningTotals)
        setRunningTotals(*snapshot.runningTotals);
    if (!snapshot.printValues || isEndOfData())
        return 0;
    return m_context->restoreRecordSnapshot(*snapshot.printValues);
}

namespace {

// Holds a use of a formula state.
class HeldVariables {
public:
    // A use of its own is needed because getPrintTimeFormulaState keeps just its latest copy, and
    // another call would release the one still wanted.
    explicit HeldVariables(FLFormulaState* state) : m_state(state)
    {
        if (m_state)
            m_state->addRef();
    }
    ~HeldVariables()
    {
        if (m_state)
            m_state->release();
    }
    HeldVariables(const HeldVariables&) = delete;
    HeldVariables& operator=(const HeldVariables&) = delete;
    FLFormulaState* get() const { return m_state; }

private:
    FLFormulaState* m_state;
};

constexpr uint32_t SectionRecordNotReached = 29765;

} // namespace

// Moves to the section's own record, puts back the values handed to it, evaluates its formulas
// again and stores a new snapshot. The formula variables are restored at the end, but the record
// position is not: a caller that goes on reading records has to move the context itself.
uint32_t PFRecordContext::refreshSectionValues(PFFormattedSection& section)
{
    // Values handed over before the record moved on are final: evaluating
    // them again would count twice what the section's formulas assign.
    if (!section.section || !section.hasDataSource() || (section.valuesFinal && section.getValueSnapshot()))
        return 0;
    // The variables as the caller set them, which the refresh leaves so.
    const HeldVariables before(getPrintTimeFormulaState());
    if (!before.get())
        return ReportError(Status::MemoryFull);
    // No state is passed with the position, so the formulas start from the variables the caller
    // has set.
    uint32_t status = moveToRecord(section.getDataBinding().position, nullptr, 0, 0);
    if (status)
        status = ReportError(SectionRecordNotReached, status);
    // A section rebound to a later record (a run of placeholders) keeps the
    // position of its first: it is left alone.
    if (!status && !isEndOfData() && section.getRecordNumber() == getRecordNumber()) {
        // The values handed over go in before the formulas are evaluated, so that the evaluation
        // builds on them.
        if (const PFValueSnapshot* handed = section.getValueSnapshot())
            status = restoreValueSnapshot(*handed);
        if (!status)
            status = evaluateSection(section.section);
        if (!status) {
            std::unique_ptr<PFValueSnapshot> refreshed(takeValueSnapshot());
            // When no snapshot could be taken, the section keeps the one it had.
            if (refreshed)
                section.setValueSnapshot(*refreshed);
        }
    }
    // Reached after a failure too, so assignments made by a half-finished evaluation do not
    // remain.
    restoreFormulaState(before.get());
    return status;
}

namespace {

// Link values only: the set keeps the values it was given, and no data
// source is made or read.
class LinkValuesOnly final : public DSSubreportRunContext {
public:
    const DSDataSourceParameters* getParameterSource(RDReportDocument*) override { return nullptr; }
    uint32_t prepareDataSource(DSEngineDataSourceManager&, DSDataSource&) override
    {
        return ReportError(Status::NotSupported);
    }
};

} // namespace

// Gives a copy holding the shared variables alone, so what is set in it does not reach this
// report, unlike the state makeSubreportInstance links to. The use belongs to this object and
// lasts until the next call; a caller keeping it longer adds its own.
uint32_t PFRecordContext::getSubreportSharedState(const RDReportObject&, FLFormulaState*& state)
{
    state = nullptr;
    FLFormulaVariableState* working = m_dataSource.getWorkingFormulaState();
    FLFormulaVariableState* shared
        = working ? FLFormulaVariableState::create(*working, FLStateKind::SharedOnly, nullptr) : nullptr;
    if (!shared)
        return ReportError(Status::MemoryFull);
    keepState(m_sharedState, shared);
    state = shared;
    return 0;
}

uint32_t PFRecordContext::computeLinkParameters(RDSubreportObject& subreport, DSDataSourceParameters& parameters)
{
    LinkValuesOnly context;
    // The link values are taken from the record the context stands on, so the context must be on
    // the record that the subreport object is printed for.
    return DSSubreportRunner::buildSubreportParameters(context, *m_context, subreport, parameters);
}

// Runs the subreport for the current record, finds the data source of that run, ties its shared
// variables to this report and prepares its pages. The steps depend on each other in this order,
// and `made` stays empty unless all of them succeed.
uint32_t PFRecordContext::makeSubreportInstance(RDSubreportObject& subreport, CSPort* port, bool canBreak,
    std::shared_ptr<PFSubreportInstance>& made)
{
    made.reset();
    RDReportDocument* document = subreport.getSubreportDocument();
    // Without a run context there is nowhere to run an in-place subreport, so this is refused
    // before anything is started.
    if (!m_runContext || !document)
        return ReportError(Status::NotSupported);
    uint16_t wantMore = 1;
    if (const uint32_t status
        = DSSubreportRunner::runSubreportForRecord(subreport, *m_runContext, *m_context, wantMore, true, 1))
        return status;
    DSDataSource* dataSource = nullptr;
    if (const uint32_t status
        = DSSubreportRunner::findSubreportDataSource(subreport, *m_runContext, *m_context, dataSource, false))
        return status;
    if (!dataSource)
        return ReportError(Status::NotSupported);
    // The subreport's shared variables climb to this report's working
    // state itself, not to a copy: what the subreport sets is read by the
    // sections formatted after it.
    FLFormulaState* shared = m_dataSource.getWorkingFormulaState();
    // Both the data source and the document's formula interface get the parent state, and they get
    // it before prepare is called, so preparing already sees this report's shared variables.
    dataSource->setParentFormulaState(shared);
    if (RDReportFormulaInterface* formulas = document->getFormulaInterface())
        formulas->setParentFormulaState(shared);
    std::shared_ptr<PFSubreportPages> run;
    try {
        run = std::make_shared<PFSubreportPages>(*document, *dataSource, port, canBreak, m_runContext);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = run->prepare())
        return status;
    // Handed over only once prepared; on an earlier return the local pointer frees the half-made
    // run.
    made = std::move(run);
    return 0;
}

PFFormattedSubreportObject* PFRecordContext::makeFormattedSubreportObject(RDReportObject& object)
{
    // This test is what makes the static cast below valid. Null is returned both for another kind
    // of object and when memory runs out.
    if (!object.isSubreportObject())
        return nullptr;
    auto* subreport = static_cast<RDSubreportObject*>(&object);
    if (subreport->isOnDemand())
        return new (std::nothrow) PFFormattedOnDemandSubReportObject(subreport, nullptr);
    return new (std::nothrow) PFFormattedInPlaceSubReportObject(subreport, nullptr);
}

FormulaDataSource* PFRecordContext::getFormulaDataSource()
{
    return &m_formulas;
}

// Special sources come first and the record last: page text, print date, summaries, then the
// context. A zero status with a null value means that the field has no value here, which is not an
// error.
uint32_t PFRecordContext::readFieldValue(RDFieldDefinitionInterface* field, const void*& value)
{
    value = nullptr;
    if (!field)
        return 0;
    // The page text is the page loop's: the record may lie past the end
    // when the last page's header and footer are placed.
    if (field->isSpecialVarField() && field->getSpecialVarKind() == RDSpecialVarFieldDefinition::PageNOfM) {
        if (!m_pageText.empty())
            value = m_pageText.c_str();
        return 0;
    }
    // The print date is the document's, stamped when page 1 is formatted.
    if (field->isSpecialVarField() && field->getSpecialVarKind() == RDSpecialVarFieldDefinition::PrintDate) {
        const RDReportDocument* document = m_dataSource.getDocument();
        // Stored in a member because the caller receives a pointer to it, which a local variable
        // could not outlive. A negative date leaves the value null.
        m_printDate = document ? document->getPrintDate() : -1;
        if (m_printDate >= 0)
            value = &m_printDate;
        return 0;
    }
    if (field->isSummaryField())
        return readSummaryValue(field, value);
    DSFieldDataValue* found = nullptr;
    if (const uint32_t status = fetchFieldValue(field, found))
        return status;
    if (!found)
        return 0;
    // The pointer leads into the fetched value, which is why fetchFieldValue keeps an owned one
    // until the next move.
    return found->getValuePointer(value);
}

uint32_t PFRecordContext::getValueSource(RDFieldDefinitionInterface* field, uint16_t, const RDUseCountedFormat*,
    PFFieldValueSource*& source)
{
    source = nullptr;
    if (!field)
        return 0;
    // Sources are reused in the order they are lent. If one record needs three, three are made;
    // after a move the count is back at 0, and the next three requests are served without
    // allocating.
    if (m_sourcesLent < m_sources.size()) {
        ValueSource& lent = *m_sources[m_sourcesLent++];
        lent.setField(field);
        source = &lent;
        return 0;
    }
    auto made = std::unique_ptr<ValueSource>(new (std::nothrow) ValueSource(*this, field));
    if (!made)
        return ReportError(Status::MemoryFull);
    try {
        // The list holds pointers, so growing it does not move the sources already lent.
        m_sources.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // This point is reached only when all the earlier sources are lent, so the count now equals
    // the size of the list.
    m_sourcesLent = m_sources.size();
    source = m_sources.back().get();
    return 0;
}

bool PFRecordContext::isDuplicateTestDisabled() const
{
    // Sections other than the details are not compared with the record
    // before.
    return m_context->isInHeaderPass();
}

uint32_t PFRecordContext::isDuplicate(RDFieldDefinitionInterface* field, bool& duplicate)
{
    duplicate = false;
    RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr;
    // The first record has nothing before it, and the first on a page counts as new, so that a
    // suppressed repeat is still shown at the top of each page.
    if (!definition || m_context->isFirstRecord() || m_context->isFirstRecordOfPage())
        return 0;
    return m_context->isSameAsPrevious(definition, duplicate);
}

PFFormattedFieldObject* PFRecordContext::makeFormattedFieldObject(PFFormattedFieldObject::Kind kind,
    RDReportObject& object)
{
    return MakeFormattedFieldObject(kind, object, nullptr);
}

PFFormattedReportObject* PFRecordContext::makeFormattedTextObject(RDReportObject& object)
{
    // A label of an OLAP grid's section heading shows its member.
    const RDContainerRef* container = object.getContainerRef();
    PFFormattedTextObject* made = container && container->isGridSectionHeadingContainer()
        ? new (std::nothrow) PFFormattedTextObjectInSectHead(&object)
        : new (std::nothrow) PFFormattedTextObject(&object, nullptr);
    // The object gets its values through this context, so the context has to outlive it.
    if (made)
        made->setFormattingContext(this);
    return made;
}

uint32_t PFRecordContext::fetchFieldValue(RDFieldDefinitionInterface* field, DSFieldDataValue*& value)
{
    value = nullptr;
    RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr;
    if (!definition)
        return 0;
    bool owned = false;
    if (const uint32_t status = m_context->getFieldValue(definition, value, DSDataContext::CurrentRecord, owned))
        return status;
    // A value that is not owned is passed through without being kept, since releasing it here
    // would give up a use this object never had.
    if (!value || !owned)
        return 0;
    try {
        keep(value);
    } catch (const std::bad_alloc&) {
        // keep has already released the value, so the pointer must not reach the caller.
        value = nullptr;
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

PFFormattedReportObject* PFRecordContext::makeFormattedOleObject(RDReportObject& object)
{
    // An object of another class gives null; the chart, map, heading and blob builders below treat
    // a mismatch the same way.
    auto* graphic = dynamic_cast<RDGraphicObject*>(&object);
    return graphic ? MakeFormattedPictureObject(*graphic, nullptr, nullptr) : nullptr;
}

PFFormattedReportObject* PFRecordContext::makeFormattedChartObject(RDReportObject& object)
{
    auto* chart = dynamic_cast<RDChartObject*>(&object);
    return chart ? new (std::nothrow) PFFormattedChartObject(chart, nullptr) : nullptr;
}

PFFormattedReportObject* PFRecordContext::makeFormattedGridObject(RDReportObject& object)
{
    PFFormattedGridObject* grid = nullptr;
    if (auto* crossTab = dynamic_cast<RDCrossTabObject*>(&object))
        grid = new (std::nothrow) PFFormattedCrossTabObject(crossTab, nullptr);
    else if (auto* olap = dynamic_cast<RDOlapGridObject*>(&object))
        grid = new (std::nothrow) PFFormattedOLAPGridObject(olap, nullptr, nullptr);
    // Both kinds of grid are tied to this context; the pointer is still null when the object is
    // neither or memory ran out.
    if (grid)
        grid->setFormattingContext(this);
    return grid;
}

PFFormattedReportObject* PFRecordContext::makeFormattedOlapSectionHeading(RDReportObject& object)
{
    auto* heading = dynamic_cast<RDOlapGridSectionHeadingObject*>(&object);
    auto* made = heading ? new (std::nothrow) PFFormattedOlapSectHeadObject(heading) : nullptr;
    if (made)
        made->formattingContext = this;
    return made;
}

PFFormattedReportObject* PFRecordContext::makeFormattedMapObject(RDReportObject& object)
{
    auto* map = dynamic_cast<RDMapObject*>(&object);
    return map ? new (std::nothrow) PFFormattedMapObject(map, nullptr) : nullptr;
}

PFFormattedReportObject* PFRecordContext::makeFormattedBlobFieldObject(RDReportObject& object, DSFieldDataValue* value)
{
    auto* graphic = dynamic_cast<RDGraphicObject*>(&object);
    // Differs from the OLE case only in passing the field's value along, from which the picture is
    // made.
    return graphic ? MakeFormattedPictureObject(*graphic, nullptr, value) : nullptr;
}

uint32_t PFRecordContext::readSummaryValue(RDFieldDefinitionInterface* field, const void*& value)
{
    // The records keep no summaries: each comes from the group of the
    // totals that holds the current record, in memory or spilled.
    value = nullptr;
    const RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr;
    const DSContextRecord* current = m_context->getCurrent();
    // Past the end there is no record to place in a group, so the summary has no value and the
    // status stays 0.
    if (!definition || !current || current->isPastEnd())
        return 0;
    // A negative group number is read as level 0: -1 gives 0, while 2 stays 2.
    const auto level = static_cast<uint16_t>(std::max(definition->getGroupNumberOfSummary(), 0));
    // What `value` points to is held by the summary reader until releaseKept lets it go at the
    // next move.
    return m_summaries.read(m_dataSource.getDataSourceTotaller(), level, current->getIndex(), definition, value);
}
