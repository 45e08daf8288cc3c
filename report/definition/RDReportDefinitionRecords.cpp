// How a report definition is written to and read from the report file:
// record 102 with the definition's own fields, the owned items in their
// fixed order, and record 103.
#include "report/definition/RDReportDefinition.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDAreaPair.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/alerts/RDReportAlert.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"
#include "report/objects/RDXmlTag.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>
#include <type_traits>

namespace {

// While a definition's records are read, the readers of its nested records
// resolve their references in it rather than in the document's definition.
class DefinitionBeingRead {
public:
    // The previous definition is looked up before the new one is set, so scopes can nest: a
    // subreport read inside its main report hands the document back to the main report when it
    // ends. A null document makes the whole object do nothing.
    DefinitionBeingRead(RDReportDocument* document, RDReportDefinition* definition)
        : m_document(document), m_previous(document ? document->getDefinitionBeingRead() : nullptr)
    {
        if (m_document)
            m_document->setDefinitionBeingRead(definition);
    }
    // Being a destructor, this also runs on the many early returns of readRecords and serialize,
    // so a failed read does not leave the document pointing at a definition that is about to be
    // deleted.
    ~DefinitionBeingRead()
    {
        if (m_document)
            m_document->setDefinitionBeingRead(m_previous);
    }
    // A copy would put m_previous back a second time, possibly while another definition is being
    // read.
    DefinitionBeingRead(const DefinitionBeingRead&) = delete;
    DefinitionBeingRead& operator=(const DefinitionBeingRead&) = delete;

private:
    RDReportDocument* m_document;
    RDReportDefinition* m_previous;
};

// Reads `count` items with `create`, appending each to `list` with
// `dependant` registered on it; the first failure.
template <typename Item>
uint32_t readWatchedItems(CSRecordArchive& archive, uint16_t count, CSObjectArray& list, CSObject* dependant,
    uint32_t (*create)(CSRecordArchive&, Item*&))
{
    // On a failure the items added so far stay in `list` with their dependant registered; there is
    // no rollback, and the caller is expected to give up the whole read.
    for (uint16_t i = 0; i < count; ++i) {
        Item* item = nullptr;
        if (uint32_t status = create(archive, item))
            return status;
        // Until add succeeds the item belongs to this function, which is why a refused one is
        // deleted here. The dependant is registered only afterwards, so an item deleted here has
        // none.
        if (!list.add(item)) {
            delete item;
            return ReportError(Status::MemoryFull);
        }
        item->addDependent(dependant);
    }
    return 0;
}

} // namespace

// A subreport prints on the printer of its top-level definition, and readRecords accordingly drops
// the printer a subreport had stored. The readiness check comes before the pointer is taken
// because it may exchange m_printer. The definition keeps ownership of what is returned.
Printer* RDReportDefinition::getPrinter()
{
    RDReportDefinition* top = getTopLevelDefinition();
    top->replacePrinterIfNotReady();
    return top->m_printer.get();
}

FontManager* RDReportDefinition::getFontManager()
{
    // Fonts are realised on the printer's information context, so the
    // printer they are measured on is settled first.
    RDReportDefinition* top = getTopLevelDefinition();
    top->replacePrinterIfNotReady();
    return top->m_fontManager.get();
}

FontManager* RDReportDefinition::getFontManagerForReading()
{
    // A font read waits to be measured, and the manager settles the check
    // before it realises the first one, so reading a subreport's fonts after
    // its main report asks no print system.
    RDReportDefinition* top = getTopLevelDefinition();
    // Postponing works only when there is a manager to carry the check and a check still to be
    // made; in the other cases the ordinary path is taken, which settles the printer at once.
    if (!top->m_fontManager || !top->m_printerCheckPending)
        return getFontManager();
    // The callback holds a bare pointer to the top definition. That definition owns the manager
    // which keeps the callback, so the manager must not be handed to an owner that outlives it.
    top->m_fontManager->setPrinterCheck([top] { top->replacePrinterIfNotReady(); });
    return top->m_fontManager.get();
}

// Unlike getPrinter this does not climb to the top-level definition, so for a subreport the result
// can be null.
Printer* RDReportDefinition::getOwnPrinter()
{
    replacePrinterIfNotReady();
    return m_printer.get();
}

// The saved printer is the one store prefers over m_printer when it writes the printer record.
Printer* RDReportDefinition::getSavedPrinter()
{
    replacePrinterIfNotReady();
    return m_savedPrinter.get();
}

void RDReportDefinition::setOwnPrinter(std::unique_ptr<Printer> printer)
{
    // The old printer goes only once the font manager measures on the new
    // one (or on none): the manager would otherwise keep the old one's
    // address and reach through it when it goes.
    std::unique_ptr<Printer> old = std::move(m_printer);
    m_printer = std::move(printer);
    if (m_fontManager)
        m_fontManager->setPrinter(m_printer.get());
}

void RDReportDefinition::setFontManager(std::unique_ptr<FontManager> manager)
{
    m_fontManager = std::move(manager);
}

void RDReportDefinition::setReportPartLink(RDReportPartBookmark* bookmark)
{
    // Resetting the smart pointer to the bookmark it already holds would delete that bookmark and
    // keep its dead address, hence the comparison. Any other bookmark is owned from here on, and
    // null simply drops the link.
    if (bookmark != m_reportPartLink.get())
        m_reportPartLink.reset(bookmark);
}

// The file has room for one record selection, so the two filters in use are folded into one.
// `made` tells the caller whether it has to delete the result; when it is false the formula still
// belongs to the definition's side and must be left alone.
RDFieldDefinitionInterface* RDReportDefinition::chooseStoredRecordSelection(bool& made)
{
    made = false;
    RDFieldDefinitionInterface* record = m_recordSelectionFormula;
    RDFieldDefinitionInterface* viewTime = m_viewTimeSelectionFormula;
    // A formula with empty text counts as absent when choosing, yet the last return still hands
    // back a record formula with empty text. Such a formula is therefore stored, and null comes
    // back only when there is no record formula and no view-time text.
    bool recordText = record && !record->getFormulaText().IsEmpty();
    bool viewText = viewTime && !viewTime->getFormulaText().IsEmpty();
    if (recordText && viewText) {
        RDFieldDefinitionInterface* joined = m_fieldManager
            ? m_fieldManager->makeFormulaField(CString(), RDFieldDefinitionInterface::RecordSelection)
            : nullptr;
        // Without a field manager, or when it cannot make a formula, the record selection is
        // stored alone and the view-time condition is left out of the file.
        if (!joined)
            return record;
        // The parentheses keep each condition whole. With a record text of `a OR b` and a
        // view-time text of `c` the result is `(a OR b) AND (c)`; without them AND would bind to
        // `b` alone. The joined text is compiled in the record formula's syntax.
        joined->setFormulaText(
            u"(" + record->getFormulaText() + u") AND (" + viewTime->getFormulaText() + u")", record->getSyntax());
        // Two formulas that compile alone may not do so inside parentheses. The joined formula
        // then falls back to the record text, and the error is cleared so that saving does not
        // report it. `made` is still set, since the object is a new one either way.
        if (joined->compile() != 0) {
            ClearCurrentError();
            joined->setFormulaText(record->getFormulaText(), record->getSyntax());
        }
        made = true;
        return joined;
    }
    if (viewText)
        return viewTime;
    return record;
}

// ---- record 102 ----

uint32_t RDReportDefinition::storeHeaderRecord(CSRecordArchive& archive, bool recordSelection)
{
    // The order of the writes below is the file format, and readHeaderRecord takes the fields back
    // in the same order and widths. Each write is skipped once `status` is set, so the first
    // failure is the one returned.
    if (uint32_t status = archive.beginRecord(HeaderTag, RecordFormat::Version, 4))
        return status;
    auto writeShorts = [&archive](std::initializer_list<int32_t> values) -> uint32_t {
        for (int32_t value : values) {
            if (uint32_t status = archive.writeShort(static_cast<int16_t>(value)))
                return status;
        }
        return 0;
    };
    // Counts go out as unsigned words because the reader takes them into 16-bit unsigned counts:
    // 40000 fits here, while a signed short ends at 32767.
    auto writeWords = [&archive](std::initializer_list<int32_t> values) -> uint32_t {
        for (int32_t value : values) {
            if (uint32_t status = archive.writeWord(static_cast<uint16_t>(value)))
                return status;
        }
        return 0;
    };
    uint32_t status = archive.writePackedWord(m_reportKind);
    if (!status)
        status = archive.writePackedWord(m_creationWizardKind);
    if (!status)
        status = archive.writePackedWord(m_reportStyle);
    for (int32_t margin : m_pageMargins) {
        if (!status)
            status = archive.writeLong(margin);
    }
    // Most of these are presence flags, and readRecords relies on them to know which records
    // follow, so each must agree with the condition store uses for the same item. The two zeros
    // stand where the reader expects the record search and group search flags, so no search
    // formula is announced.
    if (!status)
        status = writeShorts({storesOlapCubeManager() ? 1 : 0, m_printer ? 1 : 0, recordSelection ? 1 : 0,
            m_groupSelectionFormula ? 1 : 0, 0, 0, m_horizontalRuler ? 1 : 0, m_performGroupingOnServer,
            m_compatibilityFlag});
    // The sizes tell the reader how many sort field and area pair records to read. The final zero
    // fills a word that the reader takes into `reserved` and drops.
    if (!status)
        status = writeWords({m_recordSortFields.getSize(), m_groupSortFields.getSize(), m_areaPairs.getSize(), 0});
    if (!status)
        status = writeShorts({m_suppressPrintingIfNoRecords, m_showAllHeadersOnDrillDown});
    if (!status)
        status = writeWords({m_burstingFields.getSize()});
    // The reader takes the leading 1 into `constant` and ignores it, but it has to be written to
    // keep the later fields in their places.
    if (!status)
        status = writeShorts({1, m_textCompatibility});
    if (!status)
        status = archive.writeLong(m_fontSizePercent);
    if (!status)
        status = writeShorts({m_alwaysSortLocally});
    if (!status)
        status = writeWords({m_alerts.getSize()});
    if (!status)
        status = writeShorts({m_displayAlertsOnRefresh});
    if (!status)
        status = writeWords({m_pageWidthMultiplier});
    if (!status)
        status = writeShorts({m_xmlUseObjectNames, m_xmlOption});
    // The tag is a record nested inside this one. The reader expects it right after the two
    // options, so a definition without a tag fails instead of leaving it out.
    if (!status)
        status = m_xmlTag ? m_xmlTag->store(archive) : ReportError(Status::NotSupported);
    if (!status)
        status = archive.writePackedWord(m_xmlNumber);
    if (!status)
        status = archive.writeString(m_xmlText);
    if (!status)
        status = writeShorts({m_reservedOption, m_rescaleMarginsWithPrinter});
    // Called for a null link as well, because the reader looks for a bookmark at this position
    // whenever the record has bytes left.
    if (!status)
        status = RDReportPartBookmark::writeBookmarkRecord(archive, m_reportPartLink.get());
    if (!status)
        status = writeShorts({m_verifyStoredProceduresPending, m_retainOriginalImageColorDepth, m_convertReportPartLinks});
    if (!status)
        status = archive.endRecord();
    return status;
}

// Fields that describe the definition go straight into its members. Those that announce later
// records, such as presence and counts, go into `flags`, which readRecords uses up as it reaches
// each record.
uint32_t RDReportDefinition::readHeaderRecord(CSRecordArchive& archive, RDStoredDefinitionFlags& flags)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(HeaderTag, version, RecordFormat::StopTag, length))
        return status;
    // Bytes this record's own fields consumed; nested records do not count.
    uint32_t counter = 0;
    uint32_t status = 0;
    // A target is assigned only after a successful read, so on a failure this field and the ones
    // after it keep the values they had. The cast follows the target's type, which lets one helper
    // serve members of different widths.
    auto readShortInto = [&](auto& target) {
        int16_t value = 0;
        if (!status)
            status = archive.readShort(value, counter);
        if (!status)
            target = static_cast<std::remove_reference_t<decltype(target)>>(value);
    };
    auto readWordInto = [&](auto& target) {
        uint16_t value = 0;
        if (!status)
            status = archive.readWord(value, counter);
        if (!status)
            target = static_cast<std::remove_reference_t<decltype(target)>>(value);
    };
    // The value arrives as an unsigned 16-bit word and is widened, so the member always ends up
    // between 0 and 65535.
    auto readPackedInto = [&](int32_t& target) {
        uint16_t value = 0;
        if (!status)
            status = archive.readPackedWord(value, counter);
        if (!status)
            target = value;
    };
    // Two ways to ask whether another field follows: more() compares the length of the record with
    // the bytes counted so far, while left() asks the archive itself. Both are false after a
    // failure, so no optional field is tried once a read has gone wrong.
    auto more = [&]() { return !status && length > counter; };
    auto left = [&]() { return !status && archive.bytesLeftInRecord() > 0; };

    readPackedInto(m_reportKind);
    readPackedInto(m_creationWizardKind);
    readPackedInto(m_reportStyle);
    for (int32_t& margin : m_pageMargins) {
        if (!status)
            status = archive.readLong(margin, counter);
    }
    readShortInto(flags.olap);
    readShortInto(flags.printer);
    readShortInto(flags.recordSelection);
    readShortInto(flags.groupSelection);
    readShortInto(flags.recordSearch);
    readShortInto(flags.groupSearch);
    readShortInto(flags.ruler);
    readShortInto(flags.groupingOnServer);
    readShortInto(m_compatibilityFlag);
    readWordInto(flags.recordSortFields);
    readWordInto(flags.groupSortFields);
    readWordInto(flags.areaPairs);
    uint16_t reserved = 0;
    readWordInto(reserved);
    // From here on the fields are optional. A shorter record simply ends earlier, and the members
    // it does not reach keep their present values instead of being treated as an error.
    if (more())
        readShortInto(m_suppressPrintingIfNoRecords);
    if (more())
        readShortInto(m_showAllHeadersOnDrillDown);
    if (more()) {
        readWordInto(flags.burstingFields);
        if (more()) {
            int16_t constant = 0;
            readShortInto(constant);
            if (more()) {
                // The text compatibility flag and the font size percentage come as a pair: once
                // the first is present the second is read without asking again.
                readShortInto(m_textCompatibility);
                if (!status)
                    status = archive.readLong(m_fontSizePercent, counter);
                if (more())
                    readShortInto(m_alwaysSortLocally);
            }
        }
    }
    if (more()) {
        readWordInto(flags.alerts);
        if (more())
            readShortInto(m_displayAlertsOnRefresh);
    }
    if (left())
        readWordInto(m_pageWidthMultiplier);
    if (more()) {
        readShortInto(m_xmlUseObjectNames);
        readShortInto(m_xmlOption);
        if (!status)
            status = m_xmlTag ? m_xmlTag->readRecord(archive) : ReportError(Status::NotSupported);
    }
    if (left()) {
        readPackedInto(m_xmlNumber);
        if (!status)
            status = archive.readString(m_xmlText, counter);
    }
    if (left())
        readShortInto(m_reservedOption);
    if (left())
        readShortInto(m_rescaleMarginsWithPrinter);
    if (left()) {
        // left() has just shown that `status` is zero, so overwriting it loses nothing. The link
        // is replaced only after a good read, and setReportPartLink then owns the bookmark.
        RDReportPartBookmark* bookmark = nullptr;
        status = RDReportPartBookmark::readBookmarkRecord(archive, bookmark, this, nullptr);
        if (!status)
            setReportPartLink(bookmark);
    }
    if (left())
        readShortInto(m_verifyStoredProceduresPending);
    if (left())
        readShortInto(m_retainOriginalImageColorDepth);
    if (left())
        readShortInto(m_convertReportPartLinks);
    // The record is closed only after a read without failure; otherwise the first error is handed
    // back as it stands.
    if (status)
        return status;
    return archive.endRecordRead();
}

// ---- record 108 ----

uint32_t RDReportDefinition::storeMultiColumnRecord(CSRecordArchive& archive) const
{
    const RDMultiColumnInfo& info = m_multiColumnInfo;
    // The order of the fields must match readMultiColumnRecord, which reads all of them without
    // asking whether bytes are left.
    uint32_t status = archive.beginRecord(MultiColumnTag, RecordFormat::Version, 1);
    if (!status)
        status = archive.writeString(info.name);
    if (!status)
        status = archive.writeString(info.secondText);
    for (int32_t measure : {info.detailWidth, info.detailHeight, info.horizontalGap, info.verticalGap}) {
        if (!status)
            status = archive.writeLong(measure);
    }
    if (!status)
        status = archive.writePackedWord(info.printingDirection);
    if (!status)
        status = archive.writeShort(info.formatGroupsWithMultipleColumns);
    if (!status)
        status = archive.endRecord();
    return status;
}

uint32_t RDReportDefinition::readMultiColumnRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(MultiColumnTag, version, RecordFormat::StopTag, length))
        return status;
    RDMultiColumnInfo& info = m_multiColumnInfo;
    uint32_t status = archive.readString(info.name);
    if (!status)
        status = archive.readString(info.secondText);
    // The list holds addresses, because a list of the values themselves would only have its copies
    // filled. The order is that of the writer: detail width, detail height, horizontal gap,
    // vertical gap.
    for (int32_t* measure : {&info.detailWidth, &info.detailHeight, &info.horizontalGap, &info.verticalGap}) {
        if (!status)
            status = archive.readLong(*measure);
    }
    // The packed word needs a 16-bit target while the member is wider, so it is read into a local
    // and widened once the read has succeeded.
    uint16_t direction = 0;
    if (!status)
        status = archive.readPackedWord(direction);
    if (!status) {
        info.printingDirection = direction;
        status = archive.readShort(info.formatGroupsWithMultipleColumns);
    }
    if (status)
        return status;
    return archive.endRecordRead();
}

// ---- the whole definition ----

bool RDReportDefinition::holdsDetailAreaPair() const
{
    // One detail pair is enough. Both readers use this after their area pairs are in, as the test
    // for a definition whose structure was lost.
    for (int32_t i = 0; i < getAreaPairCount(); ++i)
        if (getAreaPair(i)->getKind() == RDAreaPairCode::DetailKind)
            return true;
    return false;
}

bool RDReportDefinition::holdsFieldsWithoutRecords() const
{
    // Without a field manager the answer is false, so such a definition passes checkStorable;
    // store then refuses it when it reaches the fields.
    return m_fieldManager && m_fieldManager->holdsFieldsWithoutRecords();
}

uint32_t RDReportDefinition::checkStorable()
{
    // An object whose kind has no record form refuses its own store.
    if (holdsFieldsWithoutRecords())
        return ReportError(Status::NotSupported);
    return 0;
}

uint32_t RDReportDefinition::store(CSRecordArchive& archive)
{
    // The check stands before the first write, so a definition refused here has put nothing into
    // the archive.
    if (uint32_t status = checkStorable())
        return status;
    bool made = false;
    RDFieldDefinitionInterface* selection = chooseStoredRecordSelection(made);
    // Only a formula made for this store is owned here, and it is deleted on every way out. For an
    // existing formula the pointer stays null, as deleting it would take it from the definition.
    std::unique_ptr<RDFieldDefinitionInterface> joined(made ? selection : nullptr);
    // Cubes nothing uses any more are dropped first, so that the header
    // says whether any are left to store.
    if (m_olapCubeManager)
        m_olapCubeManager->pruneUnused();
    // storeHeaderRecord asks the same question again for its flag. Nothing between here and there
    // may change the answer, or the header would announce a cube record that does not follow, or
    // fail to announce one that does.
    const bool storesCubes = storesOlapCubeManager();
    RDOLAPCubeManager* cubes = storesCubes ? getOlapCubeManager() : nullptr;
    if (storesCubes && !cubes)
        return ReportError(Status::MemoryFull);
    // The sequence from here to the end record is the one readRecords follows. Moving an item
    // means moving its counterpart there too.
    uint32_t status = storeDatabase(archive);
    if (!status)
        status = storeHeaderRecord(archive, selection != nullptr);
    // Whether a printer is stored depends on m_printer alone, matching the header flag; the saved
    // printer only decides which one is written. A saved printer without m_printer is not stored.
    if (!status && m_printer)
        status = (m_savedPrinter ? m_savedPrinter : m_printer)->store(archive);
    if (!status && cubes)
        status = cubes->storeRecord(archive);
    // The reader loads a field manager unconditionally, so a definition without one cannot be
    // stored. By now the database and the header are already written.
    if (!status)
        status = m_fieldManager ? m_fieldManager->store(archive) : ReportError(Status::NotSupported);
    if (!status)
        status = storeMultiColumnRecord(archive);
    if (!status && selection)
        status = selection->store(archive);
    if (!status && m_groupSelectionFormula)
        status = m_groupSelectionFormula->store(archive);
    // Record sort fields come before group sort fields, the order in which the reader uses their
    // two counts. The `!status` in each loop condition stops the writing at the first failure.
    for (const RDSortFieldList* list : {&m_recordSortFields, &m_groupSortFields}) {
        for (int32_t i = 0; !status && i < list->getSize(); ++i)
            status = list->field(i)->store(archive);
    }
    for (int32_t i = 0; !status && i < m_areaPairs.getSize(); ++i)
        status = m_areaPairs.pair(i)->store(archive);
    if (!status && m_horizontalRuler)
        status = m_horizontalRuler->store(archive);
    for (int32_t i = 0; !status && i < m_burstingFields.getSize(); ++i)
        status = m_burstingFields.field(i)->store(archive);
    for (int32_t i = 0; !status && i < m_alerts.getSize(); ++i)
        status = static_cast<RDReportAlert*>(m_alerts.getAt(i))->store(archive);
    if (!status)
        status = m_reportOptions.store(archive);
    // The end record has no content. It lets the reader confirm that the definition was read to
    // its end.
    if (!status)
        status = archive.beginRecord(EndTag, RecordFormat::Version, 0);
    if (!status)
        status = archive.endRecord();
    return status;
}

uint32_t RDReportDefinition::readDefinition(CSRecordArchive& archive, RDReportDefinition*& definition)
{
    definition = nullptr;
    // `made` owns the definition until every record is in, so each failure below deletes the
    // half-read object and leaves the caller's pointer null.
    std::unique_ptr<RDReportDefinition> made(new (std::nothrow) RDReportDefinition(RecordFormat::reportDocument(archive)));
    if (!made)
        return ReportError(Status::MemoryFull);
    // The interface has to exist before readRecords, whose first step is loadDatabase: with no
    // interface that call returns success without reading anything.
    if (uint32_t status = made->createDataInterface())
        return status;
    if (uint32_t status = made->readRecords(archive))
        return status;
    definition = made.release();
    // The document receives the definition only once it is complete. During the read, nested
    // readers find it through DefinitionBeingRead instead.
    if (RDReportDocument* document = definition->getDocument())
        document->setReportDefinition(definition);
    return 0;
}

uint32_t RDReportDefinition::createEmptySelectionFormula(uint32_t useKind)
{
    RDFieldDefinitionInterface* formula = m_fieldManager ? m_fieldManager->newUnnamedFormulaField(useKind) : nullptr;
    // A definition without a field manager is reported the same way as a formula that could not be
    // made.
    if (!formula)
        return ReportError(Status::MemoryFull);
    setSelectionFormula(useKind, formula);
    return 0;
}

// With a null `kept` the formula is read only to move the archive past its record, and is then
// deleted.
uint32_t RDReportDefinition::readSelectionFormula(CSRecordArchive& archive, RDFieldDefinitionInterface** kept)
{
    RDFieldDefinitionInterface* formula = nullptr;
    if (!m_fieldManager)
        return ReportError(Status::NotSupported);
    if (uint32_t status = m_fieldManager->readFormulaField(archive, formula))
        return status;
    if (!kept) {
        delete formula;
        return 0;
    }
    // The field manager owns the formula once addField succeeds, so the pointer handed out is not
    // for the caller to delete. If addField refuses it, the formula is still ours and is deleted
    // here, with `*kept` left untouched.
    if (!m_fieldManager->addField(formula)) {
        delete formula;
        return ReportError(Status::MemoryFull);
    }
    *kept = formula;
    return 0;
}

uint32_t RDReportDefinition::readOlapCubeManager(CSRecordArchive& archive, bool stored)
{
    // The old manager goes first in either case, so a failed read leaves the definition without
    // cubes, not with those of its earlier state.
    m_olapCubeManager.reset();
    if (stored) {
        RDOLAPCubeManager* read = nullptr;
        if (uint32_t status = RDOLAPCubeManager::readFromArchive(archive, read))
            return status;
        m_olapCubeManager.reset(read);
        return 0;
    }
    // Nothing was stored and the member has just been emptied, so getOlapCubeManager is relied on
    // to supply a manager; null is taken as lack of memory.
    return getOlapCubeManager() ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDReportDefinition::readRecords(CSRecordArchive& archive)
{
    // Stays in force until the function returns, covering the nested records of every part below.
    DefinitionBeingRead reading(RecordFormat::reportDocument(archive), this);
    if (uint32_t status = loadDatabase(archive))
        return status;
    RDStoredDefinitionFlags flags;
    if (uint32_t status = readHeaderRecord(archive, flags))
        return status;
    // This has to follow the header, since it overrides two values just read from it. A report of
    // version 7 takes both from the designer options when the option is on; one of version 8 keeps
    // what its header said.
    if (m_document && m_document->getVersionMajor() < 8) {
        RDDesignerOptions options = GetDesignerOptions();
        if (options.use70TextCompatibility) {
            m_textCompatibility = options.use70TextCompatibility;
            m_fontSizePercent = options.multiplyFontSize;
        }
    }
    // The header's value is overridden here as well: a report of version 8 gets the pending
    // verification whatever it stored, and one of version 9 keeps its own setting.
    if (m_document && m_document->getVersionMajor() < 9)
        m_verifyStoredProceduresPending = 1;
    setPerformGroupingOnServer(flags.groupingOnServer != 0, true);
    // The record is read even for a subreport, whose printer is dropped a few lines below, because
    // the archive has to move past it before the next record can be read.
    if (flags.printer) {
        if (uint32_t status = readPrinterRecord(archive, m_printer))
            return status;
    }
    // Only a top-level definition gets a font manager, as getFontManager always asks the top one.
    // It measures on the printer just read, or on none if the header announced none.
    if (!getParentDefinition()) {
        m_fontManager.reset(new (std::nothrow) FontManager(m_printer.get()));
        if (!m_fontManager)
            return ReportError(Status::MemoryFull);
    } else {
        m_printer.reset();
    }
    if (uint32_t status = readOlapCubeManager(archive, flags.olap != 0))
        return status;
    RDFieldManagerInterface* fields = nullptr;
    if (uint32_t status = RDFieldManagerInterface::createAndLoad(archive, this, fields))
        return status;
    // The formulas the definition held belong to the manager being replaced.
    for (uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection,
             RDFieldDefinitionInterface::RecordSearch, RDFieldDefinitionInterface::GroupSearch,
             RDFieldDefinitionInterface::ViewTimeSelection})
        setSelectionFormula(useKind, nullptr);
    setFieldManager(fields);
    if (m_dataInterface) {
        if (uint32_t status = m_dataInterface->nameUnnamedGroups())
            return status;
    }
    if (uint32_t status = readMultiColumnRecord(archive))
        return status;
    // The selections are kept; stored search formulas are read and dropped,
    // every report starting with empty ones.
    struct StoredFormula {
        int16_t present;
        uint32_t useKind;
        bool kept;
    };
    // The rows stand in the order in which the formulas are read from the file, so they must not
    // be rearranged.
    const StoredFormula stored[] = {
        {flags.recordSelection, RDFieldDefinitionInterface::RecordSelection, true},
        {flags.groupSelection, RDFieldDefinitionInterface::GroupSelection, true},
        {flags.recordSearch, RDFieldDefinitionInterface::RecordSearch, false},
        {flags.groupSearch, RDFieldDefinitionInterface::GroupSearch, false},
    };
    for (const StoredFormula& entry : stored) {
        // Say the flags are 1, 0, 1, 0. The record selection is read and kept, the group selection
        // is created empty, the stored record search is read, dropped and replaced by an empty
        // one, and the group search is created empty. Each use kind thus ends up with a formula.
        if (!entry.present || !entry.kept) {
            if (entry.present) {
                if (uint32_t status = readSelectionFormula(archive, nullptr))
                    return status;
            }
            if (uint32_t status = createEmptySelectionFormula(entry.useKind))
                return status;
            continue;
        }
        RDFieldDefinitionInterface* formula = nullptr;
        if (uint32_t status = readSelectionFormula(archive, &formula))
            return status;
        setSelectionFormula(entry.useKind, formula);
    }
    // The file does not keep the view-time selection; it starts empty,
    // before the field manager finishes what refers to it.
    if (uint32_t made = createEmptySelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection))
        return made;
    if (uint32_t status = readWatchedItems(archive, flags.recordSortFields, m_recordSortFields, this,
            RDSortField::createSortFieldFromRecord))
        return status;
    if (uint32_t status = readWatchedItems(archive, flags.groupSortFields, m_groupSortFields, this,
            RDSortField::createSortFieldFromRecord))
        return status;
    for (uint16_t i = 0; i < flags.areaPairs; ++i) {
        RDAreaPair* pair = nullptr;
        if (uint32_t status = readAreaPair(archive, pair))
            return status;
        // The definition owns the pair once it is appended; a refused pair is still ours to
        // delete.
        if (!appendAreaPair(pair)) {
            delete pair;
            return ReportError(Status::MemoryFull);
        }
    }
    // Every definition has its details: one read without them lost its
    // structure to damage, and saving it would write the loss back.
    if (!holdsDetailAreaPair())
        return ReportError(Status::InvalidTlvRecord);
    // The loops below go through m_sections, which is derived from the area pairs. It can be built
    // only when all pairs are in, and must be built before any of those loops.
    rebuildSectionList();
    if (uint32_t status = m_fieldManager->finishLoading())
        return status;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            if (uint32_t status = section->getObject(j)->resolveAfterLoad())
                return status;
        }
    }
    convertReportPartLinks();
    // Attributes that name fields are bound once every object is there.
    if (uint32_t status = forEachXmlTag([this](RDXmlTag& tag) -> uint32_t {
            tag.resolveAttributes(*this);
            return 0;
        }))
        return status;
    int32_t textures = 0;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        const RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j)
            textures += section->getObject(j)->getTextureCount();
    }
    // The counts are added up first, so there is one call for the whole definition instead of one
    // for each object. The warning belongs to the top-level definition, so a main report and its
    // subreports share it.
    if (textures > 0)
        getTopLevelDefinition()->getMissingTexturesWarning().show(m_document);
    if (flags.ruler) {
        RDHorizontalRulerDefinition* ruler = nullptr;
        if (uint32_t status = createHorizontalRulerFromRecord(archive, ruler))
            return status;
        m_horizontalRuler.reset(ruler);
    }
    if (uint32_t status = readWatchedItems(archive, flags.burstingFields, m_burstingFields, this,
            RDBurstingField::createFromRecord))
        return status;
    for (uint16_t i = 0; i < flags.alerts; ++i) {
        RDReportAlert* alert = nullptr;
        // Alerts are read after the field manager has finished loading, which linkAlertFormulas
        // depends on to tie each alert to its formulas.
        if (uint32_t status = RDReportAlert::createFromRecord(this, archive, alert))
            return status;
        if (!m_alerts.add(alert)) {
            delete alert;
            return ReportError(Status::MemoryFull);
        }
        alert->addDependent(this);
        alert->addReference();
        m_fieldManager->linkAlertFormulas(*alert);
    }
    // A report may lack the options record. That one status is accepted, its error is cleared, and
    // the options stay as they were; any other failure ends the read.
    uint32_t status = m_reportOptions.load(archive);
    if (status && status != Status::TslvRecordNotFound)
        return status;
    if (status)
        ClearCurrentError();
    // Case-sensitive data gives mode 0, other data mode 1. The mode is set after the options are
    // loaded, so that it follows the stored choice.
    setStringCompareMode(m_reportOptions.caseSensitiveSQLData ? 0 : 1);
    for (int32_t i = 0; i < m_olapGridObjects.getSize(); ++i) {
        if (uint32_t finished = static_cast<RDReportObject*>(m_olapGridObjects.getAt(i))->finishLoading())
            return finished;
    }
    // A definition that breaks off before its end record fails here, even though all the items
    // announced by the header were read.
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t found = archive.findRecord(EndTag, version, RecordFormat::StopTag, length))
        return found;
    if (uint32_t closed = archive.endRecordRead())
        return closed;
    // Left until the end record is confirmed, so names are completed only for a definition that
    // was read whole.
    for (int32_t i = 0; i < m_sections.getSize(); ++i)
        m_sections.section(i)->finishNaming();
    return 0;
}

// ---- the legacy archive ----

namespace {

// A legacy object of any class that the reader has no use for: read and
// deleted.
uint32_t skipLegacyObject(CSArchive& archive)
{
    CObject* object = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, object))
        return status;
    // Disposal goes through the archive because it keeps track of the objects it has loaded; a
    // plain delete would leave it with a dead address.
    archive.discardLoadedObject(object);
    return 0;
}

// Reads an owned object of `expected` into `kept`.
template <typename Object>
uint32_t readLegacyOwned(CSArchive& archive, const CRuntimeClass* expected, std::unique_ptr<Object>& kept)
{
    CObject* object = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(expected, object))
        return status;
    // The cast relies on the class passed as `expected`, so the two must name the same type.
    // Success can still bring a null object, which callers have to test for; on a failure `kept`
    // is unchanged.
    kept.reset(static_cast<Object*>(object));
    return 0;
}

} // namespace

uint32_t RDReportDefinition::serialize(CSArchive& archive)
{
    // Ties the two constants together at compile time, so that changing one without the other does
    // not build.
    static_assert(LegacyFirstVersion == RecordFormat::LegacyVersion);
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::beginLegacyLoad(
            archive, [&] { return CSObject::serialize(archive); }, LegacyLastVersion, version))
        return status;
    // A document or data interface that is already there is kept; this path can also start with a
    // definition that has neither.
    if (!m_document)
        m_document = RecordFormat::reportDocument(archive);
    DefinitionBeingRead reading(m_document, this);
    if (!m_dataInterface) {
        if (uint32_t status = createDataInterface())
            return status;
    }
    // The database definition of an older report is kept beside the
    // archive, and its version is the one that wrote the report.
    if (!m_dataInterface)
        return ReportError(Status::NotSupported);
    RDDataInterfaceBase::WriterVersion writer;
    if (uint32_t status = m_dataInterface->loadLegacyDatabase(m_document ? m_document->getRootStorage() : nullptr, writer))
        return status;
    // The version comes out of the database load, so it can be set only now, before the layout,
    // formulas and structure are read under it.
    if (m_document)
        m_document->setVersion(writer.major, writer.minor, writer.third);
    // No version test is made here, unlike in readRecords: in the legacy archive the designer
    // option alone decides.
    const RDDesignerOptions options = GetDesignerOptions();
    if (options.use70TextCompatibility) {
        m_textCompatibility = options.use70TextCompatibility;
        m_fontSizePercent = options.multiplyFontSize;
    }
    // The three steps read consecutive parts of one archive, so their order is fixed. The last one
    // also needs the field manager that the second creates.
    if (uint32_t status = readLegacyLayout(archive, version))
        return status;
    if (uint32_t status = readLegacyFormulas(archive))
        return status;
    return readLegacyStructure(archive, version);
}

uint32_t RDReportDefinition::readLegacyLayout(CSArchive& archive, uint16_t version)
{
    for (int32_t* kind : {&m_reportKind, &m_creationWizardKind, &m_reportStyle}) {
        if (uint32_t status = archive.readShortAsLongSafe(*kind))
            return status;
    }
    uint16_t layoutVersion = 0;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive, 0x501, layoutVersion))
        return status;
    // The values are collected in a local and copied over once all are read, so a failure halfway
    // leaves m_multiColumnInfo as it was.
    RDMultiColumnInfo layout;
    if (uint32_t status = archive.readStringSafe(layout.name))
        return status;
    if (uint32_t status = archive.readStringSafe(layout.secondText))
        return status;
    for (int32_t* measure : {&layout.detailWidth, &layout.detailHeight, &layout.horizontalGap, &layout.verticalGap}) {
        if (uint32_t status = archive.readLongSafe(*measure))
            return status;
    }
    if (uint32_t status = archive.readShortAsLongSafe(layout.printingDirection))
        return status;
    // The layout carries its own version, separate from the definition's. Only 0x501 has this last
    // field; for another version it keeps the value a new RDMultiColumnInfo starts with.
    if (layoutVersion == 0x501) {
        if (uint32_t status = archive.readShortSafe(layout.formatGroupsWithMultipleColumns))
            return status;
    }
    m_multiColumnInfo = layout;
    // Printer and font manager are read for every definition, since the archive must move past
    // them. For a subreport the two locals then delete what was read.
    std::unique_ptr<Printer> printer;
    if (uint32_t status = readLegacyOwned(archive, RUNTIME_CLASS(Printer), printer))
        return status;
    std::unique_ptr<FontManager> fonts;
    if (uint32_t status = readLegacyOwned(archive, RUNTIME_CLASS(FontManager), fonts))
        return status;
    if (getParentDefinition()) {
        m_printer.reset();
        m_fontManager.reset();
    } else {
        m_printer = std::move(printer);
        // The archive may hold no font manager, and then one is made. The call after it points a
        // manager that came from the archive at the printer just taken over; for a new one it
        // repeats what the constructor was given.
        if (!fonts)
            fonts.reset(new (std::nothrow) FontManager(m_printer.get()));
        if (!fonts)
            return ReportError(Status::MemoryFull);
        fonts->setPrinter(m_printer.get());
        m_fontManager = std::move(fonts);
    }
    // The text-layout manager of older reports: its layouts are made again.
    if (uint32_t status = skipLegacyObject(archive))
        return status;
    m_olapCubeManager.reset();
    if (version >= 0x502) {
        std::unique_ptr<RDOLAPCubeManager> cubes;
        if (uint32_t status = readLegacyOwned(archive, RUNTIME_CLASS(RDOLAPCubeManager), cubes))
            return status;
        // The archive may hold a null cube manager. One that was read is tied to this definition
        // and to the document's path before it is kept; otherwise getOlapCubeManager at the end is
        // relied on to supply one.
        if (cubes) {
            cubes->setOwner(this);
            if (m_document)
                cubes->setReportPath(m_document->GetPathName());
            m_olapCubeManager = std::move(cubes);
        }
    }
    return getOlapCubeManager() ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDReportDefinition::readLegacyFormula(CSArchive& archive, uint32_t useKind, bool keep)
{
    std::unique_ptr<RDFieldDefinitionInterface> formula(m_fieldManager->makeFormulaField(CString(), useKind));
    if (!formula)
        return ReportError(Status::MemoryFull);
    // Reading the contents may replace the name with an empty one. The name the formula was made
    // with is kept aside so it can be given back before the formula joins the field manager.
    const CString madeName = formula->getName();
    // The formula was created here and not by the archive, so it is mapped by hand, and before its
    // contents are read. As with MFC archives, this keeps the numbering of loaded objects in step
    // for later references.
    if (uint32_t status = archive.mapObjectSafe(formula.get()))
        return status;
    if (uint32_t status = formula->serialize(archive)) {
        // The archive has to forget the formula before the smart pointer deletes it, or a later
        // reference could resolve to freed memory. The same holds for the two exits below that
        // drop it.
        archive.ForgetLoadedObject(formula.get());
        return status;
    }
    if (!keep) {
        archive.ForgetLoadedObject(formula.get());
        return 0;
    }
    if (formula->getName().IsEmpty())
        formula->setName(madeName);
    if (!m_fieldManager->addField(formula.get())) {
        archive.ForgetLoadedObject(formula.get());
        return ReportError(Status::MemoryFull);
    }
    // The field manager took ownership in addField, so the smart pointer must let go; the
    // selection merely refers to the same formula.
    setSelectionFormula(useKind, formula.release());
    return 0;
}

uint32_t RDReportDefinition::readLegacyFormulas(CSArchive& archive)
{
    RDFieldManagerInterface* fields = nullptr;
    if (uint32_t status = RDFieldManagerInterface::create(this, fields))
        return status;
    for (uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection,
             RDFieldDefinitionInterface::RecordSearch, RDFieldDefinitionInterface::GroupSearch,
             RDFieldDefinitionInterface::ViewTimeSelection})
        setSelectionFormula(useKind, nullptr);
    setFieldManager(fields);
    // The manager, too, is made here and not by the archive, so it is mapped before its contents
    // are loaded, just as each formula is.
    if (uint32_t status = archive.mapObjectSafe(fields))
        return status;
    if (uint32_t status = fields->loadLegacy(archive))
        return status;
    if (m_dataInterface) {
        if (uint32_t status = m_dataInterface->nameUnnamedGroups())
            return status;
    }
    // The selections are kept; each search formula stored is read and
    // dropped, the report starting with an empty one.
    const struct {
        uint32_t useKind;
        bool keep;
    } stored[] = {
        {RDFieldDefinitionInterface::RecordSelection, true},
        {RDFieldDefinitionInterface::GroupSelection, true},
        {RDFieldDefinitionInterface::RecordSearch, false},
        {RDFieldDefinitionInterface::GroupSearch, false},
    };
    // There are no presence flags in the legacy archive: all four formulas are read, in this
    // order. The first two are kept, and each of the others is followed by an empty replacement.
    for (const auto& entry : stored) {
        if (uint32_t status = readLegacyFormula(archive, entry.useKind, entry.keep))
            return status;
        if (!entry.keep) {
            if (uint32_t status = createEmptySelectionFormula(entry.useKind))
                return status;
        }
    }
    return 0;
}

uint32_t RDReportDefinition::readLegacyStructure(CSArchive& archive, uint16_t version)
{
    // Read into a local so that the definition's margins change only when all four values have
    // arrived.
    std::array<int32_t, 4> margins{};
    for (int32_t& margin : margins) {
        if (uint32_t status = archive.readLongSafe(margin))
            return status;
    }
    m_pageMargins = margins;
    for (RDSortFieldList* list : {&m_recordSortFields, &m_groupSortFields}) {
        CSObArray read;
        uint32_t status = read.serializeOwned(archive, RUNTIME_CLASS(RDSortField));
        // The fields read before a failure, or that the list cannot take,
        // are deleted here; a damaged list may name no field in a place.
        for (int32_t i = 0; i < read.getSize(); ++i) {
            // With three entries of which the second is null, the first joins the list and gets
            // its dependant, the second sets the error, and the third is deleted. Deleting the
            // null entry does nothing.
            if (!status && !read.getAt(i))
                status = ReportError(Status::InvalidTlvRecord);
            if (!status && !list->add(read.getAt(i)))
                status = ReportError(Status::MemoryFull);
            if (status)
                delete read.getAt(i);
            else
                static_cast<RDSortField*>(read.getAt(i))->addDependent(this);
        }
        // Every field now belongs to the list or has been deleted, so the array only lets go of
        // its pointers.
        read.setSize(0);
        if (status)
            return status;
    }
    CSObArray pairs;
    uint32_t status = pairs.serializeOwned(archive, RUNTIME_CLASS(RDAreaPair));
    // Once `status` is set, by the read or by a refused pair, the remaining pairs are deleted
    // here. Those already appended stay with the definition.
    for (int32_t i = 0; i < pairs.getSize(); ++i) {
        auto* pair = static_cast<RDAreaPair*>(pairs.getAt(i));
        if (!status && !appendAreaPair(pair))
            status = ReportError(Status::MemoryFull);
        if (status)
            delete pair;
    }
    pairs.setSize(0);
    if (status)
        return status;
    // Every definition has its details: one read without them lost its
    // structure to damage, and saving it would write the loss back.
    if (!holdsDetailAreaPair())
        return ReportError(Status::InvalidTlvRecord);
    std::unique_ptr<RDHorizontalRulerDefinition> ruler;
    if (uint32_t read = readLegacyOwned(archive, RUNTIME_CLASS(RDHorizontalRulerDefinition), ruler))
        return read;
    // An archive without a ruler leaves the present one in place.
    if (ruler)
        m_horizontalRuler = std::move(ruler);
    // The stored section list names the sections the areas own; the list
    // is rebuilt from the areas in its fixed order.
    {
        // The references are read only to move the archive past them. Emptying the array deletes
        // no section, since the areas own them.
        CSObArray sections;
        status = sections.serializeReferences(archive, RUNTIME_CLASS(RDSection));
        sections.setSize(0);
        if (status)
            return status;
    }
    rebuildSectionList();
    if (uint32_t read = m_reportLinks.serializeOwned(archive, RUNTIME_CLASS(CSObject)))
        return read;
    setStringCompareMode(m_reportOptions.caseSensitiveSQLData ? 0 : 1);
    // The grids registered themselves while their sections were read; the
    // stored lists give their order, and a grid the list misses keeps its
    // place after them.
    struct GridList {
        uint16_t since;
        CSObjectArray* list;
    };
    // Each list exists from a certain version on: an archive of 0x501 holds only the cross-tab
    // list, one of 0x502 holds both. Reading a list the archive lacks would consume the data that
    // follows.
    const GridList grids[] = {{0x501, &m_crossTabObjects}, {0x502, &m_olapGridObjects}};
    for (const GridList& grid : grids) {
        if (version < grid.since)
            continue;
        CSObArray read;
        status = read.serializeReferences(archive, RUNTIME_CLASS(RDReportObject));
        if (!status) {
            // Collects the grids that the stored list does not name. With A, B, C registered and
            // C, A stored, this holds B, and the list is refilled as C, A, B.
            CSObArray registered;
            for (int32_t i = 0; !status && i < grid.list->getSize(); ++i) {
                if (read.find(grid.list->getAt(i)) < 0 && !registered.add(grid.list->getAt(i)))
                    status = ReportError(Status::MemoryFull);
            }
            if (!status) {
                // Emptied only after the unnamed grids were set aside, since this list was the one
                // place here that held them.
                grid.list->setSize(0);
                for (CSObArray* part : {&read, &registered}) {
                    for (int32_t i = 0; !status && i < part->getSize(); ++i) {
                        // The search drops repeats, so a grid stored twice appears once, at its
                        // first position.
                        if (grid.list->find(part->getAt(i)) < 0 && !grid.list->add(part->getAt(i)))
                            status = ReportError(Status::MemoryFull);
                    }
                }
            }
            registered.setSize(0);
        }
        read.setSize(0);
        if (status)
            return status;
    }
    // Created before finishLoading, as in readRecords, so the formula exists when the field
    // manager settles what refers to it.
    if (uint32_t made = createEmptySelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection))
        return made;
    if (uint32_t finished = m_fieldManager->finishLoading())
        return finished;
    // Set for every legacy report, in line with readRecords, which does the same for versions
    // below 9.
    m_verifyStoredProceduresPending = 1;
    for (int32_t i = 0; i < m_olapGridObjects.getSize(); ++i) {
        if (uint32_t finished = static_cast<RDReportObject*>(m_olapGridObjects.getAt(i))->finishLoading())
            return finished;
    }
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            if (uint32_t resolved = object->resolveAfterLoad())
                return resolved;
            // An object that moved to another section (a chart leaving a
            // page area) leaves its successor at its place.
            if (j < section->getObjectCount() && section->getObject(j) != object)
                --j;
        }
    }
    // Runs after the loop above, when objects that change sections have reached their final one.
    for (int32_t i = 0; i < m_sections.getSize(); ++i)
        m_sections.section(i)->finishNaming();
    return 0;
}
