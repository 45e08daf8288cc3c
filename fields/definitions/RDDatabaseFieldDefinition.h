#pragma once
// A field of a database table; its formula name is the qualified name
// "table.field" that the database layer gives it.
#include "fields/definitions/RDDatabaseFieldDefinitionBase.h"

class RDDatabaseFieldDefinition : public RDDatabaseFieldDefinitionBase {
    DECLARE_DYNAMIC(RDDatabaseFieldDefinition)
public:
    // Description record 600 (version 0x550, two-byte length).
    static constexpr uint16_t DescriptionRecordTag = 600;
    // The bits of the description record's flag byte.
    static constexpr uint8_t InUseFlag = 0x01;
    static constexpr uint8_t KnownBeforeReadingFlag = 0x02;
    // How a field with a description is named (the database's option).
    static constexpr int32_t NameOnlyForm = 0;
    static constexpr int32_t DescriptionForm = 1;
    static constexpr int32_t NameAndDescriptionForm = 2;

    RDDatabaseFieldDefinition(RDFieldManager* manager, const CString& tableName, const CString& fieldName,
        int32_t valueType);

    // The database layer marks some columns as known before records are
    // read; every other column is read with the records.
    bool isBeforeReadingRecords() const override { return m_knownBeforeReading != 0; }
    bool isWhileReadingRecords() const override { return m_knownBeforeReading == 0; }
    void setKnownBeforeReading(uint16_t known) { m_knownBeforeReading = known; }
    uint16_t getKnownBeforeReading() const { return m_knownBeforeReading; }
    const CString& getTableName() const { return m_tableName; }
    const CString& getFieldName() const { return m_fieldName; }
    // The field now stands for another column (RDFieldManager::moveDatabaseField
    // rewrites the formulas that name it).
    void moveTo(const CString& tableName, const CString& fieldName, int32_t valueType)
    {
        m_tableName = tableName;
        m_fieldName = fieldName;
        setValueType(valueType);
    }
    // Whether the field keeps a use of itself when it is read back.
    uint16_t getKeepInUse() const { return m_keepInUse; }
    void setKeepInUse(uint16_t keep) { m_keepInUse = keep; }
    // The description of the column and the form its names take when it
    // has one, as the database layer gives them.
    void setDescription(const CString& description) { m_description = description; }
    int32_t getDescriptionForm() const { return m_descriptionForm; }
    void setDescriptionForm(int32_t form) { m_descriptionForm = form; }

    // "table.field".
    CString makeFormulaName() const override;
    // The column's own name.
    CString getShortName() const override { return m_fieldName; }
    // The database display name with the table.
    using RDFieldDefinition::getLongName;
    CString getLongName(bool withDescription) const override;
    // The database display name without the table.
    CString getDisplayName() const override;
    CString getDescription() const override;
    // "table.field" with `withTable`, else the field name; a field with a
    // description takes the description form, which `alwaysWithDescription`
    // forces to name + " [" + description + "]".
    CString getDatabaseDisplayName(bool withTable, bool alwaysWithDescription) const override;
    // The display text when set, else the database display name without
    // table.
    CString getDisplayText() const override;
    // A field used by at most one place.
    bool usesDatabaseFieldOnlyOnce() const override { return getUseCount() < 2; }
    // Record 600: the description fields, the table name and the flag byte
    // (in use, known before reading).
    [[nodiscard]] uint32_t storeDescription(CSRecordArchive& archive) const override;
    // The kind, then the table and the column name as legacy strings.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;

private:
    CString m_tableName;
    CString m_fieldName;
    CString m_description;
    int32_t m_descriptionForm = NameOnlyForm;
    uint16_t m_knownBeforeReading = 0;
    uint16_t m_keepInUse = 0;
};
