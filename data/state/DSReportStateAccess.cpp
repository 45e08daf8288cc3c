// What the data source and the data-source manager ask of the report state
// besides the check: lookups of placed values, the constant offsets the
// data source lays out, whether the selection can be evaluated on what is
// read, the section words, the print-time formulas objects show, and the
// totaller info.
#include "data/info/DSAnalysisObjectCatalog.h"
#include "data/records/DSDataContext.h"
#include "data/state/DSCheckServices.h"
#include "data/state/DSReportState.h"
#include "data/state/DSReportStateSupport.h"
#include "data/state/DSTotallerInfoProvider.h"
#include "data/state/FormulaDependencyFlags.h"
#include "data/state/ReportStateStatus.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <atomic>
#include <new>
#include <unordered_set>

namespace {

// Reads what the state's lists already hold: placed items give offsets and widths, section
// formulas give words and are evaluated against a data context, and the definition's sections
// yield print-time formulas. The word map has to be filled before words are read, because an empty
// map answers 0 for every section. The totaller info and the summary info list go through one
// process-wide provider, kept here as an atomic raw pointer. While none is set, the state neither
// takes, makes nor releases either of them.
std::atomic<const DSTotallerInfoProvider*> g_totallerInfoProvider{nullptr};

// Status reported when a lookup finds no placed item for the field.
constexpr uint32_t NotPlaced = 29704;

// Null for a null field and for a field that is not a formula, so callers test the result instead
// of the field kind.
const RDFormulaFieldDefinitionBase* formulaOfField(const RDFieldDefinitionInterface* field)
{
    return field ? dynamic_cast<const RDFormulaFieldDefinitionBase*>(field->asFieldDefinition()) : nullptr;
}

} // namespace

// The pointer is stored without taking ownership, so the provider has to outlive its use by every
// report state. Passing null switches the totaller functions below to doing nothing.
void SetTotallerInfoProvider(const DSTotallerInfoProvider* provider)
{
    g_totallerInfoProvider.store(provider);
}

const DSTotallerInfoProvider* GetTotallerInfoProvider()
{
    return g_totallerInfoProvider.load();
}

uint32_t DSReportState::findOffsetItem(const RDFieldDefinitionInterface* field, DSFieldOffsetItem*& outItem) const
{
    outItem = findPlacedItem(field);
    return outItem ? Status::Ok : ReportError(NotPlaced);
}

// On failure the three outputs keep the values the caller gave them; they are written only once
// the item is found.
uint32_t DSReportState::findOffset(const RDFieldDefinitionInterface* field, uint32_t& outOffset, uint32_t& outWidth,
    uint16_t& outNullIndex) const
{
    DSFieldOffsetItem* item = nullptr;
    if (const uint32_t status = findOffsetItem(field, item))
        return status;
    outOffset = item->getRecordOffset();
    outNullIndex = item->getValueIndex();
    // Memo and blob fields take a fixed 4 bytes in the record, whatever their value length is.
    if (field->isMemoField() || field->isBlobField()) {
        outWidth = 4;
    } else {
        outWidth = field->getValueLength();
        // Strings evaluated while reading or later are cut to the buffer limit. A string constant
        // evaluated before reading keeps its full width, so the same field type can give two
        // different widths.
        if (field->getValueType() == RDFieldDefinitionInterface::StringType
            && item->getEvaluationTime() != BeforeReading)
            outWidth = std::min(outWidth, MaxBufferedStringWidth);
    }
    return Status::Ok;
}

// Takes over the layout of the constants, indexed by value index. An index past the end, or an
// offset of 0, means nothing was laid out for that item and its old offset stays. With offsets {0,
// 16}, the item of index 1 moves to 16, while items of index 0 and 2 are left alone. The total
// length is stored in either case.
void DSReportState::applyConstantOffsets(const std::vector<uint32_t>& offsets, uint32_t length)
{
    for (int32_t i = 0; i < m_constantFormulas.getSize(); ++i) {
        DSFormulaFieldOffsetItem* item = m_constantFormulas.item(i);
        const uint16_t index = item->getValueIndex();
        if (index < offsets.size() && offsets[index] != 0)
            item->setRecordOffset(offsets[index]);
    }
    m_constantOffset = length;
}

// Walks from the record and view-time selection formulas through everything they refer to. It
// answers false at the first database field or SQL expression that has no item in the state's
// lists. Where details are reached, or there is no definition, the answer is true without a walk.
bool DSReportState::selectionFieldsAvailable() const
{
    if (m_reachesDetails || !m_definition)
        return true;
    std::unordered_set<const RDFieldDefinitionInterface*> seen;
    std::vector<const RDFieldDefinitionInterface*> pending;
    for (const uint32_t kind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::ViewTimeSelection}) {
        if (const RDFieldDefinitionInterface* formula = m_definition->getSelectionFormula(kind))
            pending.push_back(formula);
    }
    while (!pending.empty()) {
        const RDFieldDefinitionInterface* field = pending.back();
        pending.pop_back();
        // Each field is visited once. Without the set, formulas that share references would be
        // walked repeatedly, and a circular reference would never end.
        if (!field || !seen.insert(field).second)
            continue;
        if (field->getFieldKind() == RDFieldDefinitionInterface::DatabaseKind
            && !m_databaseFields.findItem(field->asFieldDefinition()))
            return false;
        if (field->getFieldKind() == RDFieldDefinitionInterface::SQLExpressionKind
            && !m_sqlExpressionFields.findItem(field->asFieldDefinition()))
            return false;
        if (const RDFormulaFieldDefinitionBase* formula = formulaOfField(field)) {
            for (int32_t i = 0; i < formula->getNReferencedFields(); ++i)
                pending.push_back(formula->getReferencedField(i));
        }
    }
    return true;
}

// Gives each section that has formulas the word 1 if at least one of them uses a non-local
// variable, otherwise 0. The map is rebuilt from nothing, so sections that have gone leave no
// entry behind. If memory runs out, the map holds only the sections handled so far.
uint32_t DSReportState::fillSectionWordMap()
{
    try {
        m_sectionWords.clear();
        for (int32_t i = 0; i < m_sectionFormulas.getSize(); ++i) {
            const DSSectionFormulasItem* item = m_sectionFormulas.item(i);
            if (!item->getSection())
                continue;
            uint16_t word = 0;
            // One such formula settles the word, so the loop stops there.
            for (int32_t f = 0; f < item->getFormulas().getSize() && !word; ++f) {
                if (UsesNonLocalFormulaVariable(item->getFormulas().item(f)->getFieldDefinition()))
                    word = 1;
            }
            m_sectionWords[item->getSection()] = word;
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// A section without an entry gives 0, the same answer as a section whose formulas use no non-local
// variable.
uint16_t DSReportState::getSectionWord(const RDSection* section) const
{
    const auto found = m_sectionWords.find(section);
    return found == m_sectionWords.end() ? 0 : found->second;
}

uint32_t DSReportState::collectObjectPrintTimeFormulas()
{
    (void)m_objectPrintTimeFormulas.setSize(0);
    if (!m_definition)
        return Status::Ok;
    const RDSectionList& sections = m_definition->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        const RDSection* section = sections.section(s);
        for (int32_t o = 0; o < section->getObjectCount(); ++o) {
            const RDReportObject* object = section->getObject(o);
            RDFieldDefinitionInterface* field = object && object->isFieldObject() ? object->getFieldDefinition() : nullptr;
            // Kept are formulas evaluated while printing that have no dependency flag set. The
            // find keeps a formula shown by several objects from being listed twice.
            if (!field || !field->isFormulaField() || getEvaluationTime(field) != WhilePrinting
                || FormulaDependencyFlags::of(field).any() || m_objectPrintTimeFormulas.find(field) >= 0)
                continue;
            if (!m_objectPrintTimeFormulas.add(field))
                return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// Compares the grids, in catalog order, with a mark that lasts between calls. For {true, false}
// without a chart or map, the first grid sets the mark to 1; the second finds it set, reports a
// change and clears it. For {false, false} starting from a clear mark, nothing is reported.
void DSReportState::checkOlapGridDimensions(bool& outChanged)
{
    outChanged = false;
    const DSAnalysisObjectCatalog* catalog = GetAnalysisObjectCatalog();
    if (!catalog || !m_definition)
        return;
    // Stands in when the state was given no services, so the call below needs no null test. It is
    // shared by all states that lack their own.
    static DSCheckServices leastForms;
    DSCheckServices& services = m_services ? *m_services : leastForms;
    for (const bool hasColumnDimension : catalog->getOlapGridColumnDimensions(m_definition)) {
        if (hasColumnDimension) {
            m_olapGridMark = 1;
            // With a chart or map in the report the grids are discarded at once. The mark stays 1
            // and outChanged stays false.
            if (catalog->hasChartOrMap(m_definition)) {
                services.discardGrids();
                return;
            }
        } else if (m_olapGridMark) {
            outChanged = true;
            m_olapGridMark = 0;
            return;
        } else {
            m_olapGridMark = 0;
        }
    }
}

// Evaluates in list order and stops at the first failure, leaving later formulas unevaluated. The
// status of the evaluation is passed on as the cause. A section without formulas is a success.
uint32_t DSReportState::evaluateSectionFormulas(const RDSection* section, DSDataContextInterface& context) const
{
    const DSSectionFormulasItem* item = m_sectionFormulas.findItem(section);
    if (!item)
        return Status::Ok;
    for (int32_t i = 0; i < item->getFormulas().getSize(); ++i) {
        RDFieldDefinition* formula = item->getFormulas().item(i)->getFieldDefinition();
        if (!formula)
            continue;
        if (const uint32_t status = context.evaluateFormula(formula))
            return ReportError(ReportStateStatus::SectionEvaluationFailed, status);
    }
    return Status::Ok;
}

uint32_t DSReportState::refreshTableNames()
{
    const uint32_t status = compareTableNames();
    // Cleared whatever the comparison returned, so linking never stays flagged after this call.
    m_changeFlags.linkingChanged = 0;
    return status;
}

// Null drops the held info. Without a provider the call has no effect, since the use could not be
// counted.
void DSReportState::setTotallerInfo(CSObject* info)
{
    const DSTotallerInfoProvider* provider = GetTotallerInfoProvider();
    if (info == m_totallerInfo || !provider)
        return;
    // The new use is taken before the old one is given up, so nothing the two share can lose its
    // last use in between.
    if (info)
        provider->addUse(info);
    if (m_totallerInfo)
        provider->releaseUse(m_totallerInfo);
    m_totallerInfo = info;
}

// Makes the info on first request and returns the held one afterwards. The caller gets no use of
// its own, so the pointer is good only while the state holds it. Without a provider the result can
// be Ok with a null info.
uint32_t DSReportState::getTotallerInfo(CSObject*& outInfo)
{
    outInfo = m_totallerInfo;
    const DSTotallerInfoProvider* provider = GetTotallerInfoProvider();
    if (outInfo || !provider)
        return Status::Ok;
    CSObject* made = nullptr;
    if (const uint32_t status = provider->create(m_definition, m_firstGroupLevel, m_lastGroupLevel, made))
        return status;
    // The state keeps the use the info was made with.
    m_totallerInfo = made;
    outInfo = made;
    return Status::Ok;
}

bool DSReportState::isTotallerInfoChanged() const
{
    const DSTotallerInfoProvider* provider = GetTotallerInfoProvider();
    return m_totallerInfo && provider && provider->hasChanged(m_definition, m_totallerInfo);
}

// Same use counting as setTotallerInfo: the state holds one use of the list it keeps, and null
// gives it up.
void DSReportState::setSummaryInfoList(DSSummaryInfoList* list)
{
    const DSTotallerInfoProvider* provider = GetTotallerInfoProvider();
    if (list == m_summaryInfoList || !provider)
        return;
    if (list)
        provider->addListUse(list);
    if (m_summaryInfoList)
        provider->releaseListUse(m_summaryInfoList);
    m_summaryInfoList = list;
}

uint32_t DSReportState::rebuildSummaryInfoList()
{
    const DSTotallerInfoProvider* provider = GetTotallerInfoProvider();
    if (!provider)
        return Status::Ok;
    std::vector<RDFieldDefinition*> totals;
    try {
        for (int32_t i = 0; i < m_runningTotals.getSize(); ++i) {
            if (RDFieldDefinition* total = m_runningTotals.item(i)->getFieldDefinition())
                totals.push_back(total);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    DSSummaryInfoList* made = nullptr;
    // The old list is released only after the new one exists, so a failure leaves the state with
    // the list it had.
    if (const uint32_t status = provider->createSummaryInfoList(m_definition, totals, made))
        return status;
    // The state keeps the use the list was made with.
    if (m_summaryInfoList)
        provider->releaseListUse(m_summaryInfoList);
    m_summaryInfoList = made;
    return Status::Ok;
}
