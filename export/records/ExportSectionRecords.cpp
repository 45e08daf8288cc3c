/*
 * Turns section and area options into option records and works out, for the older record layout,
 * area kinds and the lines that a section's objects fall on. CreateSectionOptionsRecord copies
 * values and formulas and then lets the drill-down adjustment override them, while
 * FillSectionOptionsRecord refreshes only the values of an existing record before adjusting again.
 * OlderAreaKindOf keeps its progress in the shared context, so its results depend on the order of
 * calls. The line functions work on plain SectionLineObject values taken from the section, which
 * keeps them independent of the report model.
 */
#include "export/records/ExportSectionRecords.h"

#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportRecordContext.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/RDTextObject.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <new>

namespace {

constexpr int32_t DefaultLineHeight = 240;
// Serves both as the starting value when looking for the smallest height and as the limit from
// which a line's top is no longer used.
constexpr int32_t NoHeight = 99999;

// Ties one option's place in the record to the place of its formula text and to the id by which
// the model finds that formula.
struct SectionFlag {
    uint32_t offset;
    uint32_t formulaOffset;
    int32_t formulaId;
};
// The record's flags in order, with their formula fields and ids.
constexpr SectionFlag SectionFlags[] = {
    {XR_ExportSectionOptionsRecord_visible, XR_ExportSectionOptionsRecord_visibleFormula,
        RDSectionOptions::PrintedFormula},
    {XR_ExportSectionOptionsRecord_newPageBefore, XR_ExportSectionOptionsRecord_newPageBeforeFormula,
        RDSectionOptions::NewPageBeforeFormula},
    {XR_ExportSectionOptionsRecord_newPageAfter, XR_ExportSectionOptionsRecord_newPageAfterFormula,
        RDSectionOptions::NewPageAfterFormula},
    {XR_ExportSectionOptionsRecord_keepTogether, XR_ExportSectionOptionsRecord_keepTogetherFormula,
        RDSectionOptions::KeepTogetherFormula},
    {XR_ExportSectionOptionsRecord_suppressIfBlank, XR_ExportSectionOptionsRecord_suppressIfBlankFormula,
        RDSectionOptions::SuppressBlankFormula},
    {XR_ExportSectionOptionsRecord_resetPageNumberAfter, XR_ExportSectionOptionsRecord_resetPageNumberAfterFormula,
        RDSectionOptions::ResetPageNumberFormula},
    {XR_ExportSectionOptionsRecord_printAtBottomOfPage, XR_ExportSectionOptionsRecord_printAtBottomOfPageFormula,
        RDSectionOptions::PrintAtBottomFormula},
    {XR_ExportSectionOptionsRecord_showArea, XR_ExportSectionOptionsRecord_showAreaFormula,
        RDSectionOptions::DrillDownVisibleFormula},
    {XR_ExportSectionOptionsRecord_underlaySection, XR_ExportSectionOptionsRecord_underlaySectionFormula,
        RDSectionOptions::UnderlayFormula},
    {XR_ExportSectionOptionsRecord_backColour, XR_ExportSectionOptionsRecord_backColourFormula,
        RDSectionOptions::BackColourFormula},
};

// The array follows the first nine entries of SectionFlags by index, so reordering either one
// alone would store values under the wrong option. The tenth entry, the background colour, is a
// full 32-bit value and is written separately. Formula fields are not touched here.
void fillValues(ExportRecord& record, const RDSectionOptionsInstance& options)
{
    const int16_t flags[] = {options.visible, options.newPageBefore, options.newPageAfter, options.keepTogether,
        options.suppressBlankSection, options.resetPageNumberAfter, options.printAtBottomOfPage, options.showArea,
        options.underlaySection};
    for (size_t i = 0; i < std::size(flags); ++i)
        record.setSigned16(SectionFlags[i].offset, flags[i]);
    record.set(XR_ExportSectionOptionsRecord_backColour, 4, options.backColour);
}

// Sets a flag to `value` and drops its formula.
void force(ExportRecord& record, uint32_t offset, uint32_t formulaOffset, uint32_t value)
{
    record.set(offset, 4, value);
    // If the formula stayed, the library would be given it alongside the forced value, and the two
    // could disagree.
    record.clearReference(formulaOffset);
}

bool isPicture(const RDReportObject& object)
{
    return dynamic_cast<const RDBlobFieldObject*>(&object) || dynamic_cast<const RDOleObject*>(&object);
}

// Both comparisons are strict, so objects that merely touch do not overlap: one from 0 to 240 and
// one starting at 240 are apart, while one starting at 239 overlaps the first.
bool overlaps(const SectionLineObject& a, const SectionLineObject& b)
{
    return b.top < a.top + a.height && a.top < b.top + b.height;
}

} // namespace

uint32_t CreateSectionOptionsRecord(std::unique_ptr<ExportRecord>& out, const RDSectionOptionsInstance* options,
    const ExportSectionPlace& place, const ExportRecordContext& context)
{
    out.reset();
    if (!options)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_SECTION_OPTIONS_SIZE);
        fillValues(*record, *options);
        // Only the design-time options carry formulas. Options that are a plain instance have
        // computed values alone, and the formula fields then stay unset.
        if (const auto* design = dynamic_cast<const RDSectionOptions*>(options)) {
            for (const SectionFlag& flag : SectionFlags) {
                const RDFieldDefinitionInterface* formula = design->getConditionFormula(flag.formulaId);
                if (formula && record->setText(flag.formulaOffset, formula->getFormulaText()) != Status::Ok)
                    return XR_NO_MEMORY;
            }
        }
        // This must come after the formulas are copied, because the adjustment also clears the
        // formula of each flag it forces. In the other order the formula would be put back.
        if (context.groupDepthLimit != 0)
            AdjustSectionOptionsForDrillDown(*record, place, context.groupDepthLimit);
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Writes the values over a record that already exists and leaves its formulas alone. The new
// values undo any forced flag, which is why the adjustment has to be repeated after them.
void FillSectionOptionsRecord(ExportRecord& record, const RDSectionOptionsInstance& computed,
    const ExportSectionPlace& place, uint16_t groupDepthLimit)
{
    fillValues(record, computed);
    if (groupDepthLimit > 0)
        AdjustSectionOptionsForDrillDown(record, place, groupDepthLimit);
}

// Forces flags so that a drilled-down export shows only the part from the limit downwards.
// Formulas are dropped only for the flags forced here, and a limit of 0 or less changes nothing.
void AdjustSectionOptionsForDrillDown(ExportRecord& record, const ExportSectionPlace& place, int32_t depthLimit)
{
    if (depthLimit <= 0)
        return;
    switch (place.areaPairKind) {
    case RDSectionOptionsInstance::ReportKind:
    case RDSectionOptionsInstance::PageKind:
        force(record, XR_ExportSectionOptionsRecord_visible, XR_ExportSectionOptionsRecord_visibleFormula, 0);
        break;
    case RDSectionOptionsInstance::GroupKind:
        // With a limit of 3, group 1 is hidden because 2 > 1. Groups 2 and 3 get show-area forced
        // on in their area records, and group 4 keeps its own options. A limit of 1 hides no
        // group.
        if (depthLimit - 1 > place.groupNumber)
            force(record, XR_ExportSectionOptionsRecord_visible, XR_ExportSectionOptionsRecord_visibleFormula, 0);
        else if (place.areaRecord && depthLimit >= place.groupNumber)
            force(record, XR_ExportSectionOptionsRecord_showArea, XR_ExportSectionOptionsRecord_showAreaFormula, 1);
        break;
    case RDSectionOptionsInstance::DetailKind:
        // With 2 groups the detail level is 3, so a limit of 3 forces the detail area to show
        // while a limit of 2 leaves it alone.
        if (place.areaRecord && depthLimit >= place.detailLevel)
            force(record, XR_ExportSectionOptionsRecord_showArea, XR_ExportSectionOptionsRecord_showAreaFormula, 1);
        break;
    default:
        break;
    }
}

// Makes one options record for a single section or, when `section` is null, for a run of sections
// treated as one. The entries of `sections` are used without a null check. No drill-down
// adjustment is made here.
uint32_t CreateUnionSectionOptionsRecord(std::unique_ptr<ExportRecord>& out, const RDSection* section,
    const std::vector<const RDSection*>& sections, bool empty)
{
    out.reset();
    try {
        auto record = std::make_unique<ExportRecord>(XR_SECTION_OPTIONS_SIZE);
        // An empty list gives the record as newly made even when `section` is set, and the call
        // still succeeds.
        if (empty || sections.empty()) {
            out = std::move(record);
            return Status::Ok;
        }
        const RDSection* own = section;
        if (own) {
            // A single section is written as visible whatever its own option says.
            record->set(XR_ExportSectionOptionsRecord_visible, 4, 1);
        } else {
            // The first non-zero value is taken over unchanged. If every section is hidden the
            // field keeps its initial value.
            for (const RDSection* each : sections) {
                if (const int16_t visible = each->getSectionOptions().visible) {
                    record->setSigned16(XR_ExportSectionOptionsRecord_visible, visible);
                    break;
                }
            }
            // The last section speaks for the run in everything not taken from the first section
            // or the area. `sections` cannot be empty at this point.
            own = sections.back();
        }
        const RDSectionOptions& options = own->getSectionOptions();
        const RDArea* area = own->getArea();
        const RDSectionOptions* areaOptions = area ? &area->getAreaOptions() : nullptr;
        // An option counts as on if the section or its area has it on. The result is reduced to 1
        // or 0, so a stored -1 becomes 1.
        const auto either = [&](int16_t RDSectionOptionsInstance::*flag, const RDSectionOptions& first) {
            return first.*flag || (areaOptions && areaOptions->*flag) ? 1u : 0u;
        };
        // A break before the run belongs to its first section and a break after it to its last.
        // For sections A, B and C, newPageBefore looks at A and newPageAfter at C, each combined
        // with the area of C.
        const RDSectionOptions& pageBreakSource = section ? options : sections.front()->getSectionOptions();
        record->set(XR_ExportSectionOptionsRecord_newPageBefore, 4,
            either(&RDSectionOptionsInstance::newPageBefore, pageBreakSource));
        record->set(
            XR_ExportSectionOptionsRecord_newPageAfter, 4, either(&RDSectionOptionsInstance::newPageAfter, options));
        record->set(
            XR_ExportSectionOptionsRecord_keepTogether, 4, either(&RDSectionOptionsInstance::keepTogether, options));
        record->set(XR_ExportSectionOptionsRecord_suppressIfBlank, 4,
            either(&RDSectionOptionsInstance::suppressBlankSection, options));
        record->set(XR_ExportSectionOptionsRecord_resetPageNumberAfter, 4,
            either(&RDSectionOptionsInstance::resetPageNumberAfter, options));
        record->set(XR_ExportSectionOptionsRecord_printAtBottomOfPage, 4,
            either(&RDSectionOptionsInstance::printAtBottomOfPage, options));
        // Show-area is read from the area alone and is 0 without one, whereas underlay and
        // background colour come from the section alone.
        record->setSigned16(XR_ExportSectionOptionsRecord_showArea, areaOptions ? areaOptions->showArea : 0);
        record->setSigned16(XR_ExportSectionOptionsRecord_underlaySection, options.underlaySection);
        record->set(XR_ExportSectionOptionsRecord_backColour, 4, options.backColour);
        // The formulas come from the same section as most of the values. In a run, those of the
        // earlier sections are not carried over.
        for (const SectionFlag& flag : SectionFlags) {
            const RDFieldDefinitionInterface* formula = options.getConditionFormula(flag.formulaId);
            if (formula && record->setText(flag.formulaOffset, formula->getFormulaText()) != Status::Ok)
                return XR_NO_MEMORY;
        }
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Call this once for each area and in report order: it advances the footer flag and the group
// counters in the context, so an additional call would change the answers for the areas that
// follow.
OlderAreaKind OlderAreaKindOf(uint32_t areaPairKind, bool header, ExportRecordContext& context)
{
    const uint16_t limit = context.groupDepthLimit;
    OlderAreaKind kind;
    switch (areaPairKind) {
    case RDSectionOptionsInstance::ReportKind:
        if (header) {
            kind.code = 0;
        } else {
            // The first report footer gets 5 and sets the flag, and every later one gets 7 until
            // the flag is cleared.
            kind.code = context.reportFooterFlag ? 7 : 5;
            context.reportFooterFlag = 1;
        }
        kind.objectsBuilt = limit == 0;
        break;
    case RDSectionOptionsInstance::PageKind:
        kind.code = header ? 1 : 6;
        kind.objectsBuilt = limit == 0;
        break;
    case RDSectionOptionsInstance::GroupKind: {
        // Headers and footers are counted separately, so that each footer is judged by its own
        // place among the footers.
        uint16_t& built = header ? context.groupHeaderAreasBuilt : context.groupFooterAreasBuilt;
        kind.code = header ? 2 : 4;
        // The counter holds the areas already passed, including those whose objects were not
        // built. With a limit of 3 the first two fail (1 and 2 are below 3) and the third passes.
        // The comparison must precede the increment, or building would start one group early.
        kind.objectsBuilt = limit <= 1 || built + 1 >= limit;
        if (limit >= 2)
            ++built;
        break;
    }
    case RDSectionOptionsInstance::DetailKind:
        kind.code = 3;
        kind.objectsBuilt = true;
        break;
    default:
        break;
    }
    return kind;
}

// Null objects are skipped, so an index into the result is not necessarily the object's index in
// the section.
std::vector<SectionLineObject> SectionLineObjectsOf(const RDSection& section)
{
    std::vector<SectionLineObject> objects;
    for (int32_t i = 0; i < section.getObjectCount(); ++i) {
        const RDReportObject* object = section.getObject(i);
        if (!object)
            continue;
        SectionLineObject line;
        const auto* field = dynamic_cast<const RDFieldObject*>(object);
        // A field whose value type is 14 is treated as a picture even when its object is not of a
        // picture class. That is why this is tested before the field and text case, which would
        // also match it.
        const bool blob = field && field->getField() && field->getField()->getValueType() == 14;
        if (isPicture(*object) || blob)
            line.kind = SectionLineObject::Kind::Picture;
        else if (field || dynamic_cast<const RDTextObject*>(object))
            line.kind = SectionLineObject::Kind::FieldOrText;
        const POINT topLeft = object->getTopLeft();
        line.left = topLeft.x;
        line.top = topLeft.y;
        line.height = object->getHeight();
        objects.push_back(line);
    }
    return objects;
}

// Estimates a line height and the number of such lines in the section. The positions of the
// objects play no part, only their kinds and heights.
SectionLines DivideSectionIntoLines(int32_t sectionHeight, const std::vector<SectionLineObject>& objects)
{
    SectionLines lines;
    if (objects.empty()) {
        lines.lineHeight = DefaultLineHeight;
        // An empty section has at least one line: a height of 1000 gives 4 lines and a height of
        // 100 gives 1.
        lines.lineCount = std::max(1, sectionHeight / DefaultLineHeight);
        return lines;
    }
    bool allPictures = true;
    int32_t smallest = NoHeight;
    for (const SectionLineObject& object : objects) {
        if (object.kind == SectionLineObject::Kind::Picture)
            ++lines.pictureCount;
        else
            allPictures = false;
        // Heights of 0 or less are passed over, which also keeps the division below from having a
        // zero divisor.
        if (object.kind == SectionLineObject::Kind::FieldOrText && object.height > 0 && object.height < smallest)
            smallest = object.height;
    }
    lines.lineHeight = allPictures ? DefaultLineHeight : smallest;
    // Pictures add one line in total, however many there are. A section of 1000 with texts of 200
    // and 300 and two pictures has a line height of 200 and 5 + 1 = 6 lines. With pictures only it
    // is 1000 / 240 = 4, plus 1.
    lines.lineCount = sectionHeight / lines.lineHeight + (lines.pictureCount > 0 ? 1 : 0);
    return lines;
}

namespace {

// Working arrays that cannot be had leave every position at -1.
void assignPositions(const std::vector<SectionLineObject>& objects, int32_t offset, std::vector<int32_t>& positions)
{
    // A copy, so that adding the offset does not move the caller's objects.
    std::vector<SectionLineObject> placed(objects);
    std::vector<size_t> leaders;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].kind != SectionLineObject::Kind::FieldOrText)
            continue;
        placed[i].top += offset;
        // An object starts a line of its own only if it overlaps no line leader found so far, so
        // the order of the objects matters. With A at 0 to 240, B at 200 to 440 and C at 400 to
        // 600, A and C lead. Listed as B, A, C, only B would.
        if (std::none_of(leaders.begin(), leaders.end(), [&](size_t l) { return overlaps(placed[l], placed[i]); }))
            leaders.push_back(i);
    }
    // Objects that overlap only leaders dropped here keep the position -1.
    leaders.erase(std::remove_if(leaders.begin(), leaders.end(), [&](size_t l) { return placed[l].top >= NoHeight; }),
        leaders.end());
    // Sorting by top makes the search below pick the uppermost matching line. In the example above
    // B overlaps both leaders and takes A's position 0, not C's 400.
    std::stable_sort(
        leaders.begin(), leaders.end(), [&](size_t a, size_t b) { return placed[a].top < placed[b].top; });
    for (size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].kind != SectionLineObject::Kind::FieldOrText)
            continue;
        for (size_t leader : leaders) {
            if (overlaps(placed[leader], placed[i])) {
                positions[i] = placed[leader].top;
                break;
            }
        }
    }
}

} // namespace

// Returns one entry per object at the same index: the top of its line with `offset` included, or
// -1 for pictures, other objects and those without a line. A line at 0 with an offset of 1000 is
// reported as 1000.
std::vector<int32_t> AssignLinePositions(const std::vector<SectionLineObject>& objects, int32_t offset)
{
    // Allocated outside the try block, so a failure here reaches the caller as an exception.
    std::vector<int32_t> positions(objects.size(), -1);
    try {
        assignPositions(objects, offset, positions);
    } catch (const std::bad_alloc&) {
        std::fill(positions.begin(), positions.end(), -1);
    }
    return positions;
}
