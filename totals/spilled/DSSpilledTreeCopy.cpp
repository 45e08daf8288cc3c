/*
 * Copies the groups of an in-memory totaller tree into the per-level collections of a spilled
 * image, and turns summary values into stored bytes and back. copyTree does a whole tree: it
 * prepares the image, walks the groups depth first and then settles the names. A caller adding
 * groups piecemeal takes the same steps itself: prepareImage first, appendGroup or appendSubtree
 * in output order with one namesLost flag throughout, and finishNames last. Reading takes the
 * value types from the receiving union, so that union must be built over the same summaries as the
 * one that was written.
 */
#include "totals/spilled/DSSpilledTreeCopy.h"

#include "totals/spilled/DSSpilledGridPart.h"

#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/spilled/DSSpilledSummaryValues.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The outer status when a group's records or name cannot be added; the cause is reported beneath
// it. Summary value failures carry their own status instead.
constexpr uint32_t GroupAppendFailed = 30363;

// The types of the summaries of a union, and how many of them are stored:
// those before the first percentage-base copy.
void spillTypesOf(const DSSummaryUnion& summaries, std::vector<DSSpilledSummaryType>& types, uint32_t& stored)
{
    types.clear();
    // Starts at the full count and drops at the first base copy. With five summaries and base
    // copies at 3 and 4, i = 3 lowers it to 3, and at i = 4 the test stored > i fails, so it stays
    // 3. The types still cover all five.
    stored = summaries.getSummaryCount();
    for (uint16_t i = 0; i < summaries.getSummaryCount(); ++i) {
        const RDFieldDefinition* field = summaries.getSummaryFieldDefinition(i);
        types.push_back({field ? field->getValueType() : 0, field ? field->getValueLength() : 0});
        const void* pointer = nullptr;
        bool isZero = false;
        bool isBaseCopy = false;
        // A result that cannot be read is passed over here; encodeSummaries asks for the stored
        // ones again and reports the failure.
        if (summaries.getResultAt(i, pointer, isZero, isBaseCopy) == Status::Ok && isBaseCopy && stored > i)
            stored = i;
    }
}

// The number of bytes to copy from a result pointer, which must not be null. A string must end in
// a zero unit, and that unit is counted: "AB" takes (2 + 1) * 2 = 6 bytes and an empty string
// takes 2. Types not named here take the length from their field definition.
uint32_t heldBytesOf(const DSSpilledSummaryType& type, const void* pointer)
{
    if (type.valueType == DSValueType::Number || type.valueType == DSValueType::Currency)
        return 8;
    if (type.valueType == DSValueType::UInt32)
        return 4;
    if (type.valueType == DSValueType::String) {
        uint32_t units = 0;
        for (const auto* text = static_cast<const char16_t*>(pointer); text[units] != 0; ++units) {
        }
        return (units + 1) * 2;
    }
    return type.valueSize;
}

// Appends the group's finished values to the level's and answers their
// offset, None for a level without summaries.
uint32_t spillValuesOf(const DSSubtotaller& group, DSSpilledImageLevel& level, uint32_t& offset)
{
    const DSSummaryUnion& summaries = group.getSummaries();
    offset = DSSpilledImageFormat::None;
    if (summaries.getSummaryCount() == 0)
        return Status::Ok;
    if (level.summaryValues.size() >= DSSpilledImageFormat::None)
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::NotSupported));
    // Offsets count from the start of all the level's values, including those already moved out of
    // memory: with 1000 bytes spilled and 24 still held, the next group starts at 1024. The sum is
    // 64 bits wide so that it cannot wrap before the limit is tested.
    const uint64_t at = uint64_t{level.spilledSummaryLength} + level.summaryValues.size();
    // None itself is refused too, because an offset equal to it would read as a group without
    // values.
    if (at >= DSSpilledImageFormat::None)
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::NotSupported));
    offset = static_cast<uint32_t>(at);
    // The offset above must be taken before this call, which adds to the vector it was measured
    // from.
    return DSSpilledTreeCopy::encodeSummaries(summaries, level.summaryValues);
}

uint32_t appendRecord(DSSpilledStructCollection& collection, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
{
    const uint32_t words[4] = {w0, w1, w2, w3};
    return collection.append(words);
}

// Writes one group without its children: first its values, whose offset the records need, then any
// runs, the group record, the hierarchy entry and the name. Hierarchy entries and names carry no
// group index of their own, so they match the group records by order alone, and each must be added
// in step with its group.
uint32_t spillGroup(const DSSubtotaller& group, DSSpilledImage& image, bool& namesLost)
{
    const uint16_t index = group.getLevel();
    DSSpilledImageLevel& level = image.level(index);
    uint32_t offset = DSSpilledImageFormat::None;
    if (const uint32_t status = spillValuesOf(group, level, offset); status != Status::Ok)
        return status;
    // Shares the record's first word with a record number or run index, which is why both are
    // checked against RecordNumberMask before they are combined with it.
    const uint32_t flag = group.getMergeFlag() != 0 ? DSSpilledImageFormat::MergeFlagBit : 0;
    uint32_t status = Status::Ok;
    // A merged group's record points at its runs in the level's range records: the first word
    // holds the index of the first run and the last word that of the last run, where a plain group
    // keeps its values offset. The offset goes into every run instead. With four range records
    // present, a group of three runs writes records 4 to 6 and stores 4, with MergedBit set, and
    // 6.
    if (group.isMerged()) {
        const auto& merged = static_cast<const DSMergedGroupSubtotaller&>(group);
        const auto& runs = merged.getRanges();
        const uint32_t first = level.ranges.getCount();
        // Without runs, the last index worked out below would fall before the first.
        if (runs.empty() || first > DSSpilledImageFormat::RecordNumberMask)
            return ReportError(GroupAppendFailed, ReportError(Status::NotSupported));
        // The runs may come from scattered record numbers but follow one another in the output, so
        // each position is the previous one plus its count: from position 10, runs of 3 and 2
        // records start at 10 and 13.
        uint32_t position = group.getFirstPosition();
        for (const auto& [number, count] : runs) {
            // After a failure the remaining runs are skipped, and the status reaches the common
            // check further down.
            if (status == Status::Ok)
                status = appendRecord(level.ranges, number, position, count, offset);
            position += count;
        }
        if (status == Status::Ok)
            status = appendRecord(level.groups, first | DSSpilledImageFormat::MergedBit | flag,
                                  group.getFirstPosition(), group.getRecordCount(), level.ranges.getCount() - 1);
    } else {
        if (group.getFirstRecordNumber() > DSSpilledImageFormat::RecordNumberMask)
            return ReportError(GroupAppendFailed, ReportError(Status::NotSupported));
        status = appendRecord(level.groups, group.getFirstRecordNumber() | flag, group.getFirstPosition(),
                              group.getRecordCount(), offset);
    }
    // The report gets no hierarchy entry, and the level test also keeps it out of the cast to
    // DSGroupSubtotaller.
    if (status == Status::Ok && level.hierarchical && index != 0) {
        const auto& grouped = static_cast<const DSGroupSubtotaller&>(group);
        uint8_t entry[DSSpilledHierarchyEntry::Size];
        DSSpilledHierarchyEntry{static_cast<uint16_t>(grouped.getHierarchyLevel()), grouped.getHierarchyChildCount()}
            .put(entry);
        status = level.hierarchy.append(entry);
    }
    if (status != Status::Ok)
        return ReportError(GroupAppendFailed, status);
    // Names are kept for first-level groups alone. Once one has been lost the rest are not asked
    // for, since finishNames drops the whole list anyway.
    if (index == 1 && !namesLost) {
        CString name;
        if (group.getGroupName(name, true) == Status::Ok) {
            try {
                level.names.emplace_back(reinterpret_cast<const char16_t*>(name.GetString()),
                                         static_cast<size_t>(name.GetLength()));
            } catch (const std::bad_alloc&) {
                return ReportError(GroupAppendFailed, ReportError(Status::MemoryFull));
            }
        } else {
            // Names that cannot be made here are made from the records later.
            (void)ClearCurrentError();
            namesLost = true;
        }
    }
    return Status::Ok;
}

// Depth first, so that each level's groups arrive in output order.
uint32_t spillSubtree(const DSSubtotaller& group, DSSpilledImage& image, bool& namesLost)
{
    // The parent is written before its children. For groups A (A1, A2) and B (B1), level 1
    // receives A, B and level 2 receives A1, A2, B1.
    if (const uint32_t status = spillGroup(group, image, namesLost); status != Status::Ok)
        return status;
    const DSSubgroupNode* node = group.getSubgroupNode();
    // A group without a subgroup node ends the descent here.
    for (uint32_t i = 0; node && i < node->getChildCount(); ++i)
        if (const uint32_t status = spillSubtree(*node->getChild(i), image, namesLost); status != Status::Ok)
            return status;
    return Status::Ok;
}

} // namespace

namespace DSSpilledTreeCopy {

// Must run before any group is added, because spillGroup reads the hierarchical flag set here to
// decide whether a group gets a hierarchy entry. Setting it later would leave the entries out of
// step with the groups.
uint32_t prepareImage(const DSTotallerInfo& info, DSSpilledImage& image)
{
    // The image has one level more than there are groups, for the report: two groups need three
    // levels.
    if (image.getLevelCount() != info.getGroupCount() + 1u)
        return ReportError(Status::NotSupported);
    for (uint16_t l = 0; l < image.getLevelCount(); ++l) {
        const DSSubtotalInfo* levelInfo = info.getSubtotalInfo(l);
        image.level(l).hierarchical = l != 0 && levelInfo && levelInfo->isHierarchical();
    }
    // Level 0 holds a single group, the report, so room for one record is enough.
    if (const uint32_t status = image.level(0).groups.setCapacity(1); status != Status::Ok)
        return ReportError(GroupAppendFailed, status);
    return Status::Ok;
}

// Adds the group alone; its subgroups are left to the caller. The level is checked first because
// spillGroup uses it directly to pick the image level.
uint32_t appendGroup(const DSSubtotaller& group, DSSpilledImage& image, bool& namesLost)
{
    if (group.getLevel() >= image.getLevelCount())
        return ReportError(GroupAppendFailed, ReportError(Status::NotSupported));
    return spillGroup(group, image, namesLost);
}

uint32_t appendSubtree(const DSSubtotaller& group, DSSpilledImage& image, bool& namesLost)
{
    // Tests the top group's level. The levels beneath it must exist in the image as well, which
    // holds when prepareImage accepted the image for the same totaller's info.
    if (group.getLevel() >= image.getLevelCount())
        return ReportError(GroupAppendFailed, ReportError(Status::NotSupported));
    return spillSubtree(group, image, namesLost);
}

// Leaves the first-level list with a name for each group added or with none, never with names for
// just the leading groups. An image with the report level alone has no list to clear.
void finishNames(DSSpilledImage& image, bool namesLost)
{
    // Once a name is missing the level keeps none.
    if (namesLost && image.getLevelCount() > 1)
        image.level(1).names.clear();
}

// A walk of its own, parent before children, because the grids go to a separate part and not into
// the image's levels. A group without cross-tabs stores nothing, but its subgroups are still
// visited.
uint32_t storeCrossTabGrids(const DSSubtotaller& group, DSSpilledGridPart& grids)
{
    if (!group.getCrossTabTotallers().empty())
        if (const uint32_t status = grids.storeGroupGrids(group); status != Status::Ok)
            return status;
    if (const DSSubgroupNode* node = group.getSubgroupNode())
        for (uint32_t i = 0; i < node->getChildCount(); ++i)
            if (const uint32_t status = storeCrossTabGrids(*node->getChild(i), grids); status != Status::Ok)
                return status;
    return Status::Ok;
}

uint32_t copyTree(const DSTotaller& totaller, DSSpilledImage& image)
{
    const DSTotallerInfo* info = totaller.getTotallerInfo();
    if (!info || !totaller.getRoot())
        return ReportError(Status::NotSupported);
    if (const uint32_t status = prepareImage(*info, image); status != Status::Ok)
        return status;
    // One flag serves the whole walk, so a name lost in one branch also stops the collecting in
    // later ones.
    bool namesLost = false;
    // A failure partway leaves the groups added so far in the image; nothing is rolled back.
    if (const uint32_t status = spillSubtree(*totaller.getRoot(), image, namesLost); status != Status::Ok)
        return status;
    finishNames(image, namesLost);
    return Status::Ok;
}

// Collects every stored value before encoding, so a result that cannot be read leaves `out` as it
// was. Base copies and whatever follows them are not collected, though their types are still
// handed to the encoder.
uint32_t encodeSummaries(const DSSummaryUnion& summaries, std::vector<uint8_t>& out)
{
    std::vector<DSSpilledSummaryType> types;
    uint32_t stored = 0;
    std::vector<DSSpilledSummaryValue> values;
    try {
        spillTypesOf(summaries, types, stored);
        for (uint16_t i = 0; i < stored; ++i) {
            const void* pointer = nullptr;
            bool isZero = false;
            bool isBaseCopy = false;
            if (const uint32_t status = summaries.getResultAt(i, pointer, isZero, isBaseCopy); status != Status::Ok)
                return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, status);
            DSSpilledSummaryValue value;
            // Tested before the pointer, so a zero is recorded by its kind alone and no bytes are
            // copied. A result with neither the flag nor a pointer keeps the default kind of a new
            // value.
            if (isZero) {
                value.kind = DSSpilledSummaryValue::Kind::zero;
            } else if (pointer) {
                value.kind = DSSpilledSummaryValue::Kind::full;
                const auto* bytes = static_cast<const uint8_t*>(pointer);
                value.bytes.assign(bytes, bytes + heldBytesOf(types[i], pointer));
            }
            values.push_back(std::move(value));
        }
    } catch (const std::bad_alloc&) {
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::MemoryFull));
    }
    return DSSpilledSummaryValues::encode(types, stored, values, out);
}

namespace {

// Puts decoded values into the union by position. A value that is not full is passed as a null
// pointer, and the last argument tells a zero from one without a value. The first failure stops
// the loop, with the earlier values already set.
uint32_t storeValues(const std::vector<DSSpilledSummaryValue>& values, DSSummaryUnion& summaries)
{
    for (uint16_t i = 0; i < values.size(); ++i) {
        const DSSpilledSummaryValue& value = values[i];
        const bool full = value.kind == DSSpilledSummaryValue::Kind::full;
        if (const uint32_t status =
                summaries.setResultValue(i, full ? value.bytes.data() : nullptr,
                                         static_cast<uint32_t>(value.bytes.size()),
                                         value.kind == DSSpilledSummaryValue::Kind::zero);
            status != Status::Ok)
            return ReportError(DSTotallerStatus::SummaryValuesReadFailed, status);
    }
    return Status::Ok;
}

} // namespace

uint32_t decodeSummaries(const uint8_t* bytes, uint32_t available, DSSummaryUnion& summaries, uint32_t& used,
                         DSSpilledSummaryForm form)
{
    // Cleared before anything can fail, so that running out of memory while listing the types
    // reports no bytes consumed.
    used = 0;
    std::vector<DSSpilledSummaryType> types;
    uint32_t stored = 0;
    std::vector<DSSpilledSummaryValue> values;
    try {
        spillTypesOf(summaries, types, stored);
    } catch (const std::bad_alloc&) {
        return ReportError(DSTotallerStatus::SummaryValuesReadFailed, ReportError(Status::MemoryFull));
    }
    // The caller names the form here, whereas readGroupSummaries takes it from the image. The two
    // fixed-block forms differ just in the unicode argument.
    const uint32_t status =
        form == DSSpilledSummaryForm::Compact
            ? DSSpilledSummaryValues::decode(types, stored, bytes, available, values, used)
            : DSSpilledSummaryValues::decodeFixedBlock(types, stored, bytes, available,
                  form == DSSpilledSummaryForm::FixedBlockUnicode, values, used);
    if (status != Status::Ok)
        return status;
    return storeValues(values, summaries);
}

uint32_t readGroupSummaries(const DSSpilledImage& image, CSFileBase& stream, uint16_t level, uint32_t group,
                            DSSummaryUnion& summaries, bool unicode)
{
    std::vector<uint8_t> bytes;
    if (const uint32_t status = image.readSummaryBytes(stream, level, group, bytes); status != Status::Ok)
        return status;
    // Nothing to read is not a failure; the union keeps the values it came with.
    if (bytes.empty())
        return Status::Ok;
    std::vector<DSSpilledSummaryType> types;
    uint32_t stored = 0;
    std::vector<DSSpilledSummaryValue> values;
    uint32_t used = 0;
    try {
        spillTypesOf(summaries, types, stored);
    } catch (const std::bad_alloc&) {
        return ReportError(DSTotallerStatus::SummaryValuesReadFailed, ReportError(Status::MemoryFull));
    }
    const auto available = static_cast<uint32_t>(bytes.size());
    // The bytes read may run on past this group's values, so a fixed block is cut to its own size:
    // with a block of 40 bytes, 100 available become 40, while 24 stay 24 and the decoder sees the
    // shortage. `unicode` has no effect on the compact form.
    const uint32_t status =
        image.holdsFixedBlocks()
            ? DSSpilledSummaryValues::decodeFixedBlock(
                  types, stored, bytes.data(),
                  std::min(available, DSSpilledSummaryValues::fixedBlockBytes(types, stored)), unicode, values, used)
            : DSSpilledSummaryValues::decode(types, stored, bytes.data(), available, values, used);
    if (status != Status::Ok)
        return status;
    return storeValues(values, summaries);
}

} // namespace DSSpilledTreeCopy
