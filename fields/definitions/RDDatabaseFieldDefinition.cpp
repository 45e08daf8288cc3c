#include "fields/definitions/RDDatabaseFieldDefinition.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"

IMPLEMENT_DYNAMIC(RDDatabaseFieldDefinition, RDDatabaseFieldDefinitionBase)

RDDatabaseFieldDefinition::RDDatabaseFieldDefinition(RDFieldManager* manager, const CString& tableName,
    const CString& fieldName, int32_t valueType)
    : RDDatabaseFieldDefinitionBase(manager), m_tableName(tableName), m_fieldName(fieldName)
{
    RDFieldDefinition::setName(tableName + u"." + fieldName);
    setValueType(valueType);
}

CString RDDatabaseFieldDefinition::makeFormulaName() const
{
    return m_tableName + u"." + m_fieldName;
}

CString RDDatabaseFieldDefinition::getLongName(bool withDescription) const
{
    return getDatabaseDisplayName(true, withDescription);
}

CString RDDatabaseFieldDefinition::getDisplayName() const
{
    return getDatabaseDisplayName(false, false);
}

CString RDDatabaseFieldDefinition::getDescription() const
{
    return m_description;
}

CString RDDatabaseFieldDefinition::getDatabaseDisplayName(bool withTable, bool alwaysWithDescription) const
{
    CString name = withTable ? makeFormulaName() : m_fieldName;
    if (m_description.IsEmpty())
        return name;
    const int32_t form = alwaysWithDescription ? NameAndDescriptionForm : m_descriptionForm;
    if (form == DescriptionForm)
        return m_description;
    if (form == NameAndDescriptionForm)
        return name + u" [" + m_description + u"]";
    return name;
}

CString RDDatabaseFieldDefinition::getDisplayText() const
{
    if (!getOwnDisplayText().IsEmpty())
        return getOwnDisplayText();
    return getDatabaseDisplayName(false, false);
}

uint32_t RDDatabaseFieldDefinition::storeDescription(CSRecordArchive& archive) const
{
    if (uint32_t status = beginDescriptionRecord(archive, DescriptionRecordTag))
        return status;
    if (uint32_t status = archive.writeString(m_tableName))
        return status;
    uint8_t flags = 0;
    if (getUseCount() > 0)
        flags |= InUseFlag;
    if (m_knownBeforeReading)
        flags |= KnownBeforeReadingFlag;
    return endDescriptionRecord(archive, flags);
}

uint32_t RDDatabaseFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_tableName))
        return status;
    return archive.writeStringSafe(m_fieldName);
}
