/*
 * Keeps the charted dimensions, the qualifying conditions with their texts and the OLAP query of a
 * chart in step with its OLAP grid object, and reads and writes them in two formats. A hint from
 * the grid enters at gridObjectChanged, which takes the dimensions again through the installed
 * chooser and then has followGrid drop the query and rebuild the conditions. Two pairings hold the
 * state together: the level and name lists have two entries each, and the condition texts match
 * the conditions by position. Both store methods write fields by position alone, so each must keep
 * the order of its load method.
 */
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"

#include "analysis/gridobject/RDGridObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IUnknown.h"
#include "report/definition/RDReportDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(RDOlapValueGridDefinition, RDValueGridDefinitionBase)

namespace {

// One chooser serves every grid in the process. While it is null, recomputeDimensions keeps the
// dimensions it has.
RDOlapChartDimensionChooser g_dimensionChooser = nullptr;

} // namespace

RDOlapChartDimensionChooser SetOlapChartDimensionChooser(RDOlapChartDimensionChooser chooser)
{
    RDOlapChartDimensionChooser previous = g_dimensionChooser;
    g_dimensionChooser = chooser;
    return previous;
}

// The two entries made here are what lets getDimensionNames and the dimension setters index 0 and
// 1 without a size check.
RDOlapValueGridDefinition::RDOlapValueGridDefinition(RDReportDefinition* definition)
    : RDGridObjectValueGridDefinition(definition)
{
    resetDimensions();
}

// The grid object is let go first, so that none of its hints can start a rebuild while the
// conditions and the query are being taken down. The query is a plain pointer with a counted
// reference, so it has to be released by hand; the vectors free themselves.
RDOlapValueGridDefinition::~RDOlapValueGridDefinition()
{
    setGridObject(nullptr);
    m_conditions.destroyAll();
    setQuery(nullptr);
}

void RDOlapValueGridDefinition::resetDimensions()
{
    m_dimensionLevels.assign(2, 0);
    m_dimensionNames.assign(2, CString());
}

// Count and index both refer to the report's OLAP grids alone, so a stored grid number is a
// position in that list and not among all report objects.
int32_t RDOlapValueGridDefinition::getReportGridObjectCount(const RDReportDefinition& report) const
{
    return report.getOlapGridObjectCount();
}

RDReportObject* RDOlapValueGridDefinition::getReportGridObjectAt(const RDReportDefinition& report, int32_t index) const
{
    return report.getOlapGridObjectAt(index);
}

void RDOlapValueGridDefinition::setQuery(IUnknown* query)
{
    // Setting the query already held changes nothing, so its reference count stays as it is.
    if (query == m_query)
        return;
    // The new reference is taken before the old one is released, because the old query may hold
    // the last other reference to the new one.
    if (query)
        query->AddRef();
    if (m_query)
        m_query->Release();
    m_query = query;
}

// Reading uses the flag up: after one recomputeDimensions the first call returns true and the next
// returns false.
bool RDOlapValueGridDefinition::testAndClearChanged()
{
    const bool changed = m_changed != 0;
    m_changed = 0;
    return changed;
}

void RDOlapValueGridDefinition::recomputeDimensions()
{
    // The flag is set before the early return, so a change is reported even when no chooser is
    // installed or no grid object is held.
    m_changed = 1;
    if (!g_dimensionChooser || !getGridObject())
        return;
    // The chooser reads the kept names and levels while it writes its answer, so the answer goes
    // into lists of its own. It is taken only when both lists have exactly two entries; otherwise
    // the kept dimensions stay.
    std::vector<uint32_t> levels;
    std::vector<CString> names;
    g_dimensionChooser(getStoredLayout(), *getGridObject(), m_secondDimension, m_option, m_dimensionNames,
        m_dimensionLevels, levels, names);
    if (levels.size() == 2 && names.size() == 2) {
        setDimensionLevels(levels);
        setDimensionNames(names);
    }
}

// An empty stored name leaves the caller's string alone, so a caller can put a default there
// beforehand.
void RDOlapValueGridDefinition::getDimensionNames(CString& first, CString& second) const
{
    if (!m_dimensionNames[0].IsEmpty())
        first = m_dimensionNames[0];
    if (!m_dimensionNames[1].IsEmpty())
        second = m_dimensionNames[1];
}

// The list always keeps two entries: {5} becomes {5, 0}, and {1, 2, 3} becomes {1, 2}.
void RDOlapValueGridDefinition::setDimensionLevels(const std::vector<uint32_t>& levels)
{
    for (size_t i = 0; i < 2; ++i)
        m_dimensionLevels[i] = i < levels.size() ? levels[i] : 0;
}

void RDOlapValueGridDefinition::setDimensionNames(const std::vector<CString>& names)
{
    for (size_t i = 0; i < 2; ++i)
        m_dimensionNames[i] = i < names.size() ? names[i] : CString();
}

// The condition belongs to this method from the call on, and is deleted on failure too, so the
// caller must not touch it after a false result. The text goes in first because it can be taken
// back with pop_back if the list refuses the condition; either way texts and conditions stay equal
// in number.
bool RDOlapValueGridDefinition::addCondition(RDOlapGridQualifyDimCondition* condition, const CString& text)
{
    try {
        m_conditionTexts.push_back(text);
    } catch (const std::bad_alloc&) {
        delete condition;
        return false;
    }
    if (!m_conditions.add(condition)) {
        m_conditionTexts.pop_back();
        delete condition;
        return false;
    }
    return true;
}

void RDOlapValueGridDefinition::gridObjectChanged(int32_t hint, void*)
{
    if (hint == GridChangedHint || hint == GridRefreshedHint) {
        // The dimensions come first, since followGrid checks the charted names and levels chosen
        // here and builds the conditions around them.
        recomputeDimensions();
        // A failure leaves the conditions as they were; the chart's next
        // query reports it.
        static_cast<void>(followGrid());
    }
}

uint32_t RDOlapValueGridDefinition::followGrid()
{
    // A dynamic_cast of a null pointer gives null, so a missing grid object and one of another
    // type both end in NotSupported below, before anything is changed.
    auto* grid = dynamic_cast<RDOlapGridObject*>(getGridObject());
    RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
    RDReportDefinition* report = getReportDefinition();
    auto* fields = report ? dynamic_cast<RDFieldManager*>(report->getFieldManager()) : nullptr;
    if (!definition || !fields)
        return ReportError(Status::NotSupported);
    // The query is made again, in step, when the chart is next filled.
    setQuery(nullptr);
    IUnknown* held = nullptr;
    definition->getViewpoint(held);
    // The reference that getViewpoint hands out is adopted without another AddRef, and is released
    // on every return path.
    const ComPtr<IUnknown> viewpoint = ComPtr<IUnknown>::adopt(held);
    if (!viewpoint) {
        validateDimensions();
        return 0;
    }
    // A failure here returns with the query already dropped and the dimensions not yet checked.
    if (uint32_t status = applyConditions(viewpoint.get()))
        return status;
    // The check may drop or replace a charted dimension, and conditions are made for the
    // dimensions that are not charted, so it has to run before the rebuild.
    validateDimensions();
    return rebuildConditions(*fields, definition->getCubeInfo(), viewpoint.get());
}

// Each step runs only while status is 0, so the first failure is kept and nothing more is written
// after it. The conditions follow as records of their own once this record is ended, and only
// their count stands inside it.
uint32_t RDOlapValueGridDefinition::store(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    status = status ? status : archive.writeByte(storedGridIndex());
    status = status ? status : archive.writePackedWord(getStoredLayout());
    status = status ? status : archive.writePackedWord(m_option);
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_secondDimension));
    status = status ? status : archive.writeWord(static_cast<uint16_t>(m_conditionTexts.size()));
    for (size_t i = 0; !status && i < m_conditionTexts.size(); ++i)
        status = archive.writeString(m_conditionTexts[i]);
    status = status ? status : archive.writeWord(static_cast<uint16_t>(m_conditions.getSize()));
    status = status ? status : archive.writeShort(getGridObject() ? 1 : 0);
    status = status ? status : archive.writeWord(static_cast<uint16_t>(m_dimensionLevels.size()));
    for (size_t i = 0; !status && i < m_dimensionLevels.size(); ++i)
        status = archive.writeDword(m_dimensionLevels[i]);
    status = status ? status : archive.writeWord(static_cast<uint16_t>(m_dimensionNames.size()));
    for (size_t i = 0; !status && i < m_dimensionNames.size(); ++i)
        status = archive.writeString(m_dimensionNames[i]);
    // These two close the record in this order; loadRecord knows optional fields only by their
    // position and by the bytes left.
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_keepQuery));
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_chartOffEntireGrid));
    status = status ? status : archive.endRecord();
    for (int32_t i = 0; !status && i < m_conditions.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = m_conditions.condition(i);
        status = condition ? condition->store(archive) : ReportError(Status::NotSupported);
    }
    return status ? status : storeEndRecord(archive, EndTag);
}

// The fields go into locals first, and apart from the dimensions the members change only after the
// record has been read to its end. The conditions are then read from the records that follow.
uint32_t RDOlapValueGridDefinition::loadRecord(CSRecordArchive& archive, uint32_t)
{
    uint8_t gridIndex = 0;
    uint16_t layout = 0;
    uint16_t option = 0;
    int16_t second = 0;
    uint16_t textCount = 0;
    uint16_t conditionCount = 0;
    uint32_t status = archive.readByte(gridIndex);
    status = status ? status : archive.readPackedWord(layout);
    status = status ? status : archive.readPackedWord(option);
    status = status ? status : archive.readShort(second);
    status = status ? status : archive.readWord(textCount);
    std::vector<CString> texts;
    for (uint16_t i = 0; !status && i < textCount; ++i) {
        CString text;
        if (!(status = archive.readString(text)))
            texts.push_back(text);
    }
    status = status ? status : archive.readWord(conditionCount);
    if (status)
        return status;
    // The count is checked before any member is touched, so a damaged one leaves the grid as it
    // was.
    if (conditionCount > MaxConditions)
        return ReportError(Status::InvalidTlvRecord);
    // A record that ends after the condition count keeps these defaults: levels 0 and 0, two empty
    // names, a grid object taken as present, and both flags 0.
    resetDimensions();
    int16_t hasGridObject = 1;
    int16_t keepQuery = 0;
    int16_t chartOffEntireGrid = 0;
    if (archive.bytesLeftInRecord() > 0)
        status = archive.readShort(hasGridObject);
    // Levels and names are optional as one block: once the levels are there, the names must
    // follow. They are set together, and only when both lists were read without error.
    if (!status && archive.bytesLeftInRecord() > 0) {
        uint16_t count = 0;
        std::vector<uint32_t> levels;
        status = archive.readWord(count);
        for (uint16_t i = 0; !status && i < count; ++i) {
            uint32_t level = 0;
            if (!(status = archive.readDword(level)))
                levels.push_back(level);
        }
        std::vector<CString> names;
        status = status ? status : archive.readWord(count);
        for (uint16_t i = 0; !status && i < count; ++i) {
            CString name;
            if (!(status = archive.readString(name)))
                names.push_back(name);
        }
        if (!status) {
            setDimensionLevels(levels);
            setDimensionNames(names);
        }
    }
    if (!status && archive.bytesLeftInRecord() > 0)
        status = archive.readShort(keepQuery);
    if (!status && archive.bytesLeftInRecord() > 0)
        status = archive.readShort(chartOffEntireGrid);
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    setStoredGridObject(gridIndex, hasGridObject != 0);
    setLayout(layout);
    m_option = option;
    // Any nonzero stored value becomes 1, as in the setters, so the flag members hold only 0 or 1.
    m_secondDimension = second ? 1 : 0;
    m_keepQuery = keepQuery ? 1 : 0;
    m_chartOffEntireGrid = chartOffEntireGrid ? 1 : 0;
    m_conditions.destroyAll();
    m_conditionTexts.clear();
    // A failure in this loop leaves the conditions read so far and no texts, because the old ones
    // are already gone.
    for (uint16_t i = 0; i < conditionCount; ++i) {
        RDOlapGridQualifyDimCondition* condition = nullptr;
        if ((status = RDOlapGridQualifyDimCondition::createFromRecord(archive, condition)))
            return status;
        if (!m_conditions.add(condition)) {
            delete condition;
            return ReportError(Status::MemoryFull);
        }
    }
    // One text per condition, in order; texts beyond the conditions are
    // dropped, missing ones are empty.
    texts.resize(static_cast<size_t>(m_conditions.getSize()));
    m_conditionTexts = std::move(texts);
    return skipToEndRecord(archive, EndTag);
}

// Unlike the record, this form starts with the level and holds the conditions inline, between
// their count and the grid object flag. It has no field for chartOffEntireGrid. The manager passed
// to the conditions is null when there is no report definition.
uint32_t RDOlapValueGridDefinition::storeLegacy(CSArchive& archive)
{
    const RDFieldManagerInterface* manager = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    uint32_t status = archive.writeShortSafe(static_cast<int16_t>(getLevel()));
    status = status ? status : archive.writeByteSafe(storedGridIndex());
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(getStoredLayout()));
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_option));
    status = status ? status : archive.writeWordSafe(m_secondDimension);
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(m_conditionTexts.size()));
    for (size_t i = 0; !status && i < m_conditionTexts.size(); ++i)
        status = archive.writeStringSafe(m_conditionTexts[i]);
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(m_conditions.getSize()));
    for (int32_t i = 0; !status && i < m_conditions.getSize(); ++i) {
        const RDOlapGridQualifyDimCondition* condition = m_conditions.condition(i);
        status = condition ? condition->storeLegacy(archive, manager) : ReportError(Status::NotSupported);
    }
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(getGridObject() ? 1 : 0));
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(m_dimensionLevels.size()));
    for (size_t i = 0; !status && i < m_dimensionLevels.size(); ++i)
        status = archive.writeDwordSafe(m_dimensionLevels[i]);
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(m_dimensionNames.size()));
    for (size_t i = 0; !status && i < m_dimensionNames.size(); ++i)
        status = archive.writeStringSafe(m_dimensionNames[i]);
    return status ? status : archive.writeWordSafe(m_keepQuery);
}

// Every field is required here, since nothing tests for bytes left. Level, layout, option, flags
// and dimensions are set only after the last read has succeeded, while conditions and texts are
// replaced on the way. chartOffEntireGrid keeps the value it had.
uint32_t RDOlapValueGridDefinition::loadLegacy(CSArchive& archive)
{
    const RDFieldManagerInterface* manager = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    int16_t level = 0;
    uint8_t gridIndex = 0;
    int32_t layout = 0;
    int32_t option = 0;
    uint16_t second = 0;
    int16_t count = 0;
    uint32_t status = archive.readShortSafe(level);
    status = status ? status : archive.readByteSafe(gridIndex);
    status = status ? status : archive.readShortAsLongSafe(layout);
    status = status ? status : archive.readShortAsLongSafe(option);
    status = status ? status : archive.readWordSafe(second);
    status = status ? status : archive.readShortSafe(count);
    if (status)
        return status;
    // The stored counts are signed, so a negative one has to be refused before it drives the loop
    // or a size.
    if (count < 0 || count > MaxConditions)
        return ReportError(Status::InvalidReportSchema);
    std::vector<CString> texts;
    for (int16_t i = 0; !status && i < count; ++i) {
        CString text;
        if (!(status = archive.readStringSafe(text)))
            texts.push_back(text);
    }
    status = status ? status : archive.readShortSafe(count);
    if (status)
        return status;
    if (count < 0 || count > MaxConditions)
        return ReportError(Status::InvalidReportSchema);
    m_conditions.destroyAll();
    for (int16_t i = 0; i < count; ++i) {
        RDOlapGridQualifyDimCondition* condition = nullptr;
        if ((status = RDOlapGridQualifyDimCondition::createFromLegacy(archive, manager, condition)))
            return status;
        if (!m_conditions.add(condition)) {
            delete condition;
            return ReportError(Status::MemoryFull);
        }
    }
    // Texts are matched to the conditions by position: with one text and three conditions, the
    // second and third get empty texts; with three texts and one condition, the last two are
    // dropped.
    texts.resize(static_cast<size_t>(m_conditions.getSize()));
    m_conditionTexts = std::move(texts);
    uint16_t hasGridObject = 0;
    if ((status = archive.readWordSafe(hasGridObject)))
        return status;
    std::vector<uint32_t> levels;
    status = archive.readShortSafe(count);
    for (int16_t i = 0; !status && i < count; ++i) {
        uint32_t value = 0;
        if (!(status = archive.readDwordSafe(value)))
            levels.push_back(value);
    }
    std::vector<CString> names;
    status = status ? status : archive.readShortSafe(count);
    for (int16_t i = 0; !status && i < count; ++i) {
        CString name;
        if (!(status = archive.readStringSafe(name)))
            names.push_back(name);
    }
    uint16_t keepQuery = 0;
    status = status ? status : archive.readWordSafe(keepQuery);
    if (status)
        return status;
    // The level was written as a signed short, and the cast brings large values back: 40000 is
    // stored as -25536 and becomes 40000 again.
    setLevel(static_cast<uint16_t>(level));
    setStoredGridObject(gridIndex, hasGridObject != 0);
    setLayout(static_cast<uint32_t>(layout));
    m_option = static_cast<uint32_t>(option);
    m_secondDimension = second ? 1 : 0;
    setDimensionLevels(levels);
    setDimensionNames(names);
    m_keepQuery = keepQuery ? 1 : 0;
    // This comes last because the grid number and the flag set above are what the grid object is
    // found by. loadRecord does not make this call itself.
    return resolveReferences();
}
