/*
 * Turns one header or footer area of a report's area pair into an older-version area record, with
 * its kind record, section options, text lines and pictures. CreateOlderAreaRecord hands a Builder
 * the shared context and a fresh record. The Builder collects the area's sections, divides the
 * shown ones into lines and then, if any line division counted pictures, gathers those too.
 * SearchOlderReportGrid stores the first grid it finds in the context, and line building reads it
 * there, so the search has to run first for a grid report's detail area to be treated differently.
 * Failures come back as status codes, and running out of memory is turned into one as well.
 */
#include "export/records/ExportOlderAreaRecords.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportLineRecords.h"
#include "export/records/ExportRecordContext.h"
#include "export/records/ExportReportRecords.h"
#include "export/records/ExportSectionRecords.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr int32_t GridDefinitionKind = 2;

bool isGrid(const RDReportObject* object)
{
    return object && object->getObjectTypeCode() == RDCrossTabObject::TypeCode;
}

// A section without an area pair counts as not detail, so it takes the ordinary path in
// buildLines.
bool isDetailSection(const RDSection& section)
{
    const RDAreaPair* pair = section.getAreaPair();
    return pair && pair->getKind() == RDAreaPairCode::DetailKind;
}

// The area of the pair whose sections an older-version record describes:
// the header area for headers and details, else the footer area.
const RDArea* olderAreaOf(const RDAreaPair& pair, bool header)
{
    return pair.getArea(header || pair.getKind() == RDAreaPairCode::DetailKind);
}

// Works for a single CreateOlderAreaRecord call: it holds references to that call's arguments and
// record, so it must not outlive them. build() is the entry point and fills the vectors that the
// other steps read.
struct Builder {
    const RDReportDefinition& definition;
    const ExportDrillDownShows& drillDownShows;
    const RDAreaPair& pair;
    ExportRecordContext& context;
    ExportRecord& record;
    // The area's non-null sections in order, hidden ones included; build() fills it before
    // buildLines runs.
    std::vector<const RDSection*> sections;
    // The visible part of `sections`, filled by buildLines and walked again by buildPictures. Both
    // add up section heights over this same list, which keeps picture offsets in step with line
    // offsets.
    std::vector<const RDSection*> shown;
    std::vector<std::unique_ptr<ExportRecord>> lines;
    std::vector<std::unique_ptr<ExportRecord>> pictures;

    // Runs more than once per build: first for the empty placeholder, later for the real options.
    uint32_t setOptions(std::unique_ptr<ExportRecord> options)
    {
        return record.setRecord(XR_ExportOlderAreaRecord_options, std::move(options));
    }

    // The counts, the lines of the shown sections and their union options;
    // a grid report's detail area gets no lines and the options of its
    // section alone.
    uint32_t buildLines(bool& pictureReady)
    {
        // A first pass only counts, so that the vectors can be reserved and the caller learns
        // whether there are pictures to build.
        size_t lineCount = 0, pictureCount = 0;
        for (const RDSection* section : sections) {
            // Visibility is not asked here: a detail section of a grid report gets its options
            // even when hidden, and adds nothing to either count.
            if (context.firstGrid && isDetailSection(*section)) {
                std::unique_ptr<ExportRecord> options;
                if (const uint32_t status = CreateUnionSectionOptionsRecord(options, section, {section}, false))
                    return status;
                if (setOptions(std::move(options)) != Status::Ok)
                    return XR_NO_MEMORY;
                continue;
            }
            if (!IsOlderSectionShown(*section, drillDownShows))
                continue;
            const SectionLines divided = DivideSectionIntoLines(section->getHeight(), SectionLineObjectsOf(*section));
            pictureCount += static_cast<size_t>(divided.pictureCount);
            lineCount += static_cast<size_t>(divided.lineCount);
        }
        lines.reserve(lineCount);
        pictures.reserve(pictureCount);
        // The sections all come from one area, so testing the last one settles it for the area.
        // The empty check must come first, since back() on an empty vector is undefined. Leaving
        // here keeps `shown` empty and the height unset.
        if (context.firstGrid && !sections.empty() && isDetailSection(*sections.back())) {
            pictureReady = pictureCount > 0;
            return Status::Ok;
        }
        int32_t offset = 0;
        for (const RDSection* section : sections) {
            if (!IsOlderSectionShown(*section, drillDownShows))
                continue;
            shown.push_back(section);
            const std::vector<SectionLineObject> objects = SectionLineObjectsOf(*section);
            const SectionLines divided = DivideSectionIntoLines(section->getHeight(), objects);
            // One state serves all lines of a section and starts at the section's offset; the next
            // section gets a new one.
            SectionLineState state = MakeSectionLineState(objects, offset);
            for (int32_t k = 0; k < divided.lineCount; ++k) {
                std::unique_ptr<ExportRecord> line;
                // Bottoms are measured from the top of the area, not of the section. With an
                // offset of 300 and two lines of height 200, they are 500 and 700.
                const int32_t bottom = offset + (k + 1) * divided.lineHeight;
                if (const uint32_t status
                    = CreateLineOfObjectsRecord(line, section, divided.lineHeight, bottom, state, offset, context))
                    return status;
                lines.push_back(std::move(line));
            }
            // Advances by the section's own height rather than by lineCount times lineHeight, so
            // the next section starts where this one really ends.
            offset += section->getHeight();
        }
        // The field is 2 bytes wide, so only the low 16 bits of the summed heights are kept: a
        // total of 70000 is stored as 4464.
        record.set(XR_ExportOlderAreaRecord_height, 2, Low16(offset));
        std::unique_ptr<ExportRecord> options;
        if (const uint32_t status = CreateUnionSectionOptionsRecord(options, nullptr, shown, false))
            return status;
        if (setOptions(std::move(options)) != Status::Ok)
            return XR_NO_MEMORY;
        pictureReady = pictureCount > 0;
        return Status::Ok;
    }

    // The pictures of the shown sections, by left position when the
    // context asks.
    uint32_t buildPictures()
    {
        int32_t offset = 0;
        for (const RDSection* section : shown) {
            const std::vector<SectionLineObject> objects = SectionLineObjectsOf(*section);
            size_t next = 0;
            for (int32_t i = 0; i < section->getObjectCount(); ++i) {
                const RDReportObject* object = section->getObject(i);
                if (!object)
                    continue;
                // `next` moves only for non-null objects, because `objects` is taken to hold one
                // entry for each of those, in the same order. With objects A, null, B, A reads
                // entry 0 and B entry 1. Advancing on null would pair B with the wrong entry.
                if (objects[next++].kind != SectionLineObject::Kind::Picture)
                    continue;
                std::unique_ptr<ExportRecord> picture;
                if (const uint32_t status = CreatePictureRecord(picture, object, offset))
                    return status;
                pictures.push_back(std::move(picture));
            }
            offset += section->getHeight();
        }
        // Left is read back as a signed 16-bit value, so a stored 0xFFF6 counts as -10 and sorts
        // before 5. Unsigned, it would land at the end. std::sort is not stable, so pictures with
        // equal left positions may change their relative order.
        if (context.sortFlag) {
            std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
                return static_cast<int16_t>(a->get(XR_Picture_left, 2)) < static_cast<int16_t>(b->get(XR_Picture_left, 2));
            });
        }
        return Status::Ok;
    }

    // The order matters: the kind decides which kind record is made and whether objects are built
    // at all, and the sections must be collected before buildLines. An area that is absent or has
    // no sections is a bad argument.
    uint32_t build(bool header)
    {
        const RDArea* area = olderAreaOf(pair, header);
        if (!area || area->getSectionCount() == 0)
            return XR_BAD_ARGUMENT;
        const OlderAreaKind kind = OlderAreaKindOf(pair.getKind(), header, context);
        record.set(XR_ExportOlderAreaRecord_kind, 2, kind.code);
        std::unique_ptr<ExportRecord> kindRecord;
        uint32_t status = Status::Ok;
        // Codes 2 and 4 take a group record and 3 a detail record; for other codes kindRecord
        // stays null and is passed on as such.
        if (kind.code == 2 || kind.code == 4)
            status = CreateGroupRecord(kindRecord, &pair, context);
        else if (kind.code == 3)
            status = CreateDetailRecord(kindRecord, &definition, 1, context);
        if (status != Status::Ok)
            return status;
        if (record.setRecord(XR_ExportOlderAreaRecord_kindRecord, std::move(kindRecord)) != Status::Ok)
            return XR_NO_MEMORY;
        for (int32_t i = 0; i < area->getSectionCount(); ++i) {
            if (const RDSection* section = area->getSection(i))
                sections.push_back(section);
        }
        // Set before the objectsBuilt test, so that a record whose objects are not built still
        // carries an options record.
        std::unique_ptr<ExportRecord> empty;
        if (CreateUnionSectionOptionsRecord(empty, nullptr, {}, true) != Status::Ok
            || setOptions(std::move(empty)) != Status::Ok)
            return XR_NO_MEMORY;
        if (!kind.objectsBuilt)
            return Status::Ok;
        bool pictureReady = false;
        if ((status = buildLines(pictureReady)))
            return status;
        if (pictureReady && (status = buildPictures()))
            return status;
        // The counts must be written before the vectors are moved into the record below, as the
        // moves give their contents away.
        record.set(XR_ExportOlderAreaRecord_lineCount, 2, static_cast<uint32_t>(lines.size()));
        record.set(XR_ExportOlderAreaRecord_pictureCount, 2, static_cast<uint32_t>(pictures.size()));
        if (record.setRecordArray(XR_ExportOlderAreaRecord_lines, std::move(lines)) != Status::Ok
            || record.setRecordArray(XR_ExportOlderAreaRecord_pictures, std::move(pictures)) != Status::Ok)
            return XR_NO_MEMORY;
        return Status::Ok;
    }
};

} // namespace

// Leaves context.firstGrid as it was when no grid is found or the definition is null.
void SearchOlderReportGrid(const RDReportDefinition* definition, ExportRecordContext& context)
{
    if (!definition)
        return;
    struct Pass {
        uint32_t kind;
        bool header;
    };
    // The order decides which grid wins: group, report and page footers, then page, report and
    // group headers. A grid in a report footer is therefore taken before one in a report header,
    // wherever their sections stand in the list. Detail areas are not searched.
    constexpr Pass passes[] = {{RDAreaPairCode::GroupKind, false}, {RDAreaPairCode::ReportKind, false},
        {RDAreaPairCode::PageKind, false}, {RDAreaPairCode::PageKind, true}, {RDAreaPairCode::ReportKind, true},
        {RDAreaPairCode::GroupKind, true}};
    const RDSectionList& list = definition->getSections();
    for (const Pass& pass : passes) {
        for (int32_t i = 0; i < list.getSize(); ++i) {
            const RDSection* section = list.section(i);
            const RDArea* area = section ? section->getArea() : nullptr;
            const RDAreaPair* pair = section ? section->getAreaPair() : nullptr;
            if (!pair || !area || pair->getKind() != pass.kind || area->isHeader() != pass.header)
                continue;
            for (int32_t j = 0; j < section->getObjectCount(); ++j) {
                if (RDReportObject* object = section->getObject(j); isGrid(object)) {
                    context.firstGrid = object;
                    return;
                }
            }
        }
    }
}

uint32_t CreateDetailRecord(
    std::unique_ptr<ExportRecord>& out, const RDReportDefinition* definition, uint16_t value, ExportRecordContext&)
{
    out.reset();
    if (!definition)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_DETAIL_SIZE);
        record->set(XR_ExportDetailRecord_value, 2, value);
        const RDReportDocument* document = definition->getDocument();
        // 1 only when the definition has a document whose report kind is 2; without a document it
        // is 0.
        record->set(XR_ExportDetailRecord_definitionKind2, 4,
            document && document->getReportKind() == GridDefinitionKind ? 1 : 0);
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Section and area must both be visible. After that, showArea is enough by itself; otherwise the
// drill-down callback decides for the area's pair, and a missing callback or pair means hidden.
bool IsOlderSectionShown(const RDSection& section, const ExportDrillDownShows& drillDownShows)
{
    const RDArea* area = section.getArea();
    if (!section.getSectionOptions().visible || !area || !area->getAreaOptions().visible)
        return false;
    if (area->getAreaOptions().showArea)
        return true;
    const RDAreaPair* pair = area->getOwner();
    return drillDownShows && pair && drillDownShows(*pair);
}

// `out` is emptied first and receives the record only after the whole build succeeds, so on any
// failure the caller holds null and the partial record is freed.
uint32_t CreateOlderAreaRecord(std::unique_ptr<ExportRecord>& out, const RDReportDefinition* definition,
    const ExportDrillDownShows& drillDownShows, const RDAreaPair* pair, bool header, ExportRecordContext& context)
{
    out.reset();
    if (!definition || !pair)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_OLDER_AREA_SIZE);
        Builder builder{*definition, drillDownShows, *pair, context, *record, {}, {}, {}, {}};
        if (const uint32_t status = builder.build(header))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Makes an area record without any report area behind it: just the kind, 6 for a nonzero `which`
// and 1 for zero, and the empty options.
uint32_t CreateExtraSubreportEntry(std::unique_ptr<ExportRecord>& out, uint16_t which)
{
    out.reset();
    try {
        auto record = std::make_unique<ExportRecord>(XR_OLDER_AREA_SIZE);
        record->set(XR_ExportOlderAreaRecord_kind, 2, which ? 6 : 1);
        std::unique_ptr<ExportRecord> empty;
        if (CreateUnionSectionOptionsRecord(empty, nullptr, {}, true) != Status::Ok
            || record->setRecord(XR_ExportOlderAreaRecord_options, std::move(empty)) != Status::Ok)
            return XR_NO_MEMORY;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}
