/*
 * Implements the cross-tab as a grid object whose groups and cells live in its definition and
 * whose options live in the style reached through that definition. Row 0 and column 0 are the
 * grand totals: row 0 holds what the style calls column grand totals, and column 0 the row ones.
 * Report records, the clipboard archive and serialize each need a definition before the parts are
 * read, and each finishes with layout. Layout, resizing, hit testing and drawing run the base
 * grid's version and add the summary labels or grand-total lines to it.
 */
#include "analysis/crosstabobject/RDCrossTabObject.h"

#include "analysis/crosstabobject/CrossTabTotalsDescription.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstab/CrossTabFieldReferences.h"
#include "analysis/crosstab/RDCrossTabCell.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <type_traits>

IMPLEMENT_SERIAL(RDCrossTabObject, RDGridObject, 0)

namespace {

// Grid lines that continue the grand-total row (1, 13, 18, 19) or column
// (6, 12, 16, 17).
bool continuesColumnGrandTotal(int32_t line)
{
    return line == 1 || line == 13 || line == 18 || line == 19;
}

bool continuesRowGrandTotal(int32_t line)
{
    return line == 6 || line == 12 || line == 16 || line == 17;
}

} // namespace

// The new object has no definition yet, so getCrossTabDefinition and getCrossTabStyle answer null
// until createDefinition, setDefinition or one of the readers supplies one.
RDCrossTabObject::RDCrossTabObject(RDSection* section) : RDGridObject(section)
{
    joinReport(false);
    if (RDReportObjectFormatInterface* format = getDesignObjectFormat())
        format->setCrossTabOptionWord(1);
}

RDCrossTabObject::~RDCrossTabObject()
{
    // Dependents are told while the object is still in the report's list; it leaves the list
    // afterwards.
    notifyDependents(2, nullptr);
    // The report it joined, even when it has left its section since.
    leaveReportList();
}

void RDCrossTabObject::joinReport(bool keepNumber)
{
    // A cross-tab read back keeps its number while no other holds it.
    static_cast<void>(registerWithReport(RDReportObject::getReportDefinition(), keepNumber));
}

RDCrossTabDefinition* RDCrossTabObject::getCrossTabDefinition() const
{
    // Null both when there is no definition and when the grid's definition is of another class,
    // which is why the callers test the result.
    return dynamic_cast<RDCrossTabDefinition*>(getDefinition());
}

RDCrossTabStyle* RDCrossTabObject::getCrossTabStyle() const
{
    // The style is reached through the definition, so an object without a definition has no style
    // either.
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    return definition ? definition->getCrossTabStyle() : nullptr;
}

uint32_t RDCrossTabObject::createDefinition()
{
    auto* style = new (std::nothrow) RDCrossTabStyle;
    if (!style)
        return ReportError(Status::MemoryFull);
    auto* definition = new (std::nothrow) RDCrossTabDefinition(style);
    if (!definition) {
        // No definition has taken the style at this point, so it would be lost without this
        // delete.
        delete style;
        return ReportError(Status::MemoryFull);
    }
    setDefinition(definition);
    return 0;
}

RDCrossTabObject* RDCrossTabObject::createCrossTab(RDSection* section)
{
    return createCrossTabWithFormats(section, nullptr, nullptr, nullptr, nullptr);
}

// Makes a complete cross-tab or none: the object, its definition, the copied formats, and then the
// grand-total row and column. The unique_ptr deletes the unfinished object on each failing return,
// and the destructor takes it off the report's list again.
RDCrossTabObject* RDCrossTabObject::createCrossTabWithFormats(RDSection* section, RDCrossTabStyle* style,
    const TextAndFieldLabelInGridFmtArray* rowLabelFormats, const TextAndFieldLabelInGridFmtArray* columnLabelFormats,
    const ObjectInGridFmtOptionsArray* cellFormats)
{
    // Without a section there is no report to count in, so the limit is not applied.
    RDReportDefinition* report = section ? section->getReportDefinition() : nullptr;
    // The rule is "made while fewer than 255 exist", so a report holds at
    // most 255, as with OLAP grids.
    if (report && report->getCrossTabObjectCount() >= MostCrossTabsInReport)
        return nullptr;
    std::unique_ptr<RDCrossTabObject> object(new (std::nothrow) RDCrossTabObject(section));
    if (!object)
        return nullptr;
    if (style) {
        auto* definition = new (std::nothrow) RDCrossTabDefinition(style);
        if (!definition)
            return nullptr;
        object->setDefinition(definition);
    } else if (object->createDefinition()) {
        return nullptr;
    }
    RDCrossTabStyle* own = object->getCrossTabStyle();
    // A null or empty source leaves the style's own formats standing; otherwise they are replaced
    // by deep copies, so the new cross-tab shares no format with the source. Null entries are
    // copied as null to keep the later ones at their index. The decay_t strips the reference from
    // the dereferenced entry to give make_unique a plain type.
    auto copyFormats = [](auto& to, const auto* from) {
        if (!from || from->empty())
            return;
        to.clear();
        for (const auto& entry : *from)
            to.push_back(entry ? std::make_unique<std::decay_t<decltype(*entry)>>(*entry) : nullptr);
    };
    copyFormats(own->rowLabelFormats, rowLabelFormats);
    copyFormats(own->columnLabelFormats, columnLabelFormats);
    copyFormats(own->cellFormats, cellFormats);
    RDCrossTabDefinition* definition = object->getCrossTabDefinition();
    // A null field adds the grand-total group. It has to be the first group on each side, because
    // the rest of the class takes row 0 and column 0 for the totals.
    if (definition->addRowGrouping(nullptr) || definition->addColumnGrouping(nullptr))
        return nullptr;
    return object.release();
}

bool RDCrossTabObject::hasTotalLine(const RDGridGroup& group, int32_t index) const
{
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    if (!definition)
        return true;
    const int32_t count = group.isRow() ? definition->countRows() : definition->countColumns();
    const int32_t groupings = group.isRow() ? definition->countRowGroupings() : definition->countColumnGroupings();
    // The last group has no total line once there is a grouping: with three rows, indexes 0 and 1
    // answer true and 2 answers false. With no grouping the last row is the grand total itself, at
    // index 0, and it keeps its line.
    return !(groupings >= 1 && index == count - 1);
}

uint32_t RDCrossTabObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context)
{
    out = context.makeFormattedGridObject(*this);
    return 0;
}

uint32_t RDCrossTabObject::validateGridDefinition()
{
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    // Gives back the plain status without ReportError, unlike most failures here, so asking
    // whether the grid is valid reports nothing by itself.
    return definition && definition->isValid() ? 0 : Status::NotSupported;
}

CString RDCrossTabObject::getDescriptiveText() const
{
    CString text;
    // The base text wins when there is one; an empty text falls back to the string resource, so
    // that a cross-tab does not go unnamed.
    if (getPlainText(text) && !text.IsEmpty())
        return text;
    text.LoadString(DescriptiveTextString);
    return text;
}

// ---- records ----

uint32_t RDCrossTabObject::serialize(CSArchive& archive)
{
    // This form is read and not written; storing goes through storeRecord or storeLegacy.
    if (!archive.IsLoading())
        return ReportError(Status::NotSupported);
    if (!getCrossTabDefinition())
        if (uint32_t status = createDefinition())
            return status;
    if (uint32_t status = RDGridObject::serialize(archive))
        return status;
    layout();
    return 0;
}

// Writes the cross-tab's record with the base grid's record inside it, ahead of the style fields.
// The order of those fields is the one loadFromRecords reads, and since a reader takes a shorter
// record as an older one, a new field belongs at the end.
uint32_t RDCrossTabObject::storeRecord(CSRecordArchive& archive)
{
    const RDCrossTabStyle* style = getCrossTabStyle();
    if (!style)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = RDGridObject::storeRecord(archive))
        return status;
    uint32_t status = archive.writeWord(style->suppressColumnGrandTotals);
    // This chain keeps the first failure: once status is not 0, the later lines pass it on and
    // write nothing more.
    status = status ? status : archive.writeWord(style->suppressRowGrandTotals);
    status = status ? status : archive.writeLong(style->rowOption);
    status = status ? status : archive.writeLong(style->columnOption);
    for (uint16_t flag : style->gridLineFlags)
        status = status ? status : archive.writeWord(flag);
    status = status ? status : archive.writeWord(style->showSummaryLabels);
    return status ? status : archive.endRecord();
}

// Writes the parts that follow the object's placement: the formatting options, then columns, rows
// and cells in the order loadCrossTabParts reads them.
uint32_t RDCrossTabObject::storeAfterPlacement(CSRecordArchive& archive)
{
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    RDCrossTabStyle* style = getCrossTabStyle();
    if (!definition || !style)
        return ReportError(Status::NotSupported);
    if (uint32_t status = style->formattingOptions.store(archive))
        return status;
    for (int32_t i = 0; i < definition->countColumns(); ++i)
        if (uint32_t status = definition->column(i)->store(archive))
            return status;
    for (int32_t i = 0; i < definition->countRows(); ++i)
        if (uint32_t status = definition->row(i)->store(archive))
            return status;
    for (int32_t i = 0; i < definition->getCellCount(); ++i)
        if (uint32_t status = definition->getCellAt(i)->store(archive))
            return status;
    // An empty record marks the end of the parts; loadFromRecords looks for it after the last
    // cell.
    if (uint32_t status = archive.beginRecord(EndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDCrossTabObject::loadFromRecords(CSRecordArchive& archive)
{
    // An object fresh from createFromRecords or from the kind's maker comes here without a
    // definition.
    if (!getCrossTabDefinition())
        if (uint32_t status = createDefinition())
            return status;
    RDCrossTabStyle* style = getCrossTabStyle();
    uint32_t inner = 0;
    if (uint32_t status = loadRecord(archive, inner))
        return status;
    // These are the values a shorter record leaves behind. If it ends after the row option, the
    // column option stays -1 and the four flags and the label word stay 0.
    uint16_t suppressColumns = 0, suppressRows = 0, labels = 0;
    int32_t rowOption = -1, columnOption = -1;
    std::array<uint16_t, 4> flags{};
    uint32_t status = archive.readWord(suppressColumns);
    status = status ? status : archive.readWord(suppressRows);
    // Older records end after the two grand-total words, or after any
    // later group of fields.
    if (!status && archive.bytesLeftInRecord() > 0)
        status = archive.readLong(rowOption);
    if (!status && archive.bytesLeftInRecord() > 0)
        status = archive.readLong(columnOption);
    // Each flag is tested for by itself, so a record that ends after two flags sets those and
    // leaves the other two at 0.
    for (uint16_t& flag : flags)
        if (!status && archive.bytesLeftInRecord() > 0)
            status = archive.readWord(flag);
    if (!status && archive.bytesLeftInRecord() > 0)
        status = archive.readWord(labels);
    if (status)
        return status;
    if (uint32_t end = archive.endRecordRead())
        return end;
    // The style changes only after the record has been read to its end, so a failed read of these
    // fields leaves its former values.
    style->suppressColumnGrandTotals = suppressColumns;
    style->suppressRowGrandTotals = suppressRows;
    style->rowOption = rowOption;
    style->columnOption = columnOption;
    style->gridLineFlags = flags;
    style->showSummaryLabels = labels;
    if (uint32_t parts = loadCrossTabParts(archive))
        return parts;
    // A nonzero flag turns its line on, the flag at index 2 standing for FirstFlaggedLine + 2. A
    // zero flag leaves the line as the parts set it. This comes after loadCrossTabParts so that
    // the flags have the last word.
    for (int32_t i = 0; i < 4; ++i)
        if (flags[static_cast<size_t>(i)])
            style->formattingOptions.setShown(RDCrossTabStyle::FirstFlaggedLine + i, true);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t found = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length))
        return found;
    if (uint32_t end = archive.endRecordRead())
        return end;
    // Joins again now that the object has been read, this time asking to keep its number; the
    // constructor had joined it with a new one.
    joinReport(true);
    // The section's reader classifies the objects it reads; those inside
    // the grid are read here.
    updateHyperlinkKind();
    layout();
    return 0;
}

// Rebuilds the groups and cells from their records, using the counts stored with the grid. Columns
// come first, then rows, then cells, as storeAfterPlacement wrote them.
uint32_t RDCrossTabObject::loadCrossTabParts(CSRecordArchive& archive)
{
    if (uint32_t status = loadParts(archive))
        return status;
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    for (uint16_t i = 0; i < getStoredColumnCount(); ++i) {
        auto* column = new (std::nothrow) RDCrossTabColumn;
        if (!column)
            return ReportError(Status::MemoryFull);
        // The column still belongs to this method while it is read, so a failed read deletes it
        // here. The rows and cells below follow the same pattern.
        if (uint32_t status = column->loadFromRecords(archive, definition)) {
            delete column;
            return status;
        }
        if (uint32_t status = definition->appendLoadedColumn(column))
            return status;
    }
    for (uint16_t i = 0; i < getStoredRowCount(); ++i) {
        auto* row = new (std::nothrow) RDCrossTabRow;
        if (!row)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = row->loadFromRecords(archive, definition)) {
            delete row;
            return status;
        }
        if (uint32_t status = definition->appendLoadedRow(row))
            return status;
    }
    // Cells come last, when the columns and rows they lie in are already part of the definition.
    for (uint16_t i = 0; i < getStoredCellCount(); ++i) {
        auto* cell = new (std::nothrow) RDCrossTabCell;
        if (!cell)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = cell->loadFromRecords(archive, definition)) {
            delete cell;
            return status;
        }
        if (uint32_t status = definition->appendLoadedCell(cell))
            return status;
    }
    return 0;
}

uint32_t RDCrossTabObject::createFromRecords(CSRecordArchive& archive, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    // Made in the section, so that its placement is read into it; it takes
    // its stored number once read.
    std::unique_ptr<RDCrossTabObject> made(new (std::nothrow) RDCrossTabObject(section));
    if (!made)
        return ReportError(Status::MemoryFull);
    // On failure the unique_ptr deletes the half-read object, and `object` stays null.
    if (uint32_t status = made->loadFromRecords(archive))
        return status;
    object = made.release();
    return 0;
}

// ---- the clipboard form ----

namespace {

// A count read from a clipboard form is outside input: a cross-tab has no
// more groups, cells or summaries than 16-bit indexes reach, and each must
// stand for at least one more byte of the archive.
constexpr uint16_t MostReadGroupings = 1024;

} // namespace

// Writes the clipboard form that loadLegacyForPaste replays: the base part, the fields of the row
// and column groupings, the orientation, the summaries, the layouts of rows, columns and cells,
// and the style's options. Nothing in it names a field, so both methods must change together.
uint32_t RDCrossTabObject::storeLegacy(CSArchive& archive)
{
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    const RDCrossTabStyle* style = getCrossTabStyle();
    RDReportDefinition* report = RDReportObject::getReportDefinition();
    const RDFieldManagerInterface* manager = report ? report->getFieldManager() : nullptr;
    if (!definition || !style || !manager)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDGridObject::storeLegacy(archive))
        return status;
    // This count leaves out the grand-total group, which the reader adds by itself. A cross-tab
    // with two row groupings writes 2 here but 3 for its row layouts further down.
    uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(definition->countRowGroupings()));
    for (int32_t i = 0; !status && i < definition->countRowGroupings(); ++i)
        status = StoreFieldReference(manager, definition->getRowGroupCondition(i)->getConditionField(), archive);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(definition->countColumnGroupings()));
    for (int32_t i = 0; !status && i < definition->countColumnGroupings(); ++i)
        status = StoreFieldReference(manager, definition->getColumnGroupCondition(i)->getConditionField(), archive);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(definition->getSummaryOrientation()));
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(definition->getSummaryCount()));
    for (int32_t s = 0; !status && s < definition->getSummaryCount(); ++s) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(definition->getSummaryField(s));
        if (!summary)
            return ReportError(Status::NotSupported);
        status = StoreFieldReference(manager, summary->getSummarizedField(), archive);
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(summary->getOperation()));
        // A placeholder word; the reader takes it into `unused` to stay in step.
        status = status ? status : archive.writeWordSafe(0);
        // Tells the reader whether a second field reference follows. Without this word it could
        // not tell the reference from the operation parameter.
        status = status ? status : archive.writeWordSafe(summary->getSecondField() ? 1 : 0);
        if (!status && summary->getSecondField())
            status = StoreFieldReference(manager, summary->getSecondField(), archive);
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(summary->getOperationParameter()));
        status = status ? status
                        : archive.writeWordSafe(static_cast<uint16_t>(summary->getCrossTabPercentageDirection()));
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(summary->getPercentageFlag()));
    }
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(definition->countRows()));
    for (int32_t i = 0; !status && i < definition->countRows(); ++i)
        status = definition->row(i)->writeLayout(archive);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(definition->countColumns()));
    for (int32_t i = 0; !status && i < definition->countColumns(); ++i)
        status = definition->column(i)->writeLayout(archive);
    // Cell layouts go row by row without a count, because the reader can work it out: 2 rows and 3
    // columns give 6 layouts. A missing cell has to be an error, since leaving one out would shift
    // all the cells after it.
    for (int32_t r = 0; !status && r < definition->countRows(); ++r)
        for (int32_t c = 0; !status && c < definition->countColumns(); ++c) {
            RDGridCell* cell = definition->findCell(definition->row(r), definition->column(c));
            status = cell ? cell->writeLayout(archive) : ReportError(Status::NotSupported);
        }
    status = status ? status : archive.writeWordSafe(style->suppressColumnGrandTotals);
    status = status ? status : archive.writeWordSafe(style->suppressRowGrandTotals);
    status = status ? status : archive.writeLongSafe(style->rowOption);
    status = status ? status : archive.writeLongSafe(style->columnOption);
    return status ? status : archive.writeWordSafe(style->showSummaryLabels);
}

// Builds the pasted cross-tab by replaying the form through the definition's own add methods, so
// groups and cells come into being as they do for a new one. The layouts are read onto them
// afterwards. Expects a definition without groupings, since the grand-total groups are added here.
uint32_t RDCrossTabObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    if (!getCrossTabDefinition())
        if (uint32_t status = createDefinition())
            return status;
    // The grid object's part refuses a paste into another report (17315).
    if (uint32_t status = RDGridObject::loadLegacyForPaste(archive, source, section))
        return status;
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    RDReportDefinition* report = section ? section->getReportDefinition() : nullptr;
    const RDFieldManagerInterface* manager = report ? report->getFieldManager() : nullptr;
    if (!manager)
        return ReportError(Status::NotSupported);
    for (bool rows : {true, false}) {
        uint16_t count = 0;
        if (uint32_t status = archive.readWordSafe(count))
            return status;
        // The count comes from outside: 1024 is accepted and 1025 is refused before any field is
        // read.
        if (count > MostReadGroupings)
            return ReportError(Status::BadVersion);
        // Adds the grand-total group that the stored count leaves out, ahead of the groupings so
        // that it gets index 0.
        if (uint32_t status = rows ? definition->addRowGrouping(nullptr) : definition->addColumnGrouping(nullptr))
            return status;
        for (uint16_t i = 0; i < count; ++i) {
            RDFieldDefinition* field = nullptr;
            if (uint32_t status = LoadFieldReference(manager, field, archive))
                return status;
            if (uint32_t status = rows ? definition->addRowGrouping(field) : definition->addColumnGrouping(field))
                return status;
        }
    }
    uint16_t orientation = 0;
    if (uint32_t status = archive.readWordSafe(orientation))
        return status;
    // The cast undoes the one made in storing, so a negative orientation survives the trip: -1 is
    // stored as 65535 and becomes -1 again.
    if (uint32_t status = definition->setSummaryOrientation(static_cast<int16_t>(orientation), false))
        return status;
    uint16_t summaries = 0;
    if (uint32_t status = archive.readWordSafe(summaries))
        return status;
    if (summaries > MostReadGroupings)
        return ReportError(Status::BadVersion);
    for (uint16_t s = 0; s < summaries; ++s) {
        RDFieldDefinition* field = nullptr;
        // Stays null when the flag word is 0, and addSummary is then given no second field.
        RDFieldDefinition* second = nullptr;
        uint16_t operation = 0, unused = 0, hasSecond = 0, n = 0, percentage = 0, optionWord = 0;
        uint32_t status = LoadFieldReference(manager, field, archive);
        status = status ? status : archive.readWordSafe(operation);
        status = status ? status : archive.readWordSafe(unused);
        status = status ? status : archive.readWordSafe(hasSecond);
        if (!status && hasSecond)
            status = LoadFieldReference(manager, second, archive);
        status = status ? status : archive.readWordSafe(n);
        status = status ? status : archive.readWordSafe(percentage);
        status = status ? status : archive.readWordSafe(optionWord);
        // Part of the chain, so a summary is added only when all its words and fields were read.
        status = status ? status
                        : definition->addSummary(field, static_cast<int16_t>(operation), second, n,
                              static_cast<int16_t>(percentage), optionWord);
        if (status)
            return status;
    }
    for (bool rows : {true, false}) {
        uint16_t count = 0;
        if (uint32_t status = archive.readWordSafe(count))
            return status;
        // The groups already exist here, made by the groupings read above. Two row groupings and
        // the grand total make three rows, so any stored count but 3 is refused; otherwise the
        // layouts would land on the wrong groups.
        const int32_t groups = rows ? definition->countRows() : definition->countColumns();
        if (count != groups)
            return ReportError(Status::BadVersion);
        for (int32_t i = 0; i < groups; ++i) {
            // Row and column are different classes, so one branch is cast to their common base to
            // give the expression a single type.
            RDGridGroup* group = rows ? static_cast<RDGridGroup*>(definition->row(i)) : definition->column(i);
            if (uint32_t status = group->readLayout(archive, section))
                return status;
        }
    }
    // Walks the cells in the order storeLegacy wrote them. The definition must hold a cell for
    // each crossing, as the stream has a layout for each.
    for (int32_t r = 0; r < definition->countRows(); ++r)
        for (int32_t c = 0; c < definition->countColumns(); ++c) {
            RDGridCell* cell = definition->findCell(definition->row(r), definition->column(c));
            if (!cell)
                return ReportError(Status::BadVersion);
            if (uint32_t status = cell->readLayout(archive))
                return status;
        }
    RDCrossTabStyle* style = getCrossTabStyle();
    // Held in locals until the last word is read, so the style takes all five options or none.
    uint16_t suppressColumns = 0, suppressRows = 0, labels = 0;
    int32_t rowOption = -1, columnOption = -1;
    uint32_t status = archive.readWordSafe(suppressColumns);
    status = status ? status : archive.readWordSafe(suppressRows);
    status = status ? status : archive.readLongSafe(rowOption);
    status = status ? status : archive.readLongSafe(columnOption);
    status = status ? status : archive.readWordSafe(labels);
    if (status)
        return status;
    style->suppressColumnGrandTotals = suppressColumns;
    style->suppressRowGrandTotals = suppressRows;
    style->rowOption = rowOption;
    style->columnOption = columnOption;
    style->showSummaryLabels = labels;
    layout();
    return 0;
}

// ---- layout ----

void RDCrossTabObject::layout()
{
    // Has to run first: it works out the grid's size, and the room for summary labels is added to
    // that size below. Each call adds the extra once more, so it relies on the size having been
    // set afresh.
    RDGridObject::layout();
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    const RDCrossTabStyle* style = getCrossTabStyle();
    if (!definition || !style || !style->showSummaryLabels)
        return;
    const int32_t orientation = definition->getSummaryOrientation();
    if (orientation == RDCrossTabDefinition::Stacked && definition->row(0) && definition->row(0)->hasSummaryLabels()) {
        const RDCrossTabRow* total = definition->row(0);
        // Stacked summaries have their labels beside them, so the grid grows in width. A label
        // 1000 wide with a line of 20 and insets of 50 adds 1000 + 20 + 100 = 1120. The first
        // label can stand for all, because resizeContainedObject gives them a common width.
        const int32_t extra = total->getSummaryLabel(0)->getWidth() + getGridLineWidth(RowLabelVerticalLine)
            + 2 * total->horizontalInset();
        setWidth(getWidth() + extra);
    } else if (orientation == RDCrossTabDefinition::SideBySide && definition->column(0)
               && definition->column(0)->hasSummaryLabels()) {
        const RDCrossTabColumn* total = definition->column(0);
        // Side by side, the labels take up a band of height instead, worked out in the same way
        // from the first label of column 0.
        const int32_t extra = total->getSummaryLabel(0)->getHeight() + getGridLineWidth(ColumnLabelHorizontalLine)
            + 2 * total->verticalInset();
        setHeight(getHeight() + extra);
    }
}

int32_t RDCrossTabObject::getGridLineWidth(int32_t line) const
{
    const int32_t width = RDGridObject::getGridLineWidth(line);
    const RDCrossTabStyle* style = getCrossTabStyle();
    if (!style)
        return width;
    if (continuesColumnGrandTotal(line) && style->isColumnGrandTotalSuppressed() && !style->isOptionEntrySet(1)
        && !style->isOptionEntrySet(13))
        return 0;
    if (continuesRowGrandTotal(line) && style->isRowGrandTotalSuppressed() && !style->isOptionEntrySet(6)
        && !style->isOptionEntrySet(12))
        return 0;
    return width;
}

// Answers how wide the row labels are as shown, in one of two ways. Without indenting, each
// grouping has its own label column; with indenting, all levels share one column and the widest
// indented label decides.
int32_t RDCrossTabObject::getRowLabelWidth() const
{
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    const RDCrossTabStyle* style = getCrossTabStyle();
    if (!definition || !style)
        return 0;
    const int32_t line = getGridLineWidth(RowLabelVerticalLine);
    // Starts from the full heading width and takes off each suppressed label along with its line.
    // A heading of 3000 with one suppressed label of 900 and a line of 20 leaves 2080.
    if (style->indentRowLabels == 0) {
        int32_t width = getRowHeadingWidth();
        for (int32_t i = 0; i < definition->countRowGroupings(); ++i) {
            const RDCrossTabRow* row = definition->getRowGroupingAt(i);
            const RDGridGroupCondition* condition = row->getCondition();
            if (condition && condition->isLabelSuppressed())
                width -= row->getHeadingAreaWidth() + line;
        }
        return width;
    }
    int32_t levels = 0;
    int32_t widest = 0;
    for (int32_t i = 0; i < definition->countRows(); ++i) {
        const RDCrossTabRow* row = definition->row(i);
        const RDGridGroupCondition* condition = row->getCondition();
        // Row 0 counts unless the grand total is suppressed, the others unless their subtotal is.
        // A row that does not count takes no indent step, so when the grand total is suppressed
        // the first grouping starts at indent 0.
        const bool counts = i == 0 ? !style->isColumnGrandTotalSuppressed()
                                   : !(condition && condition->isSubtotalSuppressed());
        if (!counts)
            continue;
        ++levels;
        const int32_t label = i == 0 ? row->getTotalLabelAreaWidth() : row->getHeadingAreaWidth();
        // Each level counted so far moves the label one step in. With a step of 200 and labels of
        // 800, 900 and 700, the extents are 800, 1100 and 1100, so the widest is 1100.
        widest = std::max(widest, (levels - 1) * style->rowLabelIndent + label);
    }
    int32_t width = widest + getGridLineWidth(5) + getGridLineWidth(4);
    // The summary labels stand in a column of their own next to the row labels, so their extent
    // and one more line are added.
    if (definition->hasRowSummaryLabels() && definition->row(0))
        width += definition->row(0)->getSummaryLabelExtent(0) + line;
    return width;
}

// The column counterpart of the unindented case in getRowLabelWidth: a full height of 900 with a
// suppressed label of 300 and a line of 20 gives 580. There is no indented form for columns.
int32_t RDCrossTabObject::getShownColumnHeadingHeight() const
{
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    if (!definition)
        return 0;
    int32_t height = getColumnHeadingHeight();
    for (int32_t i = 0; i < definition->countColumnGroupings(); ++i) {
        const RDCrossTabColumn* column = definition->getColumnGroupingAt(i);
        const RDGridGroupCondition* condition = column->getCondition();
        if (condition && condition->isLabelSuppressed())
            height -= column->getHeadingAreaHeight() + getGridLineWidth(ColumnLabelHorizontalLine);
    }
    return height;
}

// Lets the base grid handle the resize, then looks for `object` among the summary labels. When it
// is one, the new size is spread to the objects that must match it, and the answer is 1; otherwise
// the base grid's answer stands.
int32_t RDCrossTabObject::resizeContainedObject(RDReportObject* object, const RECT& rectangle)
{
    const int32_t answer = RDGridObject::resizeContainedObject(object, rectangle);
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    const RDCrossTabStyle* style = getCrossTabStyle();
    if (!definition || !style || !style->showSummaryLabels || !object)
        return answer;
    const int32_t width = rectangle.right - rectangle.left;
    const int32_t height = rectangle.bottom - rectangle.top;
    const RDGridRect asked{rectangle.left, rectangle.top, width, height};
    // Stacked summaries have their labels on the rows, side-by-side ones on the columns. This one
    // flag picks the groups to search and which measure counts as across.
    const bool rows = definition->getSummaryOrientation() == RDCrossTabDefinition::Stacked;
    const int32_t groups = rows ? definition->countRows() : definition->countColumns();
    for (int32_t g = 0; g < groups; ++g) {
        RDGridGroup* group = rows ? static_cast<RDGridGroup*>(definition->row(g)) : definition->column(g);
        const int32_t labels = rows ? definition->row(g)->countSummaryLabels() : definition->column(g)->countSummaryLabels();
        for (int32_t j = 0; j < labels; ++j) {
            RDReportObject* label = rows ? definition->row(g)->getSummaryLabel(j) : definition->column(g)->getSummaryLabel(j);
            if (label != object)
                continue;
            // Across the band every label of the direction follows; along
            // it the summary's field objects do.
            const bool across = rows ? width != label->getWidth() : height != label->getHeight();
            const bool along = rows ? height != label->getHeight() : width != label->getWidth();
            if (across) {
                // The labels of all groups share one band, so each of them takes the new measure,
                // the resized label included.
                for (int32_t k = 0; k < groups; ++k) {
                    const int32_t count =
                        rows ? definition->row(k)->countSummaryLabels() : definition->column(k)->countSummaryLabels();
                    for (int32_t m = 0; m < count; ++m) {
                        RDReportObject* other =
                            rows ? definition->row(k)->getSummaryLabel(m) : definition->column(k)->getSummaryLabel(m);
                        if (rows)
                            other->setWidth(width);
                        else
                            other->setHeight(height);
                    }
                }
            }
            // Label j names summary j, so the summary object at the same index in the group's
            // first cell is resized through the group. A group without cells, or with fewer
            // summaries than labels, is left out.
            const RDGridCell* first = group->getCells().getSize() > 0 ? group->getCells().cell(0) : nullptr;
            if (along && first && j < first->getSummaryCount()) {
                RDReportObject* summary = first->getSummaryObject(j);
                // Only the measure along the labels changes. In the stacked case, a summary of
                // 1440 by 240 whose label is asked to be 1000 by 300 becomes 1440 by 300, at its
                // old position.
                const RDGridRect bounds{summary->getTopLeft().x, summary->getTopLeft().y,
                    rows ? summary->getWidth() : asked.width, rows ? asked.height : summary->getHeight()};
                static_cast<void>(group->resizeSummaryObject(summary, bounds));
            }
            layout();
            return 1;
        }
    }
    return answer;
}

// Tries the summary labels of the row or column before the base grid's own objects, so where they
// overlap the label wins. A group that is neither kind goes straight to the base grid.
RDReportObject* RDCrossTabObject::getGroupObjectAt(const RDGridGroup* group, int32_t x, int32_t y) const
{
    auto inside = [x, y](const RDGridRect& bounds) {
        // The right and bottom edges lie outside, so neighbours do not both claim a point: with
        // left 100 and width 50, x from 100 to 149 is a hit and 150 is not.
        return x >= bounds.left && x < bounds.left + bounds.width && y >= bounds.top && y < bounds.top + bounds.height;
    };
    if (const auto* r = dynamic_cast<const RDCrossTabRow*>(group)) {
        for (int32_t i = 0; i < r->countSummaryLabels(); ++i) {
            RDGridRect bounds{};
            if (r->getSummaryLabelBounds(i, bounds) && inside(bounds))
                return r->getSummaryLabel(i);
        }
    } else if (const auto* c = dynamic_cast<const RDCrossTabColumn*>(group)) {
        for (int32_t i = 0; i < c->countSummaryLabels(); ++i) {
            RDGridRect bounds{};
            if (c->getSummaryLabelBounds(i, bounds) && inside(bounds))
                return c->getSummaryLabel(i);
        }
    }
    return RDGridObject::getGroupObjectAt(group, x, y);
}

// ---- drawing in the designer ----

namespace {

// A grand-total-only line: a one-pixel line in white and then in the
// line's colour for width 0, else a band of the line's colour.
void drawGrandTotalLine(CSPort& port, const RECT& band, bool horizontal, uint32_t colour)
{
    // The thickness is the height of a horizontal line and the width of a vertical one.
    if ((horizontal ? band.bottom - band.top : band.right - band.left) <= 0) {
        for (uint32_t pass : {uint32_t{0xFFFFFF}, colour}) {
            CPen pen(PS_SOLID, 1, pass);
            CGdiObject* old = port.selectObject(&pen);
            port.moveTo(band.left, band.top);
            port.lineTo(horizontal ? band.right : band.left, horizontal ? band.top : band.bottom);
            // The old pen goes back before `pen` is destroyed at the end of the pass, since GDI
            // does not allow a pen to be deleted while it is selected.
            if (old)
                port.selectObject(old);
        }
        return;
    }
    CBrush brush(colour);
    port.fillRect(band, &brush);
}

} // namespace

// Draws the base grid and then the lines that belong to the grand totals alone: 18 and 19 above
// and below row 0, 16 and 17 left and right of column 0. The offsets dx and dy are added to each
// position.
void RDCrossTabObject::drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour)
{
    RDGridObject::drawDesignContent(port, dx, dy, colour);
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    const RDCrossTabStyle* style = getCrossTabStyle();
    if (!definition || !style)
        return;
    if (!style->showGrid)
        return;
    const RDGridObjectFormattingOptions& lines = style->formattingOptions;
    if (const RDGridRow* total = definition->row(0); total && (isGridLineSet(18) || isGridLineSet(19))) {
        const int32_t width = getGridLineWidth(13);
        // With the grand total suppressed the lines start at the total row itself; otherwise they
        // run from the left edge of the whole object.
        const int32_t left = style->isColumnGrandTotalSuppressed() ? total->getX() : getTopLeft().x;
        for (int32_t line : {18, 19}) {
            if (!isGridLineSet(line))
                continue;
            const int32_t y = line == 18 ? total->getY() - width : total->getY() + total->getHeight();
            drawGrandTotalLine(port, RECT{dx + left, dy + y, dx + total->getX() + total->getWidth(), dy + y + width},
                true, lines.getColour(line));
        }
    }
    if (const RDGridColumn* total = definition->column(0); total && (isGridLineSet(16) || isGridLineSet(17))) {
        const int32_t width = getGridLineWidth(12);
        const int32_t top = style->isRowGrandTotalSuppressed() ? total->getY() : getTopLeft().y;
        for (int32_t line : {16, 17}) {
            if (!isGridLineSet(line))
                continue;
            const int32_t x = line == 16 ? total->getX() - width : total->getX() + total->getWidth();
            drawGrandTotalLine(port, RECT{dx + x, dy + top, dx + x + width, dy + total->getY() + total->getHeight()},
                false, lines.getColour(line));
        }
    }
}

// ---- grand totals ----

uint32_t RDCrossTabObject::getRowGrandTotalColour() const
{
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    // Row grand totals stand in column 0, so their colour is that column's. Without a definition
    // or a column the answer is NoColour.
    return definition && definition->column(0) ? definition->column(0)->getColour() : RDGridGroup::NoColour;
}

void RDCrossTabObject::setRowGrandTotalColour(uint32_t colour)
{
    if (RDCrossTabDefinition* definition = getCrossTabDefinition(); definition && definition->column(0))
        definition->column(0)->setColour(colour);
}

uint32_t RDCrossTabObject::getColumnGrandTotalColour() const
{
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    // The other way round from the row grand totals: the column grand totals stand in row 0.
    return definition && definition->row(0) ? definition->row(0)->getColour() : RDGridGroup::NoColour;
}

void RDCrossTabObject::setColumnGrandTotalColour(uint32_t colour)
{
    if (RDCrossTabDefinition* definition = getCrossTabDefinition(); definition && definition->row(0))
        definition->row(0)->setColour(colour);
}

// ---- forwarding ----

uint32_t RDCrossTabObject::pivot()
{
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    return definition->pivot();
}

// Reports the base grid's references and then the fields that the group options use in their
// various roles. A field that fills two roles is visited twice, so a visitor must put up with
// repeats.
void RDCrossTabObject::visitFieldReferences(RDFieldReferenceVisitor& visitor)
{
    RDGridObject::visitFieldReferences(visitor);
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    // The definition is part of the loop condition, so an object without one visits the base
    // references and stops there.
    for (int32_t k = 0; definition && k < definition->countGroupings(); ++k) {
        const RDGroupOptions* options = definition->getGroupingOptions(k);
        if (!options)
            continue;
        RDFieldDefinitionInterface* fields[] = {options->getConditionField(), options->getGroupNameField(),
            options->getOrderFormulaField(), options->getCustomNameFormula(), options->getParentField(),
            options->getInstanceField()};
        for (RDFieldDefinitionInterface* field : fields)
            if (field)
                visitor.visitField(field);
    }
}

uint32_t RDCrossTabObject::fillDescription(CrossTabDescription& description) const
{
    const RDCrossTabDefinition* definition = getCrossTabDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    return definition->fillDescription(description);
}

// Definition and style are both tested before either is changed. The style takes its part first,
// and the answer is the definition's.
uint32_t RDCrossTabObject::applyDescription(const CrossTabDescription& description)
{
    RDCrossTabDefinition* definition = getCrossTabDefinition();
    RDCrossTabStyle* style = getCrossTabStyle();
    if (!definition || !style)
        return ReportError(Status::NotSupported);
    style->applyDescription(description);
    return definition->applyDescription(description);
}

// ---- the kind ----

namespace {

// Makes an empty cross-tab for the kinds table, with no section named and no definition;
// loadFromRecords and the other readers create the definition when they find none.
RDReportObject* makeCrossTabObject()
{
    return new (std::nothrow) RDCrossTabObject;
}

} // namespace

// Ties the record tag to the maker and the record reader, and turns on totalling for cross-tabs.
// It has to run before report records with this tag are read through the kinds table.
void installCrossTabObjectKind()
{
    RDReportObjectKinds::installMaker(RDCrossTabObject::RecordTag, makeCrossTabObject,
        RUNTIME_CLASS(RDCrossTabObject));
    RDReportObjectKinds::installRecordReader(RDCrossTabObject::RecordTag, RDCrossTabObject::createFromRecords);
    InstallCrossTabTotalling();
}
