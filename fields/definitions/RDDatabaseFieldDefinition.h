#pragma once
// A field of a database table; its formula name is the qualified name
// "table.field" that the database layer gives it. The definition keeps the
// database layer's description of its column and takes its names, value
// type and length from it.
#include "fields/definitions/RDDatabaseFieldDefinitionBase.h"
#include "fields/definitions/RDDatabaseColumn.h"

class RDDatabaseFieldDefinition : public RDDatabaseFieldDefinitionBase {
    DECLARE_DYNAMIC(RDDatabaseFieldDefinition)
public:
    // Record 115 (version 0x700, four-byte length): record 114, the
    // column's number in the database's field collection (u32) and the
    // keep-in-use word (i16).
    static constexpr uint16_t RecordTag = 115;
    // Description record 600 (version 0x550, two-byte length).
    static constexpr uint16_t DescriptionRecordTag = 600;
    // The bits of the description record's flag byte.
    static constexpr uint8_t InUseFlag = 0x01;
    static constexpr uint8_t KnownBeforeReadingFlag = 0x02;
    // How a field with a description is named (the database's option).
    static constexpr int32_t NameOnlyForm = 0;
    static constexpr int32_t DescriptionForm = 1;
    static constexpr int32_t NameAndDescriptionForm = 2;

    // An empty definition, to be read.
    explicit RDDatabaseFieldDefinition(RDFieldManager* manager = nullptr);
    RDDatabaseFieldDefinition(RDFieldManager* manager, const CString& tableName, const CString& fieldName,
        int32_t valueType);
    // The definition of `column`, named, typed and flagged by it.
    RDDatabaseFieldDefinition(RDFieldManager* manager, const RDDatabaseColumn& column);

    // The automation model installs the maker of the definitions'
    // automation objects; without one a definition has a field
    // definition's least object.
    using ProxyMaker = CSProxy* (*)(RDDatabaseFieldDefinition* field);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    CSProxy* createProxy() override;

    // The column as the database layer described it last.
    const RDDatabaseColumn& getColumn() const { return m_column; }
    // The definition stands for `column` from now on: table alias, name,
    // description, value type, length and known-before-reading flag are
    // taken from it; a new value type reaches the dependants (hint 4 and
    // 1066), a new length is for the caller to announce.
    void bindColumn(const RDDatabaseColumn& column);
    // Takes the value type and length of the column again; 0.
    uint32_t refreshValueType() override;

    // The database layer marks some columns as known before records are
    // read; every other column is read with the records.
    bool isBeforeReadingRecords() const override { return m_column.knownBeforeReading != 0; }
    bool isWhileReadingRecords() const override { return m_column.knownBeforeReading == 0; }
    void setKnownBeforeReading(uint16_t known) { m_column.knownBeforeReading = known; }
    uint16_t getKnownBeforeReading() const { return m_column.knownBeforeReading; }
    const CString& getTableName() const { return m_column.tableAlias; }
    const CString& getFieldName() const { return m_column.name; }
    // The field now stands for another column (RDFieldManager::moveDatabaseField
    // rewrites the formulas that name it).
    void moveTo(const CString& tableName, const CString& fieldName, int32_t valueType)
    {
        m_column.tableAlias = tableName;
        m_column.name = fieldName;
        setValueType(valueType);
    }
    // Whether the field keeps a use of itself when it is read back.
    uint16_t getKeepInUse() const { return m_keepInUse; }
    void setKeepInUse(uint16_t keep) { m_keepInUse = keep; }
    // The description of the column and the form its names take when it
    // has one, as the database layer gives them.
    void setDescription(const CString& description) { m_column.description = description; }
    int32_t getDescriptionForm() const { return m_descriptionForm; }
    void setDescriptionForm(int32_t form) { m_descriptionForm = form; }

    // "table.field".
    CString makeFormulaName() const override;
    // The column's own name.
    CString getShortName() const override { return m_column.name; }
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

    // Record 115; the database's failure to number the column is returned
    // and the record is left unfinished.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Record 115 read as the other kinds read theirs: the column is looked
    // up by its number; the keep-in-use word is not read.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t& counter) override;
    // Record 115 read for `manager`, as the manager reads a report: the
    // column comes from the database's session by its number (14596 when
    // the report has no session), and a keep-in-use word that is not 0
    // (older writers leave it out) makes the definition take a use of
    // itself.
    [[nodiscard]] uint32_t loadDatabaseRecord(CSRecordArchive& archive, RDFieldManager* manager, uint32_t& counter);
    // A new definition read by loadDatabaseRecord; none and the failure
    // when it cannot be read, 14594 when it cannot be made.
    [[nodiscard]] static uint32_t createDatabaseFieldFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        uint32_t& counter, RDDatabaseFieldDefinition*& field);
    // The same, refused with 14596 unless the next record is record 115.
    [[nodiscard]] static uint32_t createDatabaseFieldFromRecordHeader(CSRecordArchive& archive,
        RDFieldManager* manager, RDDatabaseFieldDefinition*& field);

private:
    // The column after `index` was looked up in the database; copies its
    // alias and flag.
    [[nodiscard]] uint32_t resolveColumnIndex(uint32_t index);

    RDDatabaseColumn m_column;
    int32_t m_descriptionForm = NameOnlyForm;
    uint16_t m_keepInUse = 0;
};
