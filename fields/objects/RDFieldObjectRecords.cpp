// The stored forms of a field object: records 159 and 160 around its
// placement, the legacy form of older files, and the clipboard form with
// its paste reading.
#include "fields/objects/RDFieldObject.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <memory>

namespace {

// A null field passes through as null, so the readers can hand a reference that resolved to
// nothing straight to setFieldDefinition.
RDFieldDefinition* definitionOf(RDFieldDefinitionInterface* field)
{
    return field ? field->asFieldDefinition() : nullptr;
}

// Holds the report's structure change open while the formats are read and
// ends it on every way out. The end compiles without a refresh: a refresh
// takes every guideline of the report away, and the object pasted, or made
// again by an insert's redo, would find none to hang on.
class StructureChange {
public:
    explicit StructureChange(RDReportDefinition* definition) : m_definition(definition)
    {
        // A null definition turns both the begin and the end into no-ops, so the pair stays
        // balanced in either case.
        if (m_definition)
            m_definition->beginChangingStructure();
    }
    ~StructureChange()
    {
        // A destructor has no way to return a status, so the result of the end is dropped.
        if (m_definition)
            static_cast<void>(m_definition->endChangingStructure(1));
    }
    // A copy would end the same structure change a second time.
    StructureChange(const StructureChange&) = delete;
    StructureChange& operator=(const StructureChange&) = delete;

private:
    RDReportDefinition* m_definition;
};

} // namespace

bool RDFieldObject::isPercentageRunningTotal() const
{
    // The cast of a null m_field gives a null summary, and the && then stops before m_field is
    // dereferenced.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(m_field);
    return summary && m_field->isRunningTotalField() && summary->isPercentageSummary();
}

// Does nothing without installed services or a design format. store calls it twice around the
// placement, off and then on; loadAfterPlacement calls it to put back what store took out.
void RDFieldObject::setPercentFormat(bool on)
{
    const RDFieldObjectFormatServices* installed = RDFieldObjectFormatServices::get();
    if (RDFieldFormatInterface* format = getDesignFieldFormat(); installed && format)
        installed->setPercentFormat(*format, on);
}

// Needs both the field and its format in place, because the defaults depend on the field's value
// type. It ends in one of three ways: nothing to do, the work noted for later in the pending
// members, or the formats filled in at once.
uint32_t RDFieldObject::useSystemDefaultsIfAsked()
{
    if (!m_fieldFormat || !m_field || !m_fieldFormat->usesSystemDefaults())
        return 0;
    const RDFieldObjectFormatServices* installed = RDFieldObjectFormatServices::get();
    if (!installed)
        return ReportError(Status::MemoryFull);
    // Reading the locale's formats is most of the cost of reading a report
    // that is only described or checked.
    const int32_t valueType = m_field->getValueType();
    uint32_t locale = 0;
    // A true answer also fills in the locale, which is kept with the value type so that the later
    // initialisation works from the same inputs as one done now.
    if (installed->canInitTypeFormatLater(*m_fieldFormat, valueType, locale)) {
        m_pendingType = valueType;
        m_pendingGroupType = NoPendingType;
        m_pendingLocale = locale;
        // The flag is set last and with release order: a thread that sees it through an acquire
        // load also sees the type and locale written above. Setting it earlier could expose
        // half-written pending values.
        m_defaultsPending.store(true, std::memory_order_release);
        return 0;
    }
    // Reached when the work cannot wait; any failure is reported as a lack of memory, whatever
    // status the service gave.
    if (installed->getOrInitTypeFormat(*m_fieldFormat, valueType) != 0)
        return ReportError(Status::MemoryFull);
    return 0;
}

// Writes the object's record, its placement and the closing record, in the order the reading
// methods expect. storeAfterPlacement is virtual, so a derived kind can end its form differently.
uint32_t RDFieldObject::store(CSRecordArchive& archive)
{
    // Checked before the first write, so an object without a font colour or format is refused
    // without leaving a partial record in the archive.
    if (!RDReportObjectKinds::makerForRecord(RecordTag) || !m_fontColour || !getDesignFieldFormat())
        return ReportError(Status::NotSupported);
    if (uint32_t status = storeRecord(archive))
        return status;
    // A percentage running total keeps its percent format only while it is
    // shown: the stored format is the plain one.
    const bool percentage = isPercentageRunningTotal();
    if (percentage)
        setPercentFormat(false);
    // The status is held back instead of returned at once, because the percent format must be
    // switched on again even when the write fails; otherwise a failed save would change the live
    // object.
    const uint32_t status = storePlacement(archive);
    if (percentage)
        setPercentFormat(true);
    if (status)
        return status;
    return storeAfterPlacement(archive);
}

uint32_t RDFieldObject::storeAfterPlacement(CSRecordArchive& archive)
{
    // The closing record has no content; it marks where the placement ends, and loadAfterPlacement
    // looks for it.
    if (uint32_t status = archive.beginRecord(ClosingRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

// The base object's record is nested first, then come the field's name form, two item counts and
// three values that identify the field exactly. readRecord takes them in this order, so the two
// methods must change together.
uint32_t RDFieldObject::storeRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = RDReportObject::storeRecord(archive))
        return status;
    RDFieldManager* fields = m_field ? m_field->getFieldManager() : nullptr;
    if (uint32_t status = RDFieldManagerInterface::storeFieldDefinitionName(fields, m_field, archive))
        return status;
    // Two counts are written: the flagged items, then all items. With five items of which two are
    // flagged, the words are 2 and 5. A reader that knows just the first word takes 2.
    uint16_t flagged = 0;
    for (int32_t i = 0; i < m_items.getSize(); ++i)
        flagged = static_cast<uint16_t>(flagged + (m_items.item(i)->getFlag() ? 1 : 0));
    if (uint32_t status = archive.writeWord(flagged))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_items.getSize())))
        return status;
    const bool newer = fields && fields->isNewerSpecialVarField(m_field);
    if (uint32_t status = archive.writeShort(newer ? 1 : 0))
        return status;
    // Without a field manager the index is NoIndex and the newer mark above is 0, so a reader does
    // not look the field up by index.
    const uint16_t index = fields ? fields->getIndexInKind(m_field) : RDFieldManagerInterface::NoIndex;
    if (uint32_t status = archive.writeWord(index))
        return status;
    if (uint32_t status = archive.writePackedWord(m_field ? m_field->getFieldKind() : 0))
        return status;
    return archive.endRecord();
}

// Sets the field and remembers how many highlighting items to expect. The items themselves come
// with the placement, so this must run before loadPlacement.
uint32_t RDFieldObject::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = RDReportObject::readRecord(archive))
        return status;
    RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    RDFieldDefinitionInterface* field = nullptr;
    uint32_t counter = 0;
    if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionName(fields, field, archive, counter))
        return status;
    if (uint32_t status = setFieldDefinition(definitionOf(field)))
        return status;
    uint16_t flagged = 0;
    if (uint32_t status = archive.readWord(flagged))
        return status;
    // The flagged count stands in when the record ends here. When a second word follows, it
    // replaces the first: 2 and then 5 leaves m_itemsToRead at 5.
    m_itemsToRead = flagged;
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readWord(m_itemsToRead))
            return status;
    }
    // The last three values are optional as a group; a record that stops before them keeps the
    // field found by name.
    if (archive.bytesLeftInRecord() > 0) {
        int16_t newer = 0;
        uint16_t index = 0;
        uint16_t kind = 0;
        if (uint32_t status = archive.readShort(newer))
            return status;
        if (uint32_t status = archive.readWord(index))
            return status;
        if (uint32_t status = archive.readPackedWord(kind))
            return status;
        // The name form resolves a newer special variable to an older one;
        // the pair restores the right one.
        RDFieldDefinitionInterface* exact = newer && fields ? fields->getFieldDefinition(kind, index) : nullptr;
        // When the exact lookup finds nothing, the field resolved by name stays in place and the
        // read still succeeds.
        if (exact) {
            if (uint32_t status = setFieldDefinition(definitionOf(exact)))
                return status;
        }
    }
    return 0;
}

// Writes the base placement, font colour, field format and then each highlighting item. No item
// count is written here: loadPlacement relies on the one from the object's record.
uint32_t RDFieldObject::storePlacement(CSRecordArchive& archive)
{
    RDFieldFormatInterface* fieldFormat = getDesignFieldFormat();
    if (!m_fontColour || !fieldFormat)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDReportObject::storePlacement(archive))
        return status;
    if (uint32_t status = m_fontColour->store(archive))
        return status;
    if (uint32_t status = fieldFormat->store(archive))
        return status;
    for (int32_t i = 0; i < m_items.getSize(); ++i) {
        if (uint32_t status = m_items.item(i)->store(archive))
            return status;
    }
    return 0;
}

// Relies on m_field and m_itemsToRead from readRecord. The services are checked before anything is
// read, since they create both formats.
uint32_t RDFieldObject::loadPlacement(CSRecordArchive& archive, RDSection* section)
{
    const RDFieldObjectFormatServices* installed = RDFieldObjectFormatServices::get();
    if (!installed)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDReportObject::loadPlacement(archive, section))
        return status;
    RDFieldFontColourInterface* fontColour = nullptr;
    if (uint32_t status = installed->readFontColour(archive, fontColour))
        return status;
    // Handed to the object before the next read, so an early return further down leaves no loose
    // pointer behind.
    replaceDesignFontColour(fontColour);
    RDFieldFormatInterface* fieldFormat = nullptr;
    if (uint32_t status = installed->readFieldFormat(archive, fieldFormat))
        return status;
    replaceDesignFieldFormat(fieldFormat);
    // Has to follow the new field format, because that format says whether system defaults are
    // wanted.
    if (uint32_t status = useSystemDefaultsIfAsked())
        return status;
    // Both binding results are dropped on purpose: a format formula that does not bind does not
    // stop the object from loading.
    static_cast<void>(bindFormulasToField(m_field));
    static_cast<void>(bindFormulasToObject());
    // Deregisters while the old items still exist. Registration is switched on again after the
    // loop, once the new list is complete; a failed read returns with the list empty and the
    // object unregistered.
    registerWithHighlightFields(false);
    m_items.deleteAll();
    for (uint16_t i = 0; i < m_itemsToRead; ++i) {
        HighlightingItem* item = nullptr;
        uint32_t status = HighlightingItem::loadHighlightingItemRecord(archive, item, m_field);
        // The item is added only after a good load. If the list cannot take it, nobody else owns
        // it, so it is deleted here and the failure joins the common exit below.
        if (status == 0 && !m_items.add(item)) {
            delete item;
            status = ReportError(Status::MemoryFull);
        }
        if (status) {
            // A partly read list is dropped whole, so the object does not keep the first few items
            // of a longer set.
            m_items.deleteAll();
            return status;
        }
    }
    registerWithHighlightFields(true);
    return 0;
}

uint32_t RDFieldObject::loadAfterPlacement(CSRecordArchive& archive)
{
    // store wrote the plain format for a percentage running total, so the percent format is put
    // back here, when both the field and its format have been loaded.
    if (isPercentageRunningTotal())
        setPercentFormat(true);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(ClosingRecordTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

// Reads the older archive form: version, field reference, font colour object, field format object.
// Highlighting items are not read in this form.
uint32_t RDFieldObject::serialize(CSArchive& archive)
{
    // The base refuses an archive that is storing.
    if (uint32_t status = RDReportObject::serialize(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    RDFieldDefinition* field = nullptr;
    if (uint32_t status = archive.readObjectOfKindSafe(field))
        return status;
    if (uint32_t status = setFieldDefinition(field))
        return status;
    CObject* object = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, object))
        return status;
    auto* fontColour = dynamic_cast<RDFieldFontColourInterface*>(object);
    // A null object is accepted and means that no font colour was stored; only an object of
    // another type is refused. The archive is told to discard that one, as this field object does
    // not take it over.
    if (object && !fontColour) {
        archive.discardLoadedObject(object);
        return ReportError(Status::BadVersion);
    }
    replaceDesignFontColour(fontColour);
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, object))
        return status;
    auto* fieldFormat = dynamic_cast<RDFieldFormatInterface*>(object);
    if (object && !fieldFormat) {
        archive.discardLoadedObject(object);
        return ReportError(Status::BadVersion);
    }
    replaceDesignFieldFormat(fieldFormat);
    // A field object of an older file stored without its formats takes the
    // defaults a new one gets.
    if (const RDFieldObjectFormatServices* installed = RDFieldObjectFormatServices::get()) {
        // Each format is filled in separately, so a file that has one of the two keeps it and gets
        // a default for the other. Without installed services a missing one stays missing.
        if (!m_fieldFormat)
            replaceDesignFieldFormat(installed->makeFieldFormat());
        if (!m_fontColour)
            replaceDesignFontColour(installed->makeFontColour(nullptr, 0));
    }
    // Runs after the defaults are in place, so a format made just above is also asked whether it
    // follows the system.
    if (uint32_t status = useSystemDefaultsIfAsked())
        return status;
    return bindFormulasToField(m_field);
}

// Writes the clipboard form that loadLegacyForPaste reads back in the same order. Unlike store, it
// refuses an object without a field, since the field's identity has to be written.
uint32_t RDFieldObject::storeLegacy(CSArchive& archive)
{
    RDFieldFormatInterface* fieldFormat = getDesignFieldFormat();
    if (!m_field || !m_fontColour || !fieldFormat)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDReportObject::storeLegacy(archive))
        return status;
    if (uint32_t status = m_field->writeIdentity(archive))
        return status;
    if (uint32_t status = m_fontColour->storeClipboardForm(archive))
        return status;
    if (uint32_t status = fieldFormat->storeClipboardForm(archive))
        return status;
    // This form has a single item count directly before the items, so with three items the word 3
    // is followed by three item forms, flagged or not.
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_items.getSize())))
        return status;
    for (int32_t i = 0; i < m_items.getSize(); ++i) {
        if (uint32_t status = m_items.item(i)->storeLegacy(archive))
            return status;
    }
    return 0;
}

// Rebuilds a pasted object inside the report of the target section. The field reference is
// resolved against that report's manager, and the formats are loaded before the highlighting
// items.
uint32_t RDFieldObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    const RDFieldObjectFormatServices* installed = RDFieldObjectFormatServices::get();
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    // The formats' clipboard readers take the concrete manager, while the field and item readers
    // take the interface, so both pointers are kept. A failed cast ends the paste before anything
    // is read.
    auto* fields = dynamic_cast<RDFieldManager*>(manager);
    if (!installed || !fields)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDReportObject::loadLegacyForPaste(archive, source, section))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = manager->loadFieldDefinitionRef(archive, section, field))
        return status;
    {
        // The inner block limits how long the change is open: it ends before the item count is
        // read, and also on each early return inside the block.
        StructureChange change(definition);
        if (uint32_t status = setFieldDefinition(definitionOf(field)))
            return status;
        // Both formats are loaded into temporary owners. If either load fails, they are freed and
        // the object's present formats have not been replaced.
        std::unique_ptr<RDFieldFontColourInterface> fontColour(installed->makeFontColour(nullptr, 0));
        std::unique_ptr<RDFieldFormatInterface> fieldFormat(installed->makeFieldFormat());
        if (!fontColour || !fieldFormat)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = fontColour->loadClipboardForm(archive, fields))
            return status;
        if (uint32_t status = fieldFormat->loadClipboardForm(archive, fields))
            return status;
        replaceDesignFontColour(fontColour.release());
        replaceDesignFieldFormat(fieldFormat.release());
        static_cast<void>(bindFormulasToObject());
        // Here a failure to bind to the field ends the paste, while the result of binding to the
        // object, just above, is ignored.
        if (uint32_t status = bindFormulasToField(m_field))
            return status;
    }
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    registerWithHighlightFields(false);
    m_items.deleteAll();
    for (uint16_t i = 0; i < count; ++i) {
        HighlightingItem* item = nullptr;
        // Items in this form are read with the target report's field manager, where loadPlacement
        // passes the object's own field.
        uint32_t status = HighlightingItem::loadHighlightingItemLegacy(archive, item, manager);
        if (status == 0 && !m_items.add(item)) {
            delete item;
            status = ReportError(Status::MemoryFull);
        }
        if (status) {
            m_items.deleteAll();
            return status;
        }
    }
    registerWithHighlightFields(true);
    // Rebuilt once all the items are in the list and registered; a failure here does not undo the
    // paste.
    static_cast<void>(rebuildHighlightFormulas());
    return 0;
}
