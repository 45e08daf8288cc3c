/*
 * Rebuilds a 4.x report in the document's definition from tagged items that must be read in their
 * stored order. convert drives the work: header, summary texts, selection texts, database, printer
 * and margins come first, then the definition is initialised and filled with groups, formulas,
 * sorts and layout. Most fields are reached through readFieldReference, which finds or makes the
 * field and may read further items for a summary. Because the items form one stream, a reader must
 * use up exactly its own items or the next reader meets the wrong tag. A failing step ends the
 * conversion with its status, except in the plain field lists.
 */
#include "report/convert4x/RDConvert4xReport.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/convert4x/Convert4xItems.h"
#include "report/convert4x/Convert4xPrinterItems.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <new>

using namespace convert4x;

namespace {

// "Invalid report version."
constexpr uint32_t invalidReportVersion = 29832;
// "Failed to load database information."
constexpr uint32_t databaseNotLoaded = 31820;
// A margin the report does not set: the printer's holds.
constexpr int32_t marginNotSet = static_cast<int32_t>(0x80000000);

// The multi-column item's five words; a detail height below the least is
// none.
constexpr uint16_t multiColumnLength = 10;
constexpr int32_t smallestDetailHeight = 15;
constexpr int32_t mailingLabelKind = 1;
constexpr int32_t multiColumnKind = 2;

// The summary item's old area number for none.
constexpr uint16_t noOldArea = 0xFFFF;

// The parameter item: its name and prompt (256 bytes each) and its
// default value's text.
constexpr size_t parameterNameOffset = 6;
// The offsets follow from the text size: 6 + 256 = 262 for the prompt and 262 + 256 = 518 for the
// default value.
constexpr size_t parameterPromptOffset = 262;
constexpr size_t parameterDefaultOffset = 518;
constexpr size_t parameterTextSize = 256;

constexpr uint32_t recordSelection = 1;
constexpr uint32_t groupSelection = 2;

// Special field codes above 3 moved up by two in the current numbering.
uint32_t currentSpecialCode(uint16_t oldCode)
{
    // Code 3 stays 3 and code 4 becomes 6, so 4 and 5 do not result from any old code.
    return oldCode <= 3 ? oldCode : static_cast<uint32_t>(oldCode) + 2;
}

bool isSelectionTextTag(uint16_t tag)
{
    return tag == Tag::SelectionText || tag == Tag::FormulaText;
}

} // namespace

// The definition is fetched once and kept, so the document must already have the one to be filled;
// convert refuses to run when there is none.
RDConvert4xReport::RDConvert4xReport(RDReportDocument& document, IStorage* storage)
    : m_document(document)
    , m_definition(document.getReportDefinition())
    , m_storage(storage)
{
    // A stored margin is a signed word, -32768 to 32767, so it cannot be mistaken for this mark.
    m_margins.fill(marginNotSet);
}

RDConvert4xReport::~RDConvert4xReport() = default;

// Nothing is undone on failure: the definition may be left half filled, and the caller must
// discard it.
uint32_t RDConvert4xReport::convert(TLVDescriptor& items, uint32_t, bool discardSavedData)
{
    if (!m_definition)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = Read4xHeader(items, m_header))
        return status;
    if (!m_header.isVersionAccepted())
        return ReportError(invalidReportVersion);
    if (const uint32_t status = decideSavedData(discardSavedData))
        return status;
    if (const uint32_t status = readSummaryInformation(items))
        return status;

    std::array<CString, 2> selections;
    // Both texts must be present, the record selection first and the group selection second. They
    // are held here because the formulas that take them are fetched after initNew. Either tag will
    // do, so the tag found by the peek is the one asked for.
    for (CString& text : selections) {
        uint16_t tag = 0;
        uint16_t length = 0;
        if (const uint32_t status = TLVPeek(items, tag, length))
            return status;
        if (!isSelectionTextTag(tag))
            return ReportError(Status::InvalidTlvRecord);
        if (const uint32_t status = readTextItem(items, tag, text))
            return status;
    }
    if (const uint32_t status = readDatabase(items))
        return status;
    std::unique_ptr<Printer> printer;
    if (const uint32_t status = readPrinter(items, printer))
        return status;
    if (const uint32_t status = readMargins(items))
        return status;
    // Hands the printer over; for a subreport it is null here.
    if (const uint32_t status = m_definition->initNew(std::move(printer), true, true))
        return status;
    if (RDFieldDefinitionInterface* formula = m_definition->getSelectionFormula(recordSelection))
        formula->setFormulaText(selections[0], 0);
    if (RDFieldDefinitionInterface* formula = m_definition->getSelectionFormula(groupSelection))
        formula->setFormulaText(selections[1], 0);
    m_document.setVersion(m_header.versionMajor(), m_header.versionMinor(), m_header.fileVersion[4]);
    // The group area pairs must exist before formulas, sorts and layout are read, since a summary
    // among their field references is attached to its pair by readSummary.
    if (const uint32_t status = createGroupAreaPairs())
        return status;

    if (const uint32_t status = readFormulaDefinitions(items))
        return status;
    // Record and group sorts carry the same tag, so their order and the two header counts alone
    // tell them apart.
    if (const uint32_t status = readSortFields(items, m_header.recordSortCount, true))
        return status;
    if (const uint32_t status = readSortFields(items, m_header.groupSortCount, false))
        return status;
    if (const uint32_t status = readLayout(items))
        return status;
    if (const uint32_t status = readSavedData(items))
        return status;
    m_document.setSaveDataWithReport(m_savedData != nullptr);
    if (const uint32_t status = placeCrossTabs())
        return status;
    adjustSectionOptions();
    // readMargins sets all four margins or none, so this holds exactly when the report stored a
    // margins item.
    if (m_margins != std::array<int32_t, 4> {marginNotSet, marginNotSet, marginNotSet, marginNotSet})
        m_definition->setPageMargins(m_margins);
    // An early end of the stream counts as Ok here, so the charts are finished in that case too.
    if (const uint32_t status = readTrailingItems(items))
        return status;
    return finishCharts();
}

// Both items are optional, but the title must come before the comments. They are read even when
// the document has no summary information, so that the stream moves on to the selection texts.
uint32_t RDConvert4xReport::readSummaryInformation(TLVDescriptor& items)
{
    CSSummaryInfo* summary = m_document.getSummaryInfo();
    CString text;
    if (nextIs(items, Tag::Title)) {
        if (const uint32_t status = readTextItem(items, Tag::Title, text))
            return status;
        if (summary && !summary->setTitle(text))
            return ReportError(Status::MemoryFull);
    }
    if (nextIs(items, Tag::Comments)) {
        if (const uint32_t status = readTextItem(items, Tag::Comments, text))
            return status;
        if (summary && !summary->setComments(text))
            return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// The database item holds items of its own. Its value is read into a memory block and a nested
// descriptor over that block is given to the data interface, which loads the database from it.
uint32_t RDConvert4xReport::readDatabase(TLVDescriptor& items)
{
    uint16_t tag = 0;
    uint16_t length = 0;
    if (const uint32_t status = TLVPeek(items, tag, length))
        return status;
    if (tag != Tag::Database)
        return ReportError(Status::InvalidTlvRecord);
    // From here on failures are carried in `status` instead of returned, so that the descriptor
    // and the block are released on every path.
    uint8_t* block = EmptyCountedBlock();
    uint32_t status = TLVReadItem(items, tag, length, block);
    TLVDescriptor* nested = nullptr;
    if (status == Status::Ok)
        status = CreateMemoryDescriptor(block, nested);
    if (status == Status::Ok)
        status = m_definition->createDataInterface();
    RDDataInterfaceBase* dataInterface = m_definition->getDataInterface();
    if (status == Status::Ok && !dataInterface)
        status = ReportError(databaseNotLoaded);
    if (status == Status::Ok) {
        // The loader's own status is passed along as the cause beneath the general database error.
        if (const uint32_t loaded = dataInterface->loadLegacyDatabaseItems(*nested))
            status = ReportError(databaseNotLoaded, loaded);
    }
    (void)CloseDescriptor(nested);
    // Freed after the nested descriptor is closed, because that descriptor reads from the block.
    FreeCountedBlock(block);
    return status;
}

// The items present choose the printer: names with a mode give that specific printer, a mode alone
// gives one made from the mode, and neither gives the default printer. `printer` is null on
// success only for a subreport.
uint32_t RDConvert4xReport::readPrinter(TLVDescriptor& items, std::unique_ptr<Printer>& printer)
{
    printer.reset();
    Bytes value;
    std::optional<Convert4xPrinterNames> names;
    if (nextIs(items, Tag::PrinterNames)) {
        if (const uint32_t status = readItemOf(items, Tag::PrinterNames, value))
            return status;
        names.emplace();
        if (!printerNamesOf(value, *names))
            return ReportError(Status::InvalidTlvRecord);
    }
    if (nextIs(items, Tag::PrinterMode)) {
        if (const uint32_t status = readItemOf(items, Tag::PrinterMode, value))
            return status;
        const DEVMODEW mode = widenDevMode(value);
        printer = names ? createSpecificPrinter(names->driver.GetString(), names->device.GetString(),
                              names->port.GetString(), &mode, 0)
                        : createPrinterFromDevMode(&mode, 0);
    } else if (names) {
        // Names without their settings make no printer.
        return ReportError(Status::InvalidTlvRecord);
    } else {
        printer = createDefaultPrinter(0);
    }
    // Tested before the subreport's printer is dropped, so a subreport also fails when no printer
    // can be made from its items.
    if (!printer)
        return ReportError(Status::InvalidTlvRecord);
    // A subreport prints on its main report's printer.
    if (m_document.getParentDocument())
        printer.reset();
    return Status::Ok;
}

uint32_t RDConvert4xReport::readMargins(TLVDescriptor& items)
{
    // The item is optional; without it the margins keep their mark and the printer's hold.
    if (!nextIs(items, Tag::Margins))
        return Status::Ok;
    Bytes value;
    uint16_t length = 0;
    if (const uint32_t status = readFixedItem(items, Tag::Margins, {}, 8, value, length))
        return status;
    // The four signed words lie one after another: margin 0 in bytes 0 and 1, margin 3 in bytes 6
    // and 7.
    for (size_t i = 0; i < m_margins.size(); ++i)
        m_margins[i] = signedWordAt(value, 2 * i);
    return Status::Ok;
}

uint32_t RDConvert4xReport::readTrailingItems(TLVDescriptor& items)
{
    uint16_t tag = 0;
    uint16_t length = 0;
    const uint32_t peeked = TLVPeek(items, tag, length);
    // A stream may end after the saved data. The peek's error is cleared so that it does not
    // linger behind a successful conversion, and the group sorts keep their stored order.
    if (peeked == Status::EndOfFile) {
        ClearCurrentError();
        return Status::Ok;
    }
    if (peeked)
        return peeked;
    if (tag == Tag::MultiColumn) {
        if (const uint32_t status = readMultiColumn(items))
            return status;
    }
    readFieldList(items, m_header.firstTrailingFieldCount);
    readFieldList(items, m_header.secondTrailingFieldCount);
    return regroupGroupSortFields();
}

// Runs as the last step of convert, after the trailing items have put the group sorts in order;
// the first chart that fails ends the conversion.
uint32_t RDConvert4xReport::finishCharts()
{
    for (int32_t i = 0; i < m_charts.getSize(); ++i) {
        if (const uint32_t status = m_charts.object(i)->finishLoading())
            return status;
    }
    return Status::Ok;
}

uint32_t RDConvert4xReport::readMultiColumn(TLVDescriptor& items)
{
    Bytes layout;
    uint16_t length = 0;
    if (const uint32_t status = readFixedItem(items, Tag::MultiColumn, {}, multiColumnLength, layout, length))
        return status;
    // The changes are made to a copy and written back at the end, so that a failure in the texts
    // item leaves the definition's settings whole.
    RDMultiColumnInfo info = m_definition->getMultiColumnInfo();
    info.detailWidth = signedWordAt(layout, 0);
    const int32_t height = signedWordAt(layout, 2);
    // A height of 14 or a negative one becomes 0, while 15 is kept. The zero then counts as no
    // height when the report kind is chosen below.
    info.detailHeight = height < smallestDetailHeight ? 0 : height;
    info.horizontalGap = signedWordAt(layout, 4);
    info.verticalGap = signedWordAt(layout, 6);
    info.printingDirection = wordAt(layout, 8);
    if (nextIs(items, Tag::MultiColumnTexts)) {
        Bytes texts;
        if (const uint32_t status = readItemOf(items, Tag::MultiColumnTexts, texts))
            return status;
        info.name = textAt(texts, 0);
        // The two texts share one item, parted by a zero byte: in "AB", 0, "CD" the zero is at
        // index 2 and the second text starts at 3. Without a zero byte the second text is empty.
        const Bytes::const_iterator end = std::find(texts.begin(), texts.end(), uint8_t(0));
        info.secondText = end == texts.end() ? CString() : textAt(texts, static_cast<size_t>(end - texts.begin()) + 1);
        // A height or either text makes the report mailing labels; plain columns have none of the
        // three. Without the texts item the height alone decides.
        const bool plainColumns = info.detailHeight == 0 && info.name.IsEmpty() && info.secondText.IsEmpty();
        m_definition->setReportKind(plainColumns ? multiColumnKind : mailingLabelKind);
    } else {
        m_definition->setReportKind(info.detailHeight != 0 ? mailingLabelKind : multiColumnKind);
    }
    m_definition->getMultiColumnInfo() = info;
    return Status::Ok;
}

uint32_t RDConvert4xReport::regroupGroupSortFields()
{
    // The group sorts in the order of the groups their summaries belong
    // to, outermost first; a sort of no group's summary goes.
    RDSortFieldList ordered;
    for (int32_t group = 0; group < m_definition->getNGroups(); ++group) {
        const RDAreaPair* pair = m_definition->getGroupAreaPair(group);
        // Sorts of the same group keep their stored order. With stored sorts A of group 1, B of
        // group 0 and C of group 1, the result is B, A, C.
        for (int32_t i = 0; i < m_definition->getNGroupSortFields(); ++i) {
            RDSortField* sort = m_definition->getGroupSortField(i);
            if (sort->getField() && sort->getField()->getAreaPair() == pair && !ordered.add(sort))
                return ReportError(Status::MemoryFull);
        }
    }
    // With no group sorts there is nothing to replace. With sorts but no groups the empty list is
    // still set, which removes them.
    if (m_definition->getNGroupSortFields() == 0)
        return Status::Ok;
    return m_definition->setGroupSortFields(ordered);
}

uint32_t RDConvert4xReport::resolveDatabaseField(const CString& qualifiedName, RDFieldDefinitionInterface*& field)
{
    // Found among the report's fields, or made from its database; a name
    // the database does not know resolves to none.
    RDFieldManagerInterface* fields = m_definition->getFieldManager();
    if (!fields)
        return ReportError(Status::NotSupported);
    return fields->findDatabaseFieldForFormula(qualifiedName, field);
}

// A reference is two items: a fixed one with the words the saved data needs, then one whose tag
// says what kind of field it names. Ok does not promise a field: a text, an unknown tag or an
// unresolved name leaves `field` null, so a caller that needs one must test it. `text` is filled
// for the Text tag alone.
uint32_t RDConvert4xReport::readFieldReference(TLVDescriptor& items, RDFieldDefinitionInterface*& field, CString& text)
{
    field = nullptr;
    text.Empty();
    Bytes reference;
    uint16_t length = 0;
    if (const uint32_t status = readFixedItem(items, Tag::FieldReference, {2}, 6, reference, length))
        return status;
    uint16_t tag = 0;
    Bytes value;
    // Read before the tag is judged, so that a kind not handled below is still passed over in the
    // stream.
    if (const uint32_t status = readAnyItem(items, tag, value))
        return status;
    RDFieldManagerInterface* fields = m_definition->getFieldManager();
    if (!fields)
        return ReportError(Status::NotSupported);
    switch (tag) {
    case Tag::DatabaseFieldName:
    case Tag::DatabaseFieldNameLong: {
        // The long form has 8 bytes ahead of the name, so a shorter item cannot hold one.
        if (tag == Tag::DatabaseFieldNameLong && value.size() < 8)
            return ReportError(Status::InvalidTlvRecord);
        if (const uint32_t status
            = resolveDatabaseField(textAt(value, tag == Tag::DatabaseFieldNameLong ? 8 : 0), field))
            return status;
        return registerSavedField(field, tag, reference);
    }
    case Tag::FormulaName: {
        const CString name = textAt(value, 0);
        // A formula can be referred to before its definition is read. It is then made here with
        // use kind 0, and readFormula later finds it by name and gives it its text and attributes.
        field = fields->findFormulaField(name);
        if (!field) {
            if (const uint32_t status = fields->createFormulaField(name, field, 0))
                return status;
        }
        return registerSavedField(field, tag, reference);
    }
    case Tag::SpecialField:
        if (value.size() < 2)
            return ReportError(Status::InvalidTlvRecord);
        return fields->getSpecialField(currentSpecialCode(wordAt(value, 0)), field);
    case Tag::Text:
        text = textAt(value, 0);
        return Status::Ok;
    case Tag::Summary:
        return readSummary(items, value, field);
    case Tag::GroupName:
        if (value.size() < 4)
            return ReportError(Status::InvalidTlvRecord);
        // The item stores the two words in the opposite order to the arguments.
        return fields->getGroupNameField(wordAt(value, 2), wordAt(value, 0), field);
    case Tag::Parameter:
        return readParameter(value, field);
    default:
        return Status::Ok;
    }
}

// The field manager is used without a test because readFieldReference, which calls this, has
// already made sure of it.
uint32_t RDConvert4xReport::readParameter(const Bytes& parameter, RDFieldDefinitionInterface*& field)
{
    // The name and prompt must be there in full, which takes 518 bytes; the default value is
    // whatever follows them.
    if (parameter.size() < parameterDefaultOffset)
        return ReportError(Status::InvalidTlvRecord);
    RDFieldManagerInterface::ConvertedParameter converted;
    converted.valueType = wordAt(parameter, 2);
    converted.name = textAt(parameter, parameterNameOffset, parameterTextSize);
    converted.promptText = textAt(parameter, parameterPromptOffset, parameterTextSize);
    converted.defaultValue = textAt(parameter, parameterDefaultOffset);
    return m_definition->getFieldManager()->findOrCreateConvertedParameter(converted, field);
}

// The item gives the operation and, in its 10-byte form, the old area number in its last word; the
// 8-byte form means no area. The summarised field follows as a reference of its own, so this and
// readFieldReference call each other and a summary takes more items from the stream than its own.
uint32_t RDConvert4xReport::readSummary(TLVDescriptor& items, const Bytes& summary, RDFieldDefinitionInterface*& field)
{
    field = nullptr;
    if (summary.size() != 8 && summary.size() != 10)
        return ReportError(Status::InvalidTlvRecord);
    const uint32_t operation = dwordAt(summary, 0);
    const uint16_t oldArea = summary.size() == 10 ? wordAt(summary, 8) : noOldArea;
    RDFieldDefinitionInterface* summarized = nullptr;
    CString text;
    // Must come before the returns below: even a summary that resolves to none has to use up its
    // field's items.
    if (const uint32_t status = readFieldReference(items, summarized, text))
        return status;
    if (!summarized)
        return ReportError(Status::InvalidTlvRecord);
    // A summary of no area belongs to the cross-tab; without one it
    // resolves to none.
    if (oldArea == noOldArea) {
        // The cross-tab is looked for as the first object of its section, so a summary read before
        // it stands there resolves to none with an Ok status.
        const CrossTabMakers* makers = getCrossTabMakers();
        RDReportObject* crossTab = m_crossTabSection && m_crossTabSection->getObjectCount() > 0
            ? m_crossTabSection->getObject(0)
            : nullptr;
        if (!makers || !crossTab || !makers->isCrossTab(*crossTab))
            return Status::Ok;
        return makers->makeSummary(*crossTab, summarized, static_cast<int32_t>(operation), field);
    }
    // The old area number has a meaning only together with the header, which is why the header is
    // passed along.
    RDAreaPair* pair = areaPairOf(oldAreaOf(oldArea, m_header));
    if (!pair)
        return ReportError(Status::NotSupported);
    return m_definition->getFieldManager()->createSummaryField(pair, summarized, static_cast<int32_t>(operation),
        nullptr, 0, field, 0, 0, 0);
}

// A header and its footer share one area pair, so both kinds give the same result. Null, for no
// area or a pair the definition lacks, becomes NotSupported in readSummary.
RDAreaPair* RDConvert4xReport::areaPairOf(const OldArea& area) const
{
    switch (area.kind) {
    case OldArea::Kind::ReportHeader:
    case OldArea::Kind::ReportFooter:
    case OldArea::Kind::RememberedReportFooter:
        return m_definition->getReportAreaPair();
    case OldArea::Kind::PageHeader:
    case OldArea::Kind::PageFooter:
        return m_definition->getPageAreaPair();
    case OldArea::Kind::GroupHeader:
    case OldArea::Kind::GroupFooter:
        return m_definition->getGroupAreaPair(area.groupIndex);
    case OldArea::Kind::Details:
        return m_definition->getDetailArea();
    case OldArea::Kind::None:
        break;
    }
    return nullptr;
}

// The list item holds two counts, formulas first. With the words 3 and 2, three formula
// definitions follow and then two field references that must resolve to parameters.
uint32_t RDConvert4xReport::readFormulaDefinitions(TLVDescriptor& items)
{
    Bytes list;
    uint16_t length = 0;
    if (const uint32_t status = readFixedItem(items, Tag::FormulaList, {2}, 4, list, length))
        return status;
    m_formulaCount = wordAt(list, 0);
    const uint16_t parameterCount = wordAt(list, 2);
    for (uint16_t i = 0; i < m_formulaCount; ++i) {
        if (const uint32_t status = readFormula(items))
            return status;
    }
    // Reading the reference is what finds or creates the parameter, so the field itself is not
    // needed further.
    for (uint16_t i = 0; i < parameterCount; ++i) {
        RDFieldDefinitionInterface* field = nullptr;
        CString text;
        if (const uint32_t status = readFieldReference(items, field, text))
            return status;
        if (!field || !field->isParameterField())
            return ReportError(Status::InvalidTlvRecord);
    }
    return Status::Ok;
}

// A formula is a definition item, its name, its text and then as many field references as the
// definition's word at offset 10 says.
uint32_t RDConvert4xReport::readFormula(TLVDescriptor& items)
{
    Bytes definition;
    uint16_t length = 0;
    if (const uint32_t status = readFixedItem(items, Tag::FormulaDefinition, {10, 12}, 14, definition, length))
        return status;
    CString name;
    if (const uint32_t status = readTextItem(items, Tag::FormulaName, name))
        return status;
    CString text;
    if (const uint32_t status = readTextItem(items, Tag::FormulaText, text))
        return status;
    RDFieldManagerInterface* fields = m_definition->getFieldManager();
    if (!fields)
        return ReportError(Status::NotSupported);
    RDFieldManagerInterface::ConvertedFormula converted;
    converted.useKind = wordAt(definition, 12);
    converted.valueType = wordAt(definition, 0);
    converted.valueLength = wordAt(definition, 2);
    converted.recordFlag = wordAt(definition, 4);
    converted.printTimeFlag = wordAt(definition, 6);
    converted.summaryFlag = wordAt(definition, 8);
    // The formula may already stand from an earlier reference to its name; making it anew would
    // part it from the fields that refer to it.
    RDFieldDefinitionInterface* formula = fields->findFormulaField(name);
    if (!formula) {
        if (const uint32_t status = fields->createFormulaField(name, formula, converted.useKind))
            return status;
    }
    formula->setFormulaText(text, 0);
    // Applied to a found formula as well, so one first made by a reference still gets the use kind
    // and value type of its definition.
    if (const uint32_t status = fields->setConvertedFormula(*formula, converted))
        return status;
    readFieldList(items, wordAt(definition, 10));
    return Status::Ok;
}

// Unlike a plain reference, a sort must resolve to a field. Failures while reading are all
// reported as InvalidTlvRecord, whatever their own status was.
uint32_t RDConvert4xReport::readSortFields(TLVDescriptor& items, uint16_t count, bool isRecordSort)
{
    for (uint16_t i = 0; i < count; ++i) {
        Bytes sort;
        uint16_t length = 0;
        if (readFixedItem(items, Tag::SortField, {}, 2, sort, length))
            return ReportError(Status::InvalidTlvRecord);
        RDFieldDefinitionInterface* field = nullptr;
        CString text;
        if (readFieldReference(items, field, text) || !field)
            return ReportError(Status::InvalidTlvRecord);
        auto* sortField = new (std::nothrow) RDSortField(field, wordAt(sort, 0));
        if (!sortField)
            return ReportError(Status::MemoryFull);
        // The present count as index appends the sort: with two record sorts in place the next
        // goes to index 2, which keeps the stored order.
        const int32_t placed = isRecordSort
            ? m_definition->insertRecordSortField(m_definition->getNRecordSortFields(), sortField)
            : m_definition->insertGroupSortField(m_definition->getNGroupSortFields(), sortField);
        // The definition did not take the sort, so it is still owned here and must be deleted.
        if (!placed) {
            delete sortField;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// The fields are read for what reading does: it moves the stream on and finds, makes or registers
// the fields named. A reference that fails does not stop the list; the remaining ones are still
// tried.
void RDConvert4xReport::readFieldList(TLVDescriptor& items, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i) {
        RDFieldDefinitionInterface* field = nullptr;
        CString text;
        (void)readFieldReference(items, field, text);
    }
    // Errors of single references are dropped here, because the callers go on as if the list had
    // been read.
    ClearCurrentError();
}
