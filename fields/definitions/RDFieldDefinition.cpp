/*
 * Implements what field definitions share: names, value type, use counting, notifications and
 * stored forms. The name methods build on one another, so a kind that overrides makeFormulaName
 * also changes the formula form, and the long name and display text where it leaves those alone.
 * Kinds nest the base record in their own through beginKindRecord and openKindRecord, then handle
 * their own data and close the record. The legacy form goes through serialize, and a separate
 * description form is only written here.
 */
#include "fields/definitions/RDFieldDefinition.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/document/CSDoc.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/calendar/DateTimeArithmetic.h"
#include "fields/manager/RDFieldManager.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "fields/definitions/RDInsertFieldData.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RDFieldDefinition, RDFieldDefinitionInterface)

RDFieldDefinition::RDFieldDefinition(RDFieldManager* manager) : m_fieldManager(manager) {}

RDFieldDefinition::~RDFieldDefinition()
{
    // Derived parts are already destroyed at this point, so a dependant that calls a virtual
    // method of the definition reaches this class's version.
    notifyDependents(2, nullptr);
}

CSDoc* RDFieldDefinition::getDocument() const
{
    RDReportDefinition* definition = getReportDefinition();
    return definition ? definition->getDocument() : nullptr;
}

namespace {

constinit ProxyMakerSlot<RDFieldDefinition::ProxyMaker> fieldDefinitionProxyMaker;

} // namespace

RDFieldDefinition::ProxyMaker RDFieldDefinition::setProxyMaker(ProxyMaker maker)
{
    return fieldDefinitionProxyMaker.set(maker);
}

CSProxy* RDFieldDefinition::createProxy()
{
    return fieldDefinitionProxyMaker.make(this);
}

int32_t RDFieldDefinition::getLongNameAndValueType(CString& name, int32_t& type) const
{
    // The argument asks for the description too, so a database field may give Orders.Id [Order
    // key].
    name = getLongName(true);
    type = getValueType();
    return type;
}

CString RDFieldDefinition::makeFormulaName() const
{
    // A prefix @ and the name Total give @Total.
    return CString(formulaNamePrefix()) + m_name;
}

RDFieldManagerInterface* RDFieldDefinition::getFieldManagerInterface() const
{
    return m_fieldManager;
}

CString RDFieldDefinition::getFormulaName() const
{
    return makeFormulaName();
}

CString RDFieldDefinition::getShortName() const
{
    return m_name;
}

CString RDFieldDefinition::getDisplayName() const
{
    return getShortName();
}

CString RDFieldDefinition::getQualifiedName() const
{
    return getLongName(false);
}

CString RDFieldDefinition::getDescription() const
{
    return CString();
}

CString RDFieldDefinition::getDatabaseDisplayName(bool, bool) const
{
    // An empty result tells setDisplayText that there is no database name and that m_name is the
    // default text.
    return CString();
}

CString RDFieldDefinition::getFormulaForm() const
{
    CString name = getFormulaName();
    // An empty name is returned as it is, so a bare {} is never produced; Orders.Id becomes
    // {Orders.Id}.
    if (name.IsEmpty())
        return name;
    return u"{" + name + u"}";
}

CString RDFieldDefinition::getLongName(bool) const
{
    return getFormulaName();
}

void RDFieldDefinition::setValueType(int32_t valueType)
{
    int32_t old = m_valueType;
    if (old == valueType)
        return;
    m_valueType = valueType;
    // The new type is already stored, so dependants that ask for it get the new value and find the
    // old one behind the hint's pointer. That pointer refers to a local variable and is valid only
    // during the call.
    notifyDependents(ValueTypeChangedHint, &old);
    notifyDependents(DescriptionChangedHint, nullptr);
}

bool RDFieldDefinition::isRecordLevelNumericField() const
{
    return isWhileReadingRecords() && isNumericField();
}

bool RDFieldDefinition::isGroupable() const
{
    return isSummarizable() && !isMemoField() && !isBlobOrGraphicField();
}

namespace {

// Tells the document of the field's first use or last release; only
// definitions of a report, whose manager leads to a document, have one.
template <typename Record> void announceUseChange(RDFieldDefinition& field, int32_t code)
{
    if (!field.getFieldManager() || !field.reportsFieldDataChanges())
        return;
    CSDoc* document = field.getDocument();
    if (!document)
        return;
    // The record lives on the stack until fireChange returns, so a receiver must not keep its
    // address.
    Record record(&field);
    document->fireChange(nullptr, code, &record);
}

} // namespace

void RDFieldDefinition::addUse()
{
    // The count changes before the announcement, so listeners already see 1. Going from 0 to 1 is
    // announced, going from 1 to 2 is not.
    ++m_useCount;
    if (m_useCount == 1)
        announceUseChange<RDInsertFieldData>(*this, FieldInsertedChange);
}

void RDFieldDefinition::releaseUse()
{
    // A surplus release is ignored: the count stays at 0 and no second cleared change is sent.
    if (m_useCount == 0)
        return;
    --m_useCount;
    if (m_useCount == 0)
        announceUseChange<RDClearFieldData>(*this, FieldClearedChange);
}

void RDFieldDefinition::addHold()
{
    // Holds are counted apart from uses, and their changes are not announced to the document.
    ++m_holdCount;
}

void RDFieldDefinition::releaseHold()
{
    if (m_holdCount > 0)
        --m_holdCount;
}

CString RDFieldDefinition::getDisplayText() const
{
    if (!m_displayText.IsEmpty())
        return m_displayText;
    CString name = getFormulaName();
    // A formula field @Total is shown as Total, while another kind of field whose name starts with
    // @ keeps it. The length test protects the access to the first character.
    if (isFormulaField() && name.GetLength() > 0 && name[0] == u'@')
        return name.Mid(1);
    return name;
}

void RDFieldDefinition::setDisplayText(const CString& text)
{
    // The database name is preferred because a database field's m_name is qualified: the default
    // text is Id, not Orders.Id.
    CString fallback = getDatabaseDisplayName(false, false);
    if (fallback.IsEmpty())
        fallback = m_name;
    // Text equal to the default is stored as empty, so the field keeps following its name when
    // that changes. With the default Id, setting Id clears the text and setting Key stores it.
    if (text == fallback)
        m_displayText.Empty();
    else
        m_displayText = text;
}

uint32_t RDFieldDefinition::store(CSRecordArchive& archive)
{
    // String lengths are halved for the short form, so 40 is written as 20; other types keep their
    // length. The result is then capped at MaxShortLength to fit its field.
    uint32_t shortLength = m_valueType == StringType ? m_valueLength / 2 : m_valueLength;
    shortLength = std::min<uint32_t>(shortLength, MaxShortLength);
    if (uint32_t status = archive.beginRecord(BaseRecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = archive.writeString(m_name))
        return status;
    if (uint32_t status = archive.writePackedWord(m_valueType))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(shortLength)))
        return status;
    if (uint32_t status = archive.writeString(m_displayText))
        return status;
    // The full length follows uncapped, and loadRecord lets it replace the short one. Without it a
    // string length of 41 would be written as 20 and come back as 40.
    if (uint32_t status = archive.writeDword(m_valueLength))
        return status;
    return archive.endRecord();
}

uint32_t RDFieldDefinition::beginKindRecord(CSRecordArchive& archive, uint16_t tag, uint16_t lengthSize)
{
    if (uint32_t status = archive.beginRecord(tag, RecordFormat::Version, lengthSize))
        return status;
    // The qualified call is essential: a virtual store would enter the derived method that called
    // this helper and recurse without end. The outer record stays open for the caller to complete
    // and close.
    return RDFieldDefinition::store(archive);
}

uint32_t RDFieldDefinition::openKindRecord(CSRecordArchive& archive, uint16_t tag, uint32_t& counter)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(tag, version, RecordFormat::StopTag, length, &counter))
        return status;
    uint32_t inner = 0;
    // Qualified for the same reason as in beginKindRecord; after success the outer record is still
    // open and the caller reads the rest of it.
    return RDFieldDefinition::loadRecord(archive, inner);
}

uint32_t RDFieldDefinition::loadRecord(CSRecordArchive& archive, uint32_t& counter)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(BaseRecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    if (uint32_t status = archive.readString(m_name))
        return status;
    uint16_t valueType = 0;
    if (uint32_t status = archive.readPackedWord(valueType))
        return status;
    m_valueType = valueType;
    uint16_t shortLength = 0;
    if (uint32_t status = archive.readWord(shortLength))
        return status;
    // This value stands when the record ends before the full length: a short length of 20 gives 40
    // for a string and 20 for other types.
    m_valueLength = m_valueType == StringType ? 2u * shortLength : shortLength;
    if (uint32_t status = archive.readString(m_displayText))
        return status;
    // A stored text equal to the name counts as no own text.
    if (m_displayText == m_name)
        m_displayText.Empty();
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readDword(m_valueLength))
            return status;
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    counter += length;
    return 0;
}

uint32_t RDFieldDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = CSObject::serialize(archive))
        return status;
    if (archive.IsStoring())
        return storeLegacyBase(archive);
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    if (uint32_t status = archive.readStringSafe(m_name))
        return status;
    int16_t valueType = 0;
    if (uint32_t status = archive.readShortSafe(valueType))
        return status;
    m_valueType = valueType;
    uint16_t length = 0;
    if (uint32_t status = archive.readWordSafe(length))
        return status;
    // The legacy form has no full length to correct this one, so an odd string length of 41,
    // stored as 20, comes back as 40.
    m_valueLength = m_valueType == StringType ? 2u * length : length;
    CObject* manager = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDFieldManager), manager))
        return status;
    // A null object, which is what storeLegacyBase writes, leaves the manager the definition
    // already has.
    if (manager)
        m_fieldManager = static_cast<RDFieldManager*>(manager);
    if (uint32_t status = archive.readStringSafe(m_displayText))
        return status;
    if (m_displayText == m_name)
        m_displayText.Empty();
    return 0;
}

uint32_t RDFieldDefinition::storeLegacyBase(CSArchive& archive) const
{
    if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_name))
        return status;
    if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(m_valueType)))
        return status;
    uint32_t length = m_valueType == StringType ? m_valueLength / 2 : m_valueLength;
    // The cap keeps the cast from wrapping: a length of 0x10000 would otherwise be written as 0.
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(std::min<uint32_t>(length, 0xFFFF))))
        return status;
    // The field manager is the reader's own: none is written.
    if (uint32_t status = archive.writeObjectSafe(nullptr))
        return status;
    return archive.writeStringSafe(m_displayText);
}

uint32_t RDFieldDefinition::writeIdentity(CSArchive& archive) const
{
    return archive.writeWordSafe(getFieldKind());
}

uint32_t RDFieldDefinition::resolveReferences(const RDFieldDefinitionReferenceList&)
{
    return 0;
}

uint32_t RDFieldDefinition::storeDescription(CSRecordArchive& archive) const
{
    // The plain description is a bare run of fields without a record header; kinds that need one
    // use beginDescriptionRecord and endDescriptionRecord.
    return storeDescriptionFields(archive);
}

uint32_t RDFieldDefinition::storeDescriptionFields(CSRecordArchive& archive) const
{
    // The values come from the virtual getters and not from the members, so a database field
    // writes its column name Id as the short name although m_name is Orders.Id.
    if (uint32_t status = archive.writeString(getFormulaName()))
        return status;
    if (uint32_t status = archive.writeString(getShortName()))
        return status;
    if (uint32_t status = archive.writePackedWord(getValueType()))
        return status;
    if (uint32_t status = archive.writePackedWord(getValueLength()))
        return status;
    return archive.writeString(getDisplayText());
}

uint32_t RDFieldDefinition::beginDescriptionRecord(CSRecordArchive& archive, uint16_t tag) const
{
    if (uint32_t status = archive.beginRecord(tag, DescriptionRecordVersion, 2))
        return status;
    // The record remains open, so a kind can add its own fields before endDescriptionRecord writes
    // the flag byte and closes it.
    return storeDescriptionFields(archive);
}

uint32_t RDFieldDefinition::endDescriptionRecord(CSRecordArchive& archive, uint8_t flags) const
{
    if (uint32_t status = archive.writeByte(flags))
        return status;
    return archive.endRecord();
}

void RDFieldDefinition::visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool, bool)
{
    // Under the restriction only a formula field evaluated while printing is visited. The two
    // unnamed flags have no effect in this version, which visits the definition itself and nothing
    // it refers to.
    if (printTimeFormulasOnly && (!isFormulaField() || !isWhilePrintingRecords()))
        return;
    visitor.visitField(this);
}

bool RDFieldDefinition::referencesAnyOf(RDFieldDefinitionSet set) const
{
    return set.containsField(this);
}

bool DateTimeLessThan(const DateTimePair& a, const DateTimePair& b)
{
    // The time counts only when the dates are equal: date 10 with time 500 comes before date 11
    // with time 0. Equal pairs give false both ways, as the standard sorting algorithms require.
    if (a.date != b.date)
        return a.date < b.date;
    return a.time < b.time;
}
