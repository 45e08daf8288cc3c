/*
 * Keeps the XML tag of a report element in two stored forms and ties its attributes to field
 * objects. In the record form a tag writes its own record, then lets each attribute write one,
 * then an end record; reading follows the same path and passes each new attribute through
 * addAttribute, which keeps names unique. The archive form writes the same tag in one run of plain
 * values. In both forms reads must match the writes in order and width, so a change to one side
 * needs the same change to the other. Binding to field objects is a separate step that needs the
 * report definition.
 */
#include "report/objects/RDXmlTag.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CharacterClasses.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>

IMPLEMENT_DYNCREATE(RDXmlAttribute, CSObject)
IMPLEMENT_DYNAMIC(RDXmlAttributeList, CSObjectArray)
IMPLEMENT_DYNCREATE(RDXmlTag, CSObject)

uint32_t RDXmlAttribute::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writeString(name))
        return status;
    if (uint32_t status = archive.writePackedWord(literal))
        return status;
    if (uint32_t status = archive.writeString(value))
        return status;
    if (uint32_t status = archive.writeString(thirdText))
        return status;
    // Written last because the reader takes it only if bytes remain; a value added before it would
    // shift what the reader finds.
    if (uint32_t status = archive.writePackedWord(spareValue))
        return status;
    return archive.endRecord();
}

uint32_t RDXmlAttribute::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // The archive reads a 16-bit word while the member is 32 bits wide, so the word goes through a
    // local.
    uint16_t literalWord = 0;
    if (uint32_t status = archive.readString(name))
        return status;
    if (uint32_t status = archive.readPackedWord(literalWord))
        return status;
    literal = literalWord;
    if (uint32_t status = archive.readString(value))
        return status;
    if (uint32_t status = archive.readString(thirdText))
        return status;
    // A record that ends after the third text is accepted and leaves spareValue as it was, which
    // is 0 in a new attribute.
    if (archive.bytesLeftInRecord() > 0) {
        uint16_t spare = 0;
        if (uint32_t status = archive.readPackedWord(spare))
            return status;
        spareValue = spare;
    }
    return archive.endRecordRead();
}

uint32_t RDXmlAttribute::createAttributeFromRecord(CSRecordArchive& archive, RDXmlAttribute*& attribute)
{
    attribute = nullptr;
    // The nothrow form turns a failed allocation into a null that can be reported as a status. The
    // unique_ptr deletes the attribute if its record can't be read.
    std::unique_ptr<RDXmlAttribute> made(new (std::nothrow) RDXmlAttribute);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->readRecord(archive))
        return status;
    attribute = made.release();
    return 0;
}

// This form carries neither spareValue nor boundObject, so an attribute read into a new object has
// 0 and null there until it is resolved.
uint32_t RDXmlAttribute::serialize(CSArchive& archive)
{
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeStringSafe(name))
            return status;
        if (uint32_t status = archive.writeWordSafe(literal))
            return status;
        if (uint32_t status = archive.writeStringSafe(value))
            return status;
        return archive.writeStringSafe(thirdText);
    }
    uint16_t literalWord = 0;
    if (uint32_t status = archive.readStringSafe(name))
        return status;
    if (uint32_t status = archive.readWordSafe(literalWord))
        return status;
    literal = literalWord;
    if (uint32_t status = archive.readStringSafe(value))
        return status;
    return archive.readStringSafe(thirdText);
}

RDXmlAttribute* RDXmlTag::getAttribute(int32_t index) const
{
    if (index < 0 || index >= m_attributes.getSize())
        return nullptr;
    return m_attributes.attribute(index);
}

// m_defined is left alone, so isDefined can still be true afterwards. The record form nevertheless
// stores a cleared tag as an empty record, because its name is empty.
void RDXmlTag::clear()
{
    m_name.Empty();
    m_attributes.deleteAll();
    m_flag = 0;
}

// Only the name of the given attribute counts; its value and literal state play no part.
int32_t RDXmlTag::findAttributeIndex(const RDXmlAttribute& attribute) const
{
    for (int32_t i = 0; i < m_attributes.getSize(); ++i) {
        if (m_attributes.attribute(i)->name == attribute.name)
            return i;
    }
    return -1;
}

bool RDXmlTag::addAttribute(RDXmlAttribute* attribute)
{
    int32_t index = findAttributeIndex(*attribute);
    if (index >= 0) {
        // Without this test deleteAt would delete the very object that is then appended.
        if (m_attributes.attribute(index) == attribute)
            return false;
        // The replacement goes to the end and does not take the old place: with a, b, c in the
        // list, a new b gives a, c, b.
        m_attributes.deleteAt(index);
    }
    return m_attributes.add(attribute);
}

namespace {

// The comparison is exact, including case, and the first match ends the search. Null entries and
// objects that are not field objects are passed over.
RDReportObject* findFieldObjectByLongName(const RDReportDefinition& definition, const CString& longName)
{
    const RDSectionList& sections = definition.getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        const RDSection* section = sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            const RDFieldDefinitionInterface* field =
                object && object->isFieldObject() ? object->getFieldDefinition() : nullptr;
            if (field && field->getLongName(false) == longName)
                return object;
        }
    }
    return nullptr;
}

} // namespace

void RDXmlTag::resolveAttributes(const RDReportDefinition& definition)
{
    for (int32_t i = 0; i < m_attributes.getSize(); ++i) {
        RDXmlAttribute* attribute = m_attributes.attribute(i);
        if (attribute->literal != 0)
            continue;
        // The pointer is borrowed from the definition's section, so it is usable only while that
        // object exists. Each call looks it up afresh for attributes that are not literal.
        attribute->boundObject = findFieldObjectByLongName(definition, attribute->value);
        // This lasts: later calls skip the attribute as a literal, and its value, the field's long
        // name, then stands as plain text.
        if (!attribute->boundObject)
            attribute->literal = 1;
    }
}

uint32_t RDXmlTag::store(CSRecordArchive& archive)
{
    // A name alone is not enough. A tag named through setName but never marked defined is also
    // stored as the empty record, and its attributes are not written.
    if (m_name.IsEmpty() || !m_defined) {
        if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 0))
            return status;
        return archive.endRecord();
    }
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = archive.writeString(m_name))
        return status;
    // Holds a place in the record; readRecord reads a packed word here and drops it, so it can't
    // be left out on one side only.
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(0)))
        return status;
    if (uint32_t status = archive.writeShort(m_flag))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_attributes.getSize())))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    // The attributes are records of their own after the closed tag record, and the count tells the
    // reader how many follow. A tag with two attributes gives records 337, 339, 339, 338.
    for (int32_t i = 0; i < m_attributes.getSize(); ++i) {
        if (uint32_t status = m_attributes.attribute(i)->store(archive))
            return status;
    }
    if (uint32_t status = archive.beginRecord(EndTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDXmlTag::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // No attribute or end record follows an empty tag record, so reading on for them would run
    // into whatever is stored next.
    if (archive.bytesLeftInRecord() == 0)
        return archive.endRecordRead();
    // The fields are read into locals first, so a failure among these four reads leaves the tag
    // unchanged.
    CString name;
    uint16_t ignored = 0;
    int16_t flag = 0;
    uint16_t count = 0;
    if (uint32_t status = archive.readString(name))
        return status;
    if (uint32_t status = archive.readPackedWord(ignored))
        return status;
    if (uint32_t status = archive.readShort(flag))
        return status;
    if (uint32_t status = archive.readWord(count))
        return status;
    m_name = name;
    // A name that was read marks the tag defined; an empty one does not reset the mark.
    if (!name.IsEmpty())
        m_defined = 1;
    m_flag = flag;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Attributes join those already in the tag, and a repeated name replaces the earlier one: a,
    // b, a in the records leaves b and the second a.
    for (uint16_t i = 0; i < count; ++i) {
        RDXmlAttribute* read = nullptr;
        if (uint32_t status = RDXmlAttribute::createAttributeFromRecord(archive, read))
            return status;
        // Holds the attribute until the list has taken it; the release after a successful add
        // prevents a second delete.
        std::unique_ptr<RDXmlAttribute> attribute(read);
        if (!addAttribute(attribute.get()))
            return ReportError(Status::NotSupported);
        attribute.release();
    }
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

// Unlike the record form, this has no short form for an undefined tag: name, flag and attributes
// are written regardless, and the defined mark comes last.
uint32_t RDXmlTag::serialize(CSArchive& archive)
{
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeStringSafe(m_name))
            return status;
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_flag)))
            return status;
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_attributes.getSize())))
            return status;
        for (int32_t i = 0; i < m_attributes.getSize(); ++i) {
            if (uint32_t status = m_attributes.attribute(i)->serialize(archive))
                return status;
        }
        return archive.writeWordSafe(m_defined);
    }
    uint16_t flag = 0;
    uint16_t count = 0;
    if (uint32_t status = archive.readStringSafe(m_name))
        return status;
    if (uint32_t status = archive.readWordSafe(flag))
        return status;
    // The cast back restores the sign: a flag of -1 is written as 65535 and read as -1 again.
    m_flag = static_cast<int16_t>(flag);
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    // The count read just before sets how many attributes are taken from the archive; the defined
    // word is expected directly after the last one.
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<RDXmlAttribute> attribute(new (std::nothrow) RDXmlAttribute);
        if (!attribute)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = attribute->serialize(archive))
            return status;
        if (!addAttribute(attribute.get()))
            return ReportError(Status::NotSupported);
        attribute.release();
    }
    return archive.readWordSafe(m_defined);
}

// Judges a character by itself, without regard to its position in a name.
bool isXmlNameChar(char16_t character)
{
    return IsAlnumChar(character) || character == u'_' || character == u'-' || character == u':'
        || character == u'.';
}
