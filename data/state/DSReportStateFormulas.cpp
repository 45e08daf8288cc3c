// The report state's formula lists: evaluation times as the state sees
// them, the lists of each time with their counters and running offsets,
// and the order in which a list's formulas are evaluated.
#include "data/state/DSOldStateReader.h"
#include "data/state/DSReportState.h"

#include "data/state/DSReportStateSupport.h"
#include "data/state/FormulaDependencyFlags.h"
#include "data/state/ReportStateStatus.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <unordered_map>

namespace {

// The bytes a value of `definition` takes in a record of `time`: its value
// width, a recurring string at most the buffered width.
uint32_t formulaValueWidth(const RDFieldDefinitionInterface* definition, int32_t time)
{
    // The width is the definition's own value length except for one case, a string kept while
    // reading, which is cut to MaxBufferedStringWidth. The result becomes the step by which
    // addFormulaItem moves the running offset, so every later item's offset in that list depends
    // on it.
    const uint32_t width = definition->getValueLength();
    if (time == DSReportState::WhileReading && definition->getValueType() == RDFieldDefinitionInterface::StringType)
        return std::min(width, DSReportState::MaxBufferedStringWidth);
    return width;
}

} // namespace

// Null when the state has no definition; rebuildFormulaLists and fillRecordLayout both refuse to
// go on in that case.
RDFieldManagerInterface* DSReportState::fieldManager() const
{
    return m_definition ? m_definition->getFieldManager() : nullptr;
}

// This is the time the state works with, and it can differ from the definition's own: a
// while-reading formula that is forced to print time counts as WhilePrinting. Lists, flags and
// counters are chosen by this answer, so asking the definition directly could look for a formula
// in the wrong list. Null gives NoTime, which belongs to no list.
int32_t DSReportState::getEvaluationTime(const RDFieldDefinitionInterface* definition) const
{
    if (!definition)
        return NoTime;
    const int32_t time = definition->getEvaluationTime();
    if (time == WhileReading && definition->isFormulaField() && isForcedToPrintTime(definition))
        return WhilePrinting;
    return time;
}

// Two things force print time: the definition's own while-printing mark, tested first for a field
// of any kind, and membership in m_printTimeFormulaSet. The set is searched only for formulas that
// IsReportOrGroupNameFormula accepts, so other formulas in it would have no effect here.
bool DSReportState::isForcedToPrintTime(const RDFieldDefinitionInterface* definition) const
{
    if (!definition)
        return false;
    if (definition->isWhilePrintingRecords())
        return true;
    if (!definition->isFormulaField() || !ReportStateSupport::IsReportOrGroupNameFormula(definition))
        return false;
    return m_printTimeFormulaSet.find(definition) >= 0;
}

// The list for a time, or null for a time that keeps none, NoTime included. addFormulaItem takes
// null as nothing to do, not as a failure.
DSFormulaFieldOffsets* DSReportState::formulaListOfTime(int32_t time)
{
    switch (time) {
    case BeforeReading:
        return &m_constantFormulas;
    case WhileReading:
        return &m_recurringFormulas;
    case WhilePrinting:
        return &m_printTimeFormulas;
    default:
        return nullptr;
    }
}

// Pairs each time with the flag that makes rebuildFormulaLists throw that time's list away and
// build it again. The cases must stay in step with those of formulaListOfTime.
uint16_t* DSReportState::formulaChangedFlagOfTime(int32_t time)
{
    switch (time) {
    case BeforeReading:
        return &m_changeFlags.constantFormulasChanged;
    case WhileReading:
        return &m_changeFlags.recurringFormulasChanged;
    case WhilePrinting:
        return &m_changeFlags.printTimeFormulasChanged;
    default:
        return nullptr;
    }
}

void DSReportState::deleteFormulaItems(DSFormulaFieldOffsets& list)
{
    // Each item is taken out of the placed-item index while it still exists, because the index
    // holds the pointer that placeItem stored there.
    for (int32_t i = 0; i < list.getSize(); ++i)
        forgetPlacedItem(list.item(i));
    list.deleteItems();
}

uint32_t DSReportState::pruneFormulaList(int32_t time, DSFormulaFieldOffsets& list)
{
    uint16_t* changed = formulaChangedFlagOfTime(time);
    if (!changed)
        return ReportError(Status::NotSupported);
    // Walking from the end keeps the indexes of the items still to be visited valid when one is
    // deleted. An item stays only if its definition exists, is in use and still evaluates at this
    // list's time, so a formula that moved to print time leaves the recurring list here.
    for (int32_t i = list.getSize() - 1; i >= 0; --i) {
        DSFormulaFieldOffsetItem* item = list.item(i);
        const RDFieldDefinition* definition = item->getFieldDefinition();
        if (definition && definition->getUseCount() > 0 && getEvaluationTime(definition) == time)
            continue;
        // A print-time formula that nothing but its fields decides is
        // evaluated when asked for: losing it changes no saved value.
        if (time != WhilePrinting || !definition || FormulaDependencyFlags::of(definition).anySecondPass())
            *changed = 1;
        forgetPlacedItem(item);
        list.deleteItemAt(i);
    }
    return Status::Ok;
}

// Appends formulas to `placed` so that each follows the formulas it refers to, by a depth-first
// walk that places an item once its references are done. If A refers to B and B to C, the list A,
// B, C comes out as C, B, A. With `start` set, only that item and what it reaches are walked.
// `taken` and `placed` belong to the caller, so several calls can add to one order without placing
// an item twice.
void DSReportState::placeFormulaItems(const std::vector<DSFormulaFieldOffsetItem*>& items, std::vector<bool>& taken,
    DSFormulaFieldOffsetItem* start, bool printTimeOnly, std::vector<DSFormulaFieldOffsetItem*>& placed) const
{
    // Maps a definition back to its position in `items`. Items without a definition are left out,
    // since no reference can lead to them; the outer loop still places them.
    std::unordered_map<const RDFieldDefinition*, size_t> indexOf;
    indexOf.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (const RDFieldDefinition* definition = items[i]->getFieldDefinition())
            indexOf.emplace(definition, i);
    }
    // The walk keeps its own stack: a long chain of formulas that refer to
    // each other must not exhaust the thread's.
    struct Frame {
        size_t index;
        int32_t nextReference;
    };
    std::vector<Frame> stack;
    // Runs when all references of an item have been handled. With printTimeOnly, a forced formula
    // without any dependency flag is left out of the order though it stays marked as taken, and
    // one with flags is placed but loses its early mark.
    auto finish = [&](DSFormulaFieldOffsetItem* item) {
        const RDFieldDefinition* definition = item->getFieldDefinition();
        if (printTimeOnly && isForcedToPrintTime(definition)) {
            if (!FormulaDependencyFlags::of(definition).any())
                return;
            item->setEarly(false);
        }
        placed.push_back(item);
    };
    for (size_t first = 0; first < items.size(); ++first) {
        if (taken[first] || (start && items[first] != start))
            continue;
        taken[first] = true;
        stack.push_back({first, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            DSFormulaFieldOffsetItem* item = items[top.index];
            const RDFieldDefinition* definition = item->getFieldDefinition();
            if (definition && top.nextReference < definition->getNReferencedFields()) {
                // The reference counter moves on before any test, so a skipped reference is not
                // looked at again when the walk comes back to this frame. References of another
                // evaluation time are passed over, because they are not ordered within this list.
                const RDFieldDefinitionInterface* reference = definition->getReferencedField(top.nextReference++);
                if (!reference || !reference->isFormulaField()
                    || getEvaluationTime(reference) != item->getEvaluationTime())
                    continue;
                const auto found = indexOf.find(reference->asFieldDefinition());
                if (found == indexOf.end() || taken[found->second])
                    continue;
                // Marked when pushed, not when finished, which is what ends a cycle. If A and B
                // refer to each other and the walk starts at A, B finds A taken, is placed first,
                // and A follows.
                taken[found->second] = true;
                // The push may move the stack's storage and leave `top` dangling, so the loop
                // starts over and fetches the back frame again.
                stack.push_back({found->second, 0});
                continue;
            }
            stack.pop_back();
            finish(item);
        }
    }
}

// Works on copies of the pointers and touches the list only after the last allocation, so running
// out of memory leaves the old order whole. Passing false for printTimeOnly matters: nothing is
// then left out, and `placed` has exactly as many entries as the list.
uint32_t DSReportState::orderFormulaList(DSFormulaFieldOffsets& list)
{
    try {
        std::vector<DSFormulaFieldOffsetItem*> items;
        items.reserve(static_cast<size_t>(list.getSize()));
        for (int32_t i = 0; i < list.getSize(); ++i)
            items.push_back(list.item(i));
        std::vector<bool> taken(items.size(), false);
        std::vector<DSFormulaFieldOffsetItem*> placed;
        placed.reserve(items.size());
        placeFormulaItems(items, taken, nullptr, false, placed);
        // The same items in another order: written in place, nothing to
        // allocate.
        for (size_t i = 0; i < placed.size(); ++i)
            list.setAt(static_cast<int32_t>(i), placed[i]);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Creates the list item for one formula and moves that time's counter and running offset past it.
// A definition that is not a listed formula, or whose time has no list, is accepted without adding
// anything.
uint32_t DSReportState::addFormulaItem(RDFieldDefinitionInterface* definition)
{
    if (!ReportStateSupport::IsListedFormula(definition))
        return Status::Ok;
    const int32_t time = getEvaluationTime(definition);
    DSFormulaFieldOffsets* list = formulaListOfTime(time);
    if (!list)
        return Status::Ok;
    // Only constant and recurring formulas have a running offset and counter. For print-time
    // formulas both pointers stay null and the item starts with zeros; placeItem sets its index
    // and offset later.
    uint16_t* counter = nullptr;
    uint32_t* offset = nullptr;
    if (time == BeforeReading) {
        counter = &m_constantFormulaCount;
        offset = &m_constantOffset;
    } else if (time == WhileReading) {
        counter = &m_recurringFormulaCount;
        offset = &m_recurringOffset;
    }
    const uint32_t width = formulaValueWidth(definition, time);
    // Tested by subtraction because the sum itself could wrap. With the offset at 4294967290 there
    // are 5 bytes left, so a width of 6 is refused.
    if (counter && (*counter == std::numeric_limits<uint16_t>::max()
                       || width > std::numeric_limits<uint32_t>::max() - *offset))
        return ReportError(ReportStateStatus::FormulaItemsFailed, ReportError(Status::NotSupported));
    auto* item = new (std::nothrow) DSFormulaFieldOffsetItem(definition->asFieldDefinition(), offset ? *offset : 0,
        counter ? *counter : 0, time);
    if (!item)
        return ReportError(ReportStateStatus::FormulaItemsFailed, ReportError(Status::MemoryFull));
    // The program copy must agree with the formula; one that does not is
    // a fault of the formula's format, reported as the check gives it.
    if (const uint32_t status = item->checkSnapshot()) {
        // Until the list has accepted the item this method owns it, so both failure paths from
        // here must delete it.
        delete item;
        return ReportError(ReportStateStatus::FormulaItemsFailed, status);
    }
    if (!list->add(item)) {
        delete item;
        return ReportError(ReportStateStatus::FormulaItemsFailed, ReportError(Status::MemoryFull));
    }
    // Moved only after the item is in the list, so a failed add leaves no gap. From offset 10, a
    // value of width 8 sits at 10 and the next one at 18.
    if (counter) {
        ++*counter;
        *offset += width;
    }
    return Status::Ok;
}

uint32_t DSReportState::addCustomFunctionItem(RDFieldDefinitionInterface* definition)
{
    // A null definition is allowed and gives an item without one. The item belongs to
    // m_customFunctions once add succeeds.
    auto* item = new (std::nothrow) DSCustomFunctionFieldOffsetItem(definition ? definition->asFieldDefinition()
                                                                               : nullptr);
    if (!item)
        return ReportError(ReportStateStatus::CustomFunctionItemsFailed, ReportError(Status::MemoryFull));
    if (!m_customFunctions.add(item)) {
        delete item;
        return ReportError(ReportStateStatus::CustomFunctionItemsFailed, ReportError(Status::MemoryFull));
    }
    return Status::Ok;
}

// Goes over the manager's formulas twice. The first pass counts those in use per time, because the
// null bitmap at the front of a record must be sized before any offset is given out; the second
// adds items to the lists whose changed flag is set. Lists without the flag keep their items and
// take only the new count.
uint32_t DSReportState::rebuildFormulaLists()
{
    RDFieldManagerInterface* manager = fieldManager();
    if (!manager)
        return ReportError(ReportStateStatus::FormulaListsFailed, ReportError(Status::NotSupported));
    const int32_t formulaCount = manager->getNFormulaFields(false);
    // Indexed by evaluation time, which relies on BeforeReading, WhileReading and WhilePrinting
    // being 0, 1 and 2.
    std::array<uint32_t, 3> inUse{};
    for (int32_t i = 0; i < formulaCount; ++i) {
        RDFieldDefinitionInterface* formula = manager->getFormulaField(i, false);
        if (!formula)
            return ReportError(ReportStateStatus::FormulaListsFailed, ReportError(Status::NotSupported));
        if (!ReportStateSupport::IsListedFormulaInUse(formula))
            continue;
        const int32_t time = getEvaluationTime(formula);
        if (time >= BeforeReading && time <= WhilePrinting)
            ++inUse[static_cast<size_t>(time)];
    }
    const uint32_t groupSlots = static_cast<uint32_t>(ReportStateSupport::OriginalOrderGroupCount(m_definition));
    const uint32_t maxCount = std::numeric_limits<uint16_t>::max();
    // The counts are kept in 16 bits, so they are checked before the casts below could cut them.
    // Group slots count as recurring values and share that limit.
    if (inUse[0] > maxCount || inUse[1] + groupSlots > maxCount || inUse[2] > maxCount)
        return ReportError(ReportStateStatus::FormulaListsFailed, ReportError(Status::NotSupported));
    m_constantFormulaCount = static_cast<uint16_t>(inUse[0]);
    m_recurringFormulaCount = static_cast<uint16_t>(inUse[1] + groupSlots);
    m_printTimeFormulaCount = static_cast<uint16_t>(inUse[2]);

    // Before the first fill nothing was built; a new number of group slots
    // moves every recurring formula.
    if (!m_layout) {
        m_changeFlags.constantFormulasChanged = 1;
        m_changeFlags.recurringFormulasChanged = 1;
        m_changeFlags.printTimeFormulasChanged = 1;
    }
    // Older saved data brings its record lengths, its group slots counted.
    if (groupSlots != m_groupSlotCount && !(m_oldStateReader && m_oldStateReader->suppliesRecordLengths()))
        m_changeFlags.recurringFormulasChanged = 1;
    m_groupSlotCount = static_cast<uint16_t>(groupSlots);

    const bool constantChanged = m_changeFlags.constantFormulasChanged != 0;
    const bool recurringChanged = m_changeFlags.recurringFormulasChanged != 0;
    const bool printTimeChanged = m_changeFlags.printTimeFormulasChanged != 0;
    if (constantChanged) {
        // The bitmap is sized from the full count, so this must come before the count is set to
        // zero; addFormulaItem then counts up again from there.
        m_constantOffset = ReportStateSupport::BitmapBytes(m_constantFormulaCount);
        m_constantFormulaCount = 0;
        deleteFormulaItems(m_constantFormulas);
    }
    if (recurringChanged) {
        // A recurring record starts with the bitmap, then 4 bytes per group slot, then the formula
        // values. With 3 slots the first formula lies 12 bytes after the bitmap and gets index 3,
        // the slots having 0 to 2. getGroupSlotOffset computes the same layout and must change
        // together with this.
        m_recurringOffset = ReportStateSupport::BitmapBytes(m_recurringFormulaCount) + 4 * groupSlots;
        m_recurringFormulaCount = static_cast<uint16_t>(groupSlots);
        deleteFormulaItems(m_recurringFormulas);
    }
    if (printTimeChanged) {
        m_printTimeFormulaCount = 0;
        deleteFormulaItems(m_printTimeFormulas);
    }
    const std::array<bool, 3> rebuilt{constantChanged, recurringChanged, printTimeChanged};
    for (int32_t i = 0; i < formulaCount; ++i) {
        RDFieldDefinitionInterface* formula = manager->getFormulaField(i, false);
        if (!ReportStateSupport::IsListedFormulaInUse(formula))
            continue;
        const int32_t time = getEvaluationTime(formula);
        if (time < BeforeReading || time > WhilePrinting || !rebuilt[static_cast<size_t>(time)])
            continue;
        if (const uint32_t status = addFormulaItem(formula))
            return status;
        // Counted here because addFormulaItem keeps no counter for print-time formulas.
        if (time == WhilePrinting)
            ++m_printTimeFormulaCount;
    }
    // The constant and recurring lists are put in dependency order; print-time formulas stay in
    // the order the manager gave them.
    if (const uint32_t status = orderFormulaList(m_constantFormulas))
        return status;
    return orderFormulaList(m_recurringFormulas);
}
