/*
 * Keeps a condition on one OLAP dimension, given either as a member name with flags or as a list
 * of member fields, and moves it through several stream forms. Whether the field list is empty
 * picks the form in copy, store and storeCopy, and the stored count picks it again in the matching
 * loaders. Writer and reader of a pair must keep the same order and the same tests, as optional
 * parts are found by position. The static makers fill a new condition and hand it out when
 * complete. Fields that go away are dropped in update.
 */
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"

#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/Bstr.h"
#include "platform/com/IUnknown.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(RDOlapGridQualifyDimCondition, CSObjectWithDependencies, 1)
IMPLEMENT_DYNAMIC(RDOlapGridQualifyDimConditionListBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDOlapGridQualifyDimConditionList, RDOlapGridQualifyDimConditionListBase)

namespace {

// A field slot's reference modes.
constexpr int32_t ConditionUseMode = 0;
constexpr int32_t ConditionHoldMode = 1;

// Null for a missing field and for one of another kind, which lets the name getters fall back to
// the field's plain name.
const RDOlapDimensionFieldDefinition* asDimension(const RDFieldDefinitionInterface* field)
{
    return field && field->isOlapDimensionField()
        ? static_cast<const RDOlapDimensionFieldDefinition*>(field->asFieldDefinition())
        : nullptr;
}

RDFieldDefinition* definitionOf(RDFieldDefinitionInterface* field)
{
    return field ? field->asFieldDefinition() : nullptr;
}

} // namespace

RDOlapGridQualifyDimCondition::RDOlapGridQualifyDimCondition() : m_memberFields(this) {}

RDOlapGridQualifyDimCondition::~RDOlapGridQualifyDimCondition()
{
    // Done in the body, while the condition is still whole, since the field setters pass `this` as
    // the holder to let go of.
    setDimension(nullptr);
    m_memberFields.removeAll();
    adoptSelection(nullptr);
    setServerDimension(nullptr);
    setMemberObject(nullptr);
    setParameterField(nullptr);
}

// The caller owns the condition it gets. On failure it gets null, and the half-loaded object is
// deleted with `made`.
uint32_t RDOlapGridQualifyDimCondition::loadCondition(CSRecordArchive& archive,
    RDOlapGridQualifyDimCondition*& condition)
{
    condition = nullptr;
    std::unique_ptr<RDOlapGridQualifyDimCondition> made(new (std::nothrow) RDOlapGridQualifyDimCondition);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->loadRecord(archive))
        return status;
    condition = made.release();
    return 0;
}

// Works as loadCondition does, but over the flat form of loadLegacy, with field references
// resolved through `manager`.
uint32_t RDOlapGridQualifyDimCondition::createFromLegacy(
    CSArchive& archive, const RDFieldManagerInterface* manager, RDOlapGridQualifyDimCondition*& condition)
{
    condition = nullptr;
    std::unique_ptr<RDOlapGridQualifyDimCondition> made(new (std::nothrow) RDOlapGridQualifyDimCondition);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->loadLegacy(archive, manager))
        return status;
    condition = made.release();
    return 0;
}

uint32_t RDOlapGridQualifyDimCondition::copy(RDOlapGridQualifyDimCondition*& made) const
{
    made = nullptr;
    std::unique_ptr<RDOlapGridQualifyDimCondition> copied(new (std::nothrow) RDOlapGridQualifyDimCondition);
    if (!copied)
        return ReportError(Status::MemoryFull);
    // The two server objects are shared with the copy, each with a reference of its own; the
    // selection further down is duplicated, so later changes to one condition's selection do not
    // reach the other's.
    copied->setServerDimension(m_serverDimension);
    copied->setMemberObject(m_memberObject);
    copied->m_parameterName = m_parameterName;
    copied->m_parameterValue = m_parameterValue;
    copied->setParameterField(m_parameterField);
    copied->setDimension(m_dimension);
    if (m_memberFields.getSize() > 0) {
        copied->m_usesMemberFields = 1;
        // This also clears the parameter field set above, because the list is not empty here. The
        // parameter name and value stay in the copy.
        if (!copied->setMemberFields(m_memberFields))
            return ReportError(Status::MemoryFull);
        if (m_selection) {
            RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createNamed(m_selection->getDimensionName());
            if (!selection)
                return ReportError(Status::MemoryFull);
            // Handed over before it is filled, so that when assign fails the destructor of
            // `copied` releases it.
            copied->adoptSelection(selection);
            if (!selection->assign(*m_selection))
                return ReportError(Status::MemoryFull);
        }
    } else {
        // In this form just the name and flags are copied: a selection held beside a member name
        // does not go along, as in storeCopy.
        if (!copied->setMemberName(m_memberName, m_memberFlags))
            return ReportError(Status::MemoryFull);
        copied->m_usesMemberFields = 0;
    }
    made = copied.release();
    return 0;
}

void RDOlapGridQualifyDimCondition::update(CSObject* sender, int32_t hint, void*)
{
    if (hint != 2 || !sender)
        return;
    // The field is going away: forget it without asking it anything more
    // than the lists do.
    for (int32_t i = m_memberFields.getSize() - 1; i >= 0; --i) {
        // Going from the end keeps a removal from shifting entries not yet visited, and a field
        // listed twice is removed twice. With A going away, the list A, B, A loses index 2, keeps
        // index 1, loses index 0 and ends as B.
        if (m_memberFields.getAt(i) == sender) {
            // Fetched before removeAt, since the slot is gone afterwards and onMemberRemoved still
            // needs the pointer.
            auto* field = static_cast<RDFieldDefinition*>(m_memberFields.getAt(i));
            m_memberFields.removeAt(i);
            m_memberFields.onMemberRemoved(field);
        }
    }
    // The field is held by its interface, whose address can differ from that of its CSObject part,
    // so it is cast across before comparing. A null member casts to null and cannot match, as
    // `sender` was checked above.
    if (static_cast<CSObject*>(dynamic_cast<CSObject*>(m_dimension)) == sender)
        m_dimension = nullptr;
    if (static_cast<CSObject*>(dynamic_cast<CSObject*>(m_parameterField)) == sender)
        m_parameterField = nullptr;
}

void RDOlapGridQualifyDimCondition::setDimension(RDFieldDefinitionInterface* field)
{
    AssignFieldDefinitionRef(m_dimension, field, this, ConditionUseMode);
}

CString RDOlapGridQualifyDimCondition::getDimensionFirstName() const
{
    // The first name is the server's matching name, kept as the field's key.
    const RDOlapDimensionFieldDefinition* dimension = asDimension(m_dimension);
    // A field that is no OLAP dimension gives its plain name instead, and a condition without a
    // dimension gives an empty string.
    if (dimension)
        return dimension->getKey();
    return m_dimension ? m_dimension->getName() : CString();
}

CString RDOlapGridQualifyDimCondition::getDimensionPreferredName() const
{
    const RDOlapDimensionFieldDefinition* dimension = asDimension(m_dimension);
    // An empty dimension name does not count: a dimension with key K and no name gives K, through
    // getDimensionFirstName.
    if (dimension && !dimension->getDimensionName().IsEmpty())
        return dimension->getDimensionName();
    return getDimensionFirstName();
}

CString RDOlapGridQualifyDimCondition::getPreferredOrDefault() const
{
    // After setMemberFields the member name is empty, so a condition on member fields answers with
    // its dimension's name here.
    return m_memberName.IsEmpty() ? getDimensionPreferredName() : m_memberName;
}

bool RDOlapGridQualifyDimCondition::hasDimensionName(const CString& name) const
{
    // Without the test for a dimension both names would be empty, and an empty `name` would match
    // a condition that has none.
    return m_dimension && (getDimensionPreferredName() == name || getDimensionFirstName() == name);
}

bool RDOlapGridQualifyDimCondition::setMemberName(const CString& name, uint32_t flags)
{
    // A name and member fields exclude each other, so setting one empties the other; store relies
    // on it when it writes the name just for an empty list. The selection is kept here, and
    // setMemberNameWithoutSelection is the call that drops it as well.
    m_memberFields.removeAll();
    m_memberName = name;
    m_memberFlags = flags;
    return true;
}

bool RDOlapGridQualifyDimCondition::setMemberNameWithoutSelection(const CString& name, uint32_t flags)
{
    adoptSelection(nullptr);
    return setMemberName(name, flags);
}

// `fields` must not be this condition's own list, which is emptied before the copying starts. On
// false the earlier name and fields are already gone and the fields added so far remain, so the
// condition should be discarded or set again.
bool RDOlapGridQualifyDimCondition::setMemberFields(const RDUseFieldDefinitionList& fields)
{
    m_usesMemberFields = 1;
    m_memberName = CString();
    m_memberFields.removeAll();
    for (int32_t i = 0; i < fields.getSize(); ++i) {
        if (!m_memberFields.add(static_cast<RDFieldDefinition*>(fields.getAt(i))))
            return false;
    }
    // A parameter field belongs to the member name form: store and storeCopy write its reference
    // just when there are no member fields.
    if (fields.getSize() > 0)
        setParameterField(nullptr);
    return true;
}

void RDOlapGridQualifyDimCondition::setSelection(RDOlapDimensionSelection* selection)
{
    if (selection == m_selection)
        return;
    // Adds the reference this condition will hold. adoptSelection adds none and takes over one the
    // caller already has, so the choice between the two depends on who owns the reference.
    if (selection)
        selection->addReference();
    adoptSelection(selection);
}

void RDOlapGridQualifyDimCondition::adoptSelection(RDOlapDimensionSelection* selection)
{
    if (selection == m_selection)
        return;
    if (m_selection)
        m_selection->release();
    m_selection = selection;
}

// The caller gets a reference of its own and must Release it; null when no dimension is set.
IUnknown* RDOlapGridQualifyDimCondition::getServerDimension() const
{
    if (m_serverDimension)
        m_serverDimension->AddRef();
    return m_serverDimension;
}

void RDOlapGridQualifyDimCondition::setMemberObject(IUnknown* member)
{
    if (member == m_memberObject)
        return;
    // AddRef comes before Release so that the new object survives even if the old one was all that
    // held it. setServerDimension keeps the same order.
    if (member)
        member->AddRef();
    if (m_memberObject)
        m_memberObject->Release();
    m_memberObject = member;
}

void RDOlapGridQualifyDimCondition::setServerDimension(IUnknown* dimension)
{
    if (dimension == m_serverDimension)
        return;
    if (dimension)
        dimension->AddRef();
    if (m_serverDimension)
        m_serverDimension->Release();
    m_serverDimension = dimension;
}

void RDOlapGridQualifyDimCondition::setParameterName(const CString& name)
{
    if (name == m_parameterName)
        return;
    // A value belongs to the name it was given for, so a new name empties it, while setting the
    // same name again keeps it. A caller that changes both must therefore set the name first. The
    // parameter field is not touched.
    m_parameterName = name;
    m_parameterValue = CString();
}

void RDOlapGridQualifyDimCondition::setParameterField(RDFieldDefinitionInterface* field)
{
    AssignFieldDefinitionRef(m_parameterField, field, this, ConditionHoldMode);
}

uint32_t RDOlapGridQualifyDimCondition::store(CSRecordArchive& archive)
{
    const int32_t count = m_memberFields.getSize();
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 2);
    status = status ? status : RDFieldManagerInterface::storeReference(m_dimension, archive);
    // The count is stored in 16 bits, so the form holds at most 65535 member fields.
    status = status ? status : archive.writeWord(static_cast<uint16_t>(count));
    for (int32_t i = 0; !status && i < count; ++i)
        status = RDFieldManagerInterface::storeReference(
            static_cast<RDFieldDefinition*>(m_memberFields.getAt(i)), archive);
    // The count just written tells the reader which form follows: above zero the field references,
    // at zero the name and its flags.
    if (count == 0) {
        status = status ? status : archive.writeString(m_memberName);
        status = status ? status : archive.writePackedWord(m_memberFlags);
    }
    status = status ? status : archive.writeShort(m_selection ? 1 : 0);
    status = status ? status : archive.writePackedWord(static_cast<uint32_t>(m_usesMemberFields));
    status = status ? status : archive.writeString(m_parameterName);
    status = status ? status : archive.writeString(m_parameterValue);
    // loadRecord makes the same test on the count and name it has read, so the two conditions must
    // change together.
    if (count == 0 && !m_parameterName.IsEmpty())
        status = status ? status : RDFieldManagerInterface::storeReference(m_parameterField, archive);
    status = status ? status : archive.endRecord();
    // The selection is a record of its own and has to follow endRecord; the 1 or 0 written earlier
    // tells the reader whether to look for it.
    if (!status && m_selection)
        status = m_selection->store(archive);
    return status;
}

uint32_t RDOlapGridQualifyDimCondition::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    RDFieldDefinitionInterface* dimension = nullptr;
    uint16_t count = 0;
    uint32_t status = RDFieldManagerInterface::loadReference(archive, dimension);
    status = status ? status : archive.readWord(count);
    if (status)
        return status;
    // Up to here nothing in the condition has changed. A failure further on leaves it partly
    // loaded, which loadCondition answers by deleting it.
    setDimension(dimension);
    m_memberFields.removeAll();
    for (uint16_t i = 0; i < count; ++i) {
        // Each reference is at least a few bytes: a count beyond what the
        // record holds fails on its own read.
        RDFieldDefinitionInterface* member = nullptr;
        if ((status = RDFieldManagerInterface::loadReference(archive, member)))
            return status;
        if (!m_memberFields.add(definitionOf(member)))
            return ReportError(Status::MemoryFull);
    }
    if (count == 0) {
        uint16_t flags = 0;
        status = archive.readString(m_memberName);
        status = status ? status : archive.readPackedWord(flags);
        if (status)
            return status;
        m_memberFlags = flags;
    }
    int16_t hasSelection = 0;
    // From here on each part is read if the record still has bytes, so a shorter record loads too
    // and the missing parts keep their present values. One that ends after the member flags leaves
    // hasSelection at 0, and no selection record is looked for.
    if (archive.bytesLeftInRecord() > 0 && (status = archive.readShort(hasSelection)))
        return status;
    if (archive.bytesLeftInRecord() > 0) {
        // The stored value is not trusted: the member fields decide.
        uint16_t stored = 0;
        if ((status = archive.readPackedWord(stored)))
            return status;
    }
    // Derived from the count: 3 member fields give 1, none gives 0.
    m_usesMemberFields = count > 0 ? 1 : 0;
    if (archive.bytesLeftInRecord() > 0 && (status = archive.readString(m_parameterName)))
        return status;
    if (archive.bytesLeftInRecord() > 0 && (status = archive.readString(m_parameterValue)))
        return status;
    if (count == 0 && !m_parameterName.IsEmpty()) {
        RDFieldDefinitionInterface* parameter = nullptr;
        if (archive.bytesLeftInRecord() > 0) {
            if ((status = RDFieldManagerInterface::loadReference(archive, parameter)))
                return status;
        } else if (const RDFieldManagerInterface* manager = m_dimension ? m_dimension->getFieldManagerInterface()
                                                                        : nullptr) {
            // The record ended before the parameter's reference, so the field is looked up by its
            // formula form: the name Region is searched as ?Region. A match that is no parameter
            // field is dropped, and without a dimension there is no manager to ask; in both cases
            // the parameter field ends up null.
            parameter = manager->findFieldForFormula(CString(u"?") + m_parameterName);
            if (parameter && !parameter->isParameterField())
                parameter = nullptr;
        }
        setParameterField(parameter);
    }
    // The record must be closed before the selection is read, because the selection lies in the
    // record after it.
    if ((status = archive.endRecordRead()))
        return status;
    if (hasSelection == 1) {
        RDOlapDimensionSelection* selection = nullptr;
        if ((status = RDOlapDimensionSelection::createFromRecord(archive, selection)))
            return status;
        selection->addReference();
        adoptSelection(selection);
    }
    return 0;
}

uint32_t RDOlapGridQualifyDimCondition::storeCopy(CSArchive& archive, const RDFieldManagerInterface* manager) const
{
    const int32_t count = m_memberFields.getSize();
    uint32_t status = RDFieldManagerInterface::storeFieldDefinitionRef2(manager, m_dimension, archive);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(count));
    for (int32_t i = 0; !status && i < count; ++i)
        status = RDFieldManagerInterface::storeFieldDefinitionRef2(
            manager, static_cast<RDFieldDefinition*>(m_memberFields.getAt(i)), archive);
    // Here the selection goes inline and just beside member fields; with a member name neither a
    // selection nor the member flags are written. loadCopy branches on the same count.
    if (count != 0) {
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_selection ? 1 : 0));
        if (m_selection)
            status = status ? status : m_selection->storeLegacyBody(archive);
    } else {
        // An empty name is written as a null string, which loadCopy turns back into an empty one.
        status = status ? status : archive.writeOptionalBSTRSafe(m_memberName.IsEmpty() ? nullptr : m_memberName.GetString());
    }
    status = status ? status : archive.writeWordSafe(m_usesMemberFields);
    status = status ? status : archive.writeStringSafe(m_parameterName);
    status = status ? status : archive.writeStringSafe(m_parameterValue);
    if (count == 0 && !m_parameterName.IsEmpty())
        status = status ? status : RDFieldManagerInterface::storeFieldDefinitionRef2(manager, m_parameterField, archive);
    return status;
}

uint32_t RDOlapGridQualifyDimCondition::loadCopy(CSArchive& archive, const RDFieldManagerInterface* manager)
{
    RDFieldDefinitionInterface* dimension = nullptr;
    uint16_t count = 0;
    uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, dimension, archive);
    status = status ? status : archive.readWordSafe(count);
    if (status)
        return status;
    setDimension(dimension);
    m_memberFields.removeAll();
    for (uint16_t i = 0; i < count; ++i) {
        RDFieldDefinitionInterface* member = nullptr;
        if ((status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, member, archive)))
            return status;
        if (!m_memberFields.add(definitionOf(member)))
            return ReportError(Status::MemoryFull);
    }
    if (count != 0) {
        uint16_t hasSelection = 0;
        if ((status = archive.readWordSafe(hasSelection)))
            return status;
        if (hasSelection == 1) {
            // Owned by the unique_ptr while it loads, so a failed read deletes it and the
            // condition keeps the selection it had.
            std::unique_ptr<RDOlapDimensionSelection> selection(RDOlapDimensionSelection::create());
            if (!selection)
                return ReportError(Status::MemoryFull);
            if ((status = selection->loadLegacyBody(archive)))
                return status;
            setSelection(selection.release());
        }
    } else {
        char16_t* name = nullptr;
        if ((status = archive.readOptionalBSTRSafe(name)))
            return status;
        // The string read belongs to this method: it is copied, then freed. SysFreeString accepts
        // null, so an absent name needs no test.
        m_memberName = name ? CString(name) : CString();
        SysFreeString(name);
    }
    // Taken as stored, whereas loadRecord works the value out from the count.
    status = archive.readWordSafe(m_usesMemberFields);
    status = status ? status : archive.readStringSafe(m_parameterName);
    status = status ? status : archive.readStringSafe(m_parameterValue);
    if (!status && count == 0 && !m_parameterName.IsEmpty()) {
        RDFieldDefinitionInterface* parameter = nullptr;
        status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, parameter, archive);
        if (!status)
            setParameterField(parameter);
    }
    return status;
}

uint32_t RDOlapGridQualifyDimCondition::serialize(CSArchive& archive)
{
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, LegacyFlagsVersion, version))
        return status;
    CObject* dimension = nullptr;
    if (uint32_t status = archive.readObjectReferenceSafe(RUNTIME_CLASS(RDFieldDefinitionInterface), dimension))
        return status;
    // Only one of the report's dimension fields can be conditioned on.
    auto* field = dynamic_cast<RDFieldDefinitionInterface*>(dimension);
    // The dynamic_cast gives null for a null reference as well, so an archive without a dimension
    // is refused like one with the wrong kind of field.
    if (!field || !field->isOlapDimensionField())
        return ReportError(Status::NotSupported);
    setDimension(field);
    int16_t flag = 0;
    if (uint32_t status = archive.readShortSafe(flag))
        return status;
    // A nonzero flag means a field list ends the data: no member name or flags follow it. The list
    // is read into a local one, and setMemberFields takes the fields over from there.
    if (flag != 0) {
        RDUseFieldDefinitionList fields;
        if (uint32_t status = fields.serialize(archive))
            return status;
        return setMemberFields(fields) ? 0 : ReportError(Status::MemoryFull);
    }
    char16_t* name = nullptr;
    if (uint32_t status = archive.readOptionalBSTRSafe(name))
        return status;
    m_memberName = name ? CString(name) : CString();
    SysFreeString(name);
    int16_t flags = 0;
    // Just this version has flags after the name; with any other that beginLegacyLoad lets
    // through, they stay 0.
    if (version == LegacyFlagsVersion) {
        if (uint32_t status = archive.readShortSafe(flags))
            return status;
    }
    // Widened with its sign: a stored -1 becomes 0xFFFFFFFF, while loadLegacy reads the same 16
    // bits unsigned and gets 0xFFFF. A stored 2 is 2 in both.
    m_memberFlags = static_cast<uint32_t>(static_cast<int32_t>(flags));
    return 0;
}

// A flat form in which the parts up to the parameter field are written whatever the condition
// holds, so the reader needs no tests on the way. The member fields themselves are not written,
// just the m_usesMemberFields mark.
uint32_t RDOlapGridQualifyDimCondition::storeLegacy(CSArchive& archive, const RDFieldManagerInterface* manager) const
{
    uint32_t status = RDFieldManagerInterface::storeFieldDefinitionRef2(manager, m_dimension, archive);
    status = status ? status : archive.writeStringSafe(m_memberName);
    // The low 16 bits are what is kept: 0x12345 is stored as 0x2345.
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_memberFlags));
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_selection ? 1 : 0));
    status = status ? status : archive.writeWordSafe(m_usesMemberFields);
    status = status ? status : archive.writeStringSafe(m_parameterName);
    status = status ? status : archive.writeStringSafe(m_parameterValue);
    status = status ? status : RDFieldManagerInterface::storeFieldDefinitionRef2(manager, m_parameterField, archive);
    // Comes last although its flag stands before the parameter parts; loadLegacy keeps the flag in
    // a local until it gets here.
    if (!status && m_selection)
        status = m_selection->storeLegacyBody(archive);
    return status;
}

uint32_t RDOlapGridQualifyDimCondition::loadLegacy(CSArchive& archive, const RDFieldManagerInterface* manager)
{
    RDFieldDefinitionInterface* dimension = nullptr;
    RDFieldDefinitionInterface* parameter = nullptr;
    uint16_t flags = 0;
    uint16_t hasSelection = 0;
    uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, dimension, archive);
    status = status ? status : archive.readStringSafe(m_memberName);
    status = status ? status : archive.readWordSafe(flags);
    status = status ? status : archive.readWordSafe(hasSelection);
    status = status ? status : archive.readWordSafe(m_usesMemberFields);
    status = status ? status : archive.readStringSafe(m_parameterName);
    status = status ? status : archive.readStringSafe(m_parameterValue);
    status = status ? status : RDFieldManagerInterface::loadFieldDefinitionRef2(manager, parameter, archive);
    // The references and flags wait in locals until the reads above have succeeded. The strings
    // and m_usesMemberFields are read straight into the condition, so after a failure it is partly
    // filled; createFromLegacy then deletes it.
    if (status)
        return status;
    m_memberFlags = flags;
    setDimension(dimension);
    setParameterField(parameter);
    if (hasSelection == 1) {
        RDOlapDimensionSelection* selection = nullptr;
        if ((status = RDOlapDimensionSelection::createFromLegacy(archive, selection)))
            return status;
        adoptSelection(selection);
    }
    return 0;
}

RDOlapGridQualifyDimConditionListBase::RDOlapGridQualifyDimConditionListBase(
    const RDOlapGridQualifyDimConditionListBase& other)
    : CSObjectArray()
{
    // The base array starts empty and copy fills it. A constructor has no status to return, so the
    // result is kept in m_complete, which must be checked before the new list is relied on.
    m_complete = copy(other);
}

void RDOlapGridQualifyDimConditionListBase::destroyAll()
{
    deleteAll();
}
