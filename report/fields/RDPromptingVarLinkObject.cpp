/*
 * Ties fields of the main report to parameters of a subreport and carries those links through
 * three storage forms: tagged records, the older object archive and a plain snapshot. An item
 * keeps live field pointers beside the numbers that stand for them in storage: a parameter number,
 * and the kind and index of the subreport field. Loading restores the main field and the numbers;
 * resolve() later turns the numbers into pointers with the subreport's field manager, and storing
 * refreshes them from the pointers first. The link object owns the items and keeps a flag that
 * drops when links are added or removed through it and rises again in removeIncompleteLinks().
 */
#include "report/fields/RDPromptingVarLinkObject.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"
#include "report/document/ReportStatus.h"

#include <memory>
#include <new>

// The list is only dynamic, not serial: it is a member of the link object and is filled in place,
// so the archive never has to create one by class name as it does for the other three.
IMPLEMENT_SERIAL(RDPromptingVarLinkItem, CSObjectWithDependencies, 0)
IMPLEMENT_DYNAMIC(RDPromptingVarLinkList, CSObjectArray)
IMPLEMENT_SERIAL(RDPromptingVarLinkObject, CSObject, 0)
IMPLEMENT_SERIAL(RDSubreportPromptingVarLinkObject, RDPromptingVarLinkObject, 0)

RDPromptingVarLinkItem::RDPromptingVarLinkItem(RDFieldDefinitionInterface* parameterField,
    RDFieldDefinitionInterface* mainField, RDFieldDefinitionInterface* subreportField)
{
    // The setters are used because the item must become a dependant of each field, and because
    // setSubreportField() also derives the kind.
    setParameterField(parameterField);
    setMainField(mainField);
    setSubreportField(subreportField);
}

RDPromptingVarLinkItem::~RDPromptingVarLinkItem()
{
    setMainField(nullptr);
    setParameterField(nullptr);
    // Released directly rather than through setSubreportField(), whose extra work, resetting the
    // kind, has no use in an item that is going away.
    AssignFieldDefinitionRef(m_subreportField, static_cast<RDFieldDefinitionInterface*>(nullptr), this, 0);
}

void RDPromptingVarLinkItem::update(CSObject* sender, int32_t hint, void*)
{
    if (hint != 2 || !sender)
        return;
    // The null test above matters here: a null sender would otherwise equal any reference that is
    // unset.
    if (sender != m_mainField && sender != m_parameterField && sender != m_subreportField)
        return;
    // The item stays in its list with isComplete() false until removeIncompleteLinks() deletes it.
    // The parameter number keeps its value, while the subreport kind falls back to -1.
    setMainField(nullptr);
    setParameterField(nullptr);
    setSubreportField(nullptr);
}

bool RDPromptingVarLinkItem::matchesParameter(const uint16_t* number) const
{
    // The number is asked of the live parameter field, not taken from m_parameterNumber, so an
    // item that was loaded but not yet resolved cannot be found by its stored number.
    auto* parameter = RDFieldDefinitionInterface::ofKind(m_parameterField, RDFieldDefinitionInterface::ParameterKind);
    return number && parameter && parameter->getParameterNumber() == *number;
}

void RDPromptingVarLinkItem::setMainField(RDFieldDefinitionInterface* field)
{
    AssignFieldDefinitionRef(m_mainField, field, this, 0);
}

void RDPromptingVarLinkItem::setParameterField(RDFieldDefinitionInterface* field)
{
    AssignFieldDefinitionRef(m_parameterField, field, this, 0);
}

void RDPromptingVarLinkItem::setSubreportField(RDFieldDefinitionInterface* field)
{
    AssignFieldDefinitionRef(m_subreportField, field, this, 0);
    // A kind of -1 also steers resolve(), which then searches by name. The index is not updated
    // here; it follows the field only when refreshForStore() runs, so getSubreportFieldIndex() may
    // be behind until then.
    m_subreportFieldKind = field ? field->getFieldKind() : -1;
}

// Both writers call this before their first write, so a link without its two required fields
// leaves nothing half written. An item that was loaded but never resolved has no parameter field
// and is refused as well.
bool RDPromptingVarLinkItem::refreshForStore()
{
    if (!m_parameterField || !m_mainField)
        return false;
    // When the field is not of the parameter kind, the number already held is kept.
    if (auto* parameter
        = RDFieldDefinitionInterface::ofKind(m_parameterField, RDFieldDefinitionInterface::ParameterKind))
        m_parameterNumber = parameter->getParameterNumber();
    if (m_subreportField) {
        RDFieldManagerInterface* manager = m_subreportField->getFieldManagerInterface();
        // Without a manager the index becomes NoIndex, which both writers treat as having no
        // subreport field.
        m_subreportFieldIndex = manager ? manager->getFieldIndex(m_subreportField) : RDFieldManagerInterface::NoIndex;
    }
    return true;
}

uint32_t RDPromptingVarLinkItem::store(CSRecordArchive& archive)
{
    if (!refreshForStore())
        return ReportError(ReportStatus::FieldError, ReportError(Status::NotSupported));
    // A subreport field its manager cannot number is stored as none.
    bool withSubreportField = m_subreportField && m_subreportFieldIndex != RDFieldManagerInterface::NoIndex;
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writeWord(m_parameterNumber))
        return status;
    if (uint32_t status = RDFieldManagerInterface::storeReference(m_mainField, archive))
        return status;
    // The flag says that the field is absent: 0 means a kind and an index follow, 1 means the
    // record ends here. The readers test for 0 accordingly.
    if (uint32_t status = archive.writeShort(withSubreportField ? 0 : 1))
        return status;
    if (withSubreportField) {
        if (uint32_t status = archive.writePackedWord(m_subreportFieldKind))
            return status;
        if (uint32_t status = archive.writeWord(m_subreportFieldIndex))
            return status;
    }
    return archive.endRecord();
}

// Reads in the order store() writes. Only the main field becomes a pointer; the parameter and the
// subreport field remain numbers until resolve() is given the subreport's document.
uint32_t RDPromptingVarLinkItem::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = archive.readWord(m_parameterNumber))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadReference(archive, field))
        return status;
    setMainField(field);
    int16_t noSubreportField = 0;
    if (uint32_t status = archive.readShort(noSubreportField))
        return status;
    if (noSubreportField == 0) {
        uint16_t kind = 0;
        if (uint32_t status = archive.readPackedWord(kind))
            return status;
        if (uint32_t status = archive.readWord(m_subreportFieldIndex))
            return status;
        // Set directly, since setSubreportField() without a field would put the kind back to -1
        // and lose what was read. If the flag said absent, a new item keeps its -1.
        m_subreportFieldKind = kind;
    }
    return archive.endRecordRead();
}

// Only loads. The main field comes from the archive as an object of its own, where readRecord()
// gets it through a reference.
uint32_t RDPromptingVarLinkItem::serialize(CSArchive& archive)
{
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::beginLegacyLoad(
            archive, [&] { return CSObject::serialize(archive); }, 0x501, version))
        return status;
    if (uint32_t status = archive.readWordSafe(m_parameterNumber))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = archive.readObjectOfKindSafe(field))
        return status;
    setMainField(field);
    // Only version 0x501 carries the subreport field. For any other the kind of a new item stays
    // -1, and resolve() has to derive the field from the parameter's name.
    if (version != 0x501)
        return 0;
    int16_t noSubreportField = 0;
    if (uint32_t status = archive.readShortSafe(noSubreportField))
        return status;
    if (noSubreportField == 0) {
        int16_t kind = 0;
        if (uint32_t status = archive.readShortSafe(kind))
            return status;
        m_subreportFieldKind = kind;
        return archive.readWordSafe(m_subreportFieldIndex);
    }
    return 0;
}

// Writes the same values in the same order as store(), but without record framing, so
// loadSnapshot() must consume exactly what is written here.
uint32_t RDPromptingVarLinkItem::storeSnapshot(CSArchive& archive)
{
    if (!refreshForStore())
        return ReportError(ReportStatus::FieldError, ReportError(Status::NotSupported));
    bool withSubreportField = m_subreportField && m_subreportFieldIndex != RDFieldManagerInterface::NoIndex;
    // The cast keeps the 16 bits: 40000 is passed as -25536 and comes back as 40000 when read as
    // an unsigned word.
    if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(m_parameterNumber)))
        return status;
    if (uint32_t status = RDFieldManagerInterface::storeFieldDefinitionRef2(m_mainField->getFieldManagerInterface(),
            m_mainField, archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(withSubreportField ? 0 : 1)))
        return status;
    if (!withSubreportField)
        return 0;
    if (uint32_t status = archive.writeWordSafe(m_subreportFieldKind))
        return status;
    return archive.writeShortSafe(static_cast<int16_t>(m_subreportFieldIndex));
}

// The main field is looked up with the caller's manager, so that has to be the manager of the main
// report. A failure part way leaves the item partly filled; the link object then discards it.
uint32_t RDPromptingVarLinkItem::loadSnapshot(CSArchive& archive, RDFieldManagerInterface* manager)
{
    if (uint32_t status = archive.readWordSafe(m_parameterNumber))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, field, archive))
        return status;
    setMainField(field);
    int16_t noSubreportField = 0;
    if (uint32_t status = archive.readShortSafe(noSubreportField))
        return status;
    if (noSubreportField == 0) {
        int16_t kind = 0;
        if (uint32_t status = archive.readShortSafe(kind))
            return status;
        m_subreportFieldKind = kind;
        return archive.readWordSafe(m_subreportFieldIndex);
    }
    return 0;
}

void RDPromptingVarLinkItem::resolve(RDReportDocument* subreportDocument)
{
    RDReportDefinition* subreport = subreportDocument ? subreportDocument->getReportDefinition() : nullptr;
    RDFieldManagerInterface* manager = subreport ? subreport->getFieldManager() : nullptr;
    // Without a subreport definition or manager the item is left exactly as it was, so resolving
    // can be tried again later.
    if (!manager)
        return;
    // This has to come before the name search, which reads the name of the parameter field set
    // here.
    setParameterField(manager->getParameterField(m_parameterNumber));
    RDFieldDefinitionInterface* candidate = nullptr;
    if (m_subreportFieldKind != -1) {
        // Kind and index decide alone when they are known. If the manager returns none for them,
        // the setter below resets the kind to -1, and a later call goes by name.
        candidate = manager->getFieldDefinition(m_subreportFieldKind, m_subreportFieldIndex);
    } else {
        candidate = findSubreportFieldByName(subreport);
        // A failed name search leaves the subreport field untouched; the link is still complete
        // without one.
        if (!candidate)
            return;
    }
    setSubreportField(candidate);
}

// Derives the subreport field from the parameter's name, for links whose stored form held no kind.
// The result is none when nothing fits exactly.
RDFieldDefinitionInterface* RDPromptingVarLinkItem::findSubreportFieldByName(RDReportDefinition* subreport) const
{
    if (!m_mainField || !m_parameterField)
        return nullptr;
    CString parameterName = m_parameterField->getFormulaName();
    // A parameter name that contains the main field's name ends the search with no subreport
    // field.
    if (parameterName.Find(m_mainField->getFormulaName()) >= 0)
        return nullptr;
    CString name = parameterName.GetLength() > 4 ? parameterName.Mid(4) : CString();
    int32_t cut = name.Find(u"??");
    if (cut >= 0)
        name = name.Left(cut);
    if (name.IsEmpty())
        return nullptr;
    RDFieldManagerInterface* manager = subreport->getFieldManager();
    int32_t point = name.Find(u'.');
    // A point means a database field, and the first one splits the name: "Orders.Id" has it at 6,
    // giving "Orders" and "Id". If that lookup fails the search ends; the lists below are tried
    // only for names without a point.
    if (point >= 0) {
        RDFieldDefinitionInterface* field = nullptr;
        if (manager->getDatabaseField(name.Left(point), name.Mid(point + 1), field) == 0)
            return field;
        return nullptr;
    }
    // The order of the three loops is the precedence: with equal names a summary wins over a
    // formula, and a formula over a group name.
    for (int32_t i = 0; i < manager->getNSummaryFields(); ++i) {
        if (manager->getSummaryField(i)->getFormulaName() == name)
            return manager->getSummaryField(i);
    }
    // The same flag has to go to the count and to the lookup, so that both number the same set of
    // formulas.
    for (int32_t i = 0; i < manager->getNFormulaFields(true); ++i) {
        RDFieldDefinitionInterface* formula = manager->getFormulaField(i, true);
        if (formula->getFormulaName() == name)
            return formula;
    }
    for (int32_t i = 0; i < manager->getNGroupNameFields(); ++i) {
        if (manager->getGroupNameFieldAt(i)->getFormulaName() == name)
            return manager->getGroupNameFieldAt(i);
    }
    return nullptr;
}

RDPromptingVarLinkItem* RDPromptingVarLinkList::find(const uint16_t* number) const
{
    int32_t index = -1;
    return find(number, index);
}

RDPromptingVarLinkItem* RDPromptingVarLinkList::find(const uint16_t* number, int32_t& index) const
{
    for (int32_t i = 0; i < getSize(); ++i) {
        if (item(i)->matchesParameter(number)) {
            index = i;
            return item(i);
        }
    }
    // The caller's index is overwritten on a miss too, so -1 can be relied on as the sign of no
    // match.
    index = -1;
    return nullptr;
}

RDPromptingVarLinkItem* RDPromptingVarLinkObject::addLink(RDFieldDefinitionInterface* parameterField,
    RDFieldDefinitionInterface* mainField, RDFieldDefinitionInterface* subreportField, int32_t index)
{
    // Lowered before the item is made, so even a failed call leaves the object marked until
    // removeIncompleteLinks() runs.
    m_linksClean = 0;
    auto* item = new (std::nothrow) RDPromptingVarLinkItem(parameterField, mainField, subreportField);
    if (!item)
        return nullptr;
    bool added = index >= 0 && index < m_links.getSize() ? m_links.insertAt(item, index) : m_links.add(item);
    if (!added) {
        // The list owns only what it accepted. Deleting the item here also takes its references
        // back from the fields.
        delete item;
        return nullptr;
    }
    return item;
}

void RDPromptingVarLinkObject::removeLink(RDPromptingVarLinkItem* item)
{
    m_linksClean = 0;
    // An item that is not in this list is not deleted and stays with the caller.
    if (m_links.remove(item, false) >= 0)
        delete item;
}

void RDPromptingVarLinkObject::removeAll()
{
    m_linksClean = 0;
    m_links.deleteAll();
}

uint32_t RDPromptingVarLinkObject::removeIncompleteLinks()
{
    // Going backwards keeps the remaining indexes valid: of items 0 to 3, deleting 2 moves 3 down
    // to 2, and the next one looked at is 1.
    for (int32_t i = m_links.getSize() - 1; i >= 0; --i) {
        if (!m_links.item(i)->isComplete())
            m_links.deleteAt(i);
    }
    m_linksClean = 1;
    return 0;
}

bool RDPromptingVarLinkObject::areLinksComplete() const
{
    // After a link was added or removed this answers false even when all links are complete, until
    // removeIncompleteLinks() has run. The loop is still needed, because a destroyed field empties
    // an item without touching the flag. A new object without links answers true.
    if (!m_linksClean)
        return false;
    for (int32_t i = 0; i < m_links.getSize(); ++i) {
        if (!m_links.item(i)->isComplete())
            return false;
    }
    return true;
}

void RDPromptingVarLinkObject::resolveLinks(RDReportDocument* subreportDocument)
{
    // Links that find no parameter field stay in the list as incomplete; dropping them is a
    // separate call to removeIncompleteLinks().
    for (int32_t i = m_links.getSize() - 1; i >= 0; --i)
        m_links.item(i)->resolve(subreportDocument);
}

uint32_t RDPromptingVarLinkObject::store(CSRecordArchive& archive)
{
    return storeCountRecord(archive);
}

// Shared by both classes: the base writes this record by itself, the subreport kind nests it
// inside its own.
uint32_t RDPromptingVarLinkObject::storeCountRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(CountRecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_links.getSize())))
        return status;
    return archive.endRecord();
}

uint32_t RDPromptingVarLinkObject::serialize(CSArchive& archive)
{
    return serializeBase(archive);
}

uint32_t RDPromptingVarLinkObject::serializeBase(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return CSObject::serialize(archive); }))
        return status;
    // Old items go first, as the list loads its new contents into the same array.
    m_links.deleteAll();
    if (uint32_t status = m_links.serialize(archive))
        return status;
    for (int32_t i = 0; i < m_links.getSize(); ++i) {
        // The archive may create objects of other classes, while item() casts without checking, so
        // a wrong one has to be caught here. A null entry fails the same test. The entry leaves
        // the array along with the object, so that the list does not delete it a second time.
        if (!dynamic_cast<RDPromptingVarLinkItem*>(m_links.getAt(i))) {
            delete m_links.getAt(i);
            m_links.removeAt(i);
            return ReportError(Status::BadVersion);
        }
    }
    return 0;
}

uint32_t RDPromptingVarLinkObject::storeSnapshot(CSArchive& archive)
{
    if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(m_links.getSize())))
        return status;
    for (int32_t i = 0; i < m_links.getSize(); ++i) {
        if (uint32_t status = m_links.item(i)->storeSnapshot(archive))
            return status;
    }
    return 0;
}

uint32_t RDPromptingVarLinkObject::loadSnapshot(CSArchive& archive, RDFieldManagerInterface* manager)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    // Items are added behind those already present; unlike read(), nothing is cleared first. After
    // a failure the items loaded so far remain in the list.
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<RDPromptingVarLinkItem> item(new (std::nothrow) RDPromptingVarLinkItem);
        if (!item)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = item->loadSnapshot(archive, manager))
            return status;
        if (!m_links.add(item.get()))
            return ReportError(Status::MemoryFull);
        // Ownership is given up only once the list has taken the item, so each earlier return
        // frees it.
        item.release();
    }
    return 0;
}

// The items follow the link record rather than sitting inside it: two links give 260 with 259
// inside, 262, 262, 261. An incomplete link stops the store after earlier records were written, so
// removeIncompleteLinks() belongs before it.
uint32_t RDSubreportPromptingVarLinkObject::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = storeCountRecord(archive))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    for (int32_t i = 0; i < m_links.getSize(); ++i) {
        if (uint32_t status = m_links.item(i)->store(archive))
            return status;
    }
    if (uint32_t status = archive.beginRecord(EndTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDSubreportPromptingVarLinkObject::read(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(CountRecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    // Two records are open at this point. This closes the count, the next call closes the link
    // record around it, and only then can the item records be reached.
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Cleared only after the count was read, so a failure before this keeps the old links. The
    // count, not the end record, decides how many items are read.
    m_links.deleteAll();
    for (uint16_t i = 0; i < count; ++i) {
        RDPromptingVarLinkItem* item = nullptr;
        if (uint32_t status = readLinkItem(archive, item))
            return status;
        if (!m_links.add(item)) {
            delete item;
            return ReportError(Status::MemoryFull);
        }
    }
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDSubreportPromptingVarLinkObject::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeBase(archive))
        return status;
    // The subreport class has a version of its own behind the base data. It must be consumed to
    // leave the archive at the next object.
    return RecordFormat::readLegacyVersion(archive);
}

uint32_t readLinkItem(CSRecordArchive& archive, RDPromptingVarLinkItem*& item)
{
    item = nullptr;
    std::unique_ptr<RDPromptingVarLinkItem> made(new (std::nothrow) RDPromptingVarLinkItem);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->readRecord(archive))
        return status;
    item = made.release();
    return 0;
}

// The object returned holds links with parameter numbers but no parameter fields. resolveLinks()
// has to run before they count as complete or can be stored again.
uint32_t readLinkObject(CSRecordArchive& archive, RDSubreportPromptingVarLinkObject*& object)
{
    object = nullptr;
    std::unique_ptr<RDSubreportPromptingVarLinkObject> made(new (std::nothrow) RDSubreportPromptingVarLinkObject);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->read(archive))
        return status;
    object = made.release();
    return 0;
}
