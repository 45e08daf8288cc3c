#pragma once
// The root of every field a report shows or computes. One definition exists
// per distinct field; the report's field manager owns it and everything that
// uses it holds it by counted reference (the use count for places that make
// it part of the report, the hold count for places that only point to it)
// and, when it must hear of changes, as a dependant.
//
// It keeps what every kind has (names, value type and length, display text,
// the two counts) and its base record (113), and answers the report
// structure's view of a field (RDFieldDefinitionInterface), which fixes the
// kind tests. The kinds live in their own files.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <memory>
#include <new>

class CSArchive;
class CSRecordArchive;
class RDFieldDefinitionReferenceList;
class RDFieldDefinitionSet;
class RDFieldManager;
class RDFieldReferenceVisitor;
struct DateTimePair;

class RDFieldDefinition : public RDFieldDefinitionInterface {
    DECLARE_DYNAMIC(RDFieldDefinition)
public:
    // Codes of the change records the document hears when a report field
    // gains its first use or loses its last.
    static constexpr int32_t FieldInsertedChange = 1067;
    static constexpr int32_t FieldClearedChange = 1068;

    // The version of every kind's description record.
    static constexpr uint16_t DescriptionRecordVersion = 0x550;
    // Record 113, the base part every kind's record nests first.
    static constexpr uint16_t BaseRecordTag = 113;
    // 65535 UTF-16 units.
    static constexpr uint32_t DefaultValueLength = 131070;
    // The short length of record 113 is capped at this.
    static constexpr uint16_t MaxShortLength = 255;

    explicit RDFieldDefinition(RDFieldManager* manager = nullptr);
    // Tells the dependants that the field is going away (hint 2).
    ~RDFieldDefinition() override;

    CSDoc* getDocument() const override;
    // A new proxy by the installed maker; none without one. Kinds with an
    // automation object of their own override it.
    CSProxy* createProxy() override;
    // What makes a field's automation object: the automation layer installs
    // it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDFieldDefinition* field);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    // Kinds whose value type follows another object recompute type and
    // length here and return a status; the base has nothing to follow.
    virtual uint32_t refreshValueType() { return 0; }
    // The long name with its description (getLongName(true)); `type`
    // receives the value type, which is also returned.
    virtual int32_t getLongNameAndValueType(CString& name, int32_t& type) const;

    // What values a field may be given; only parameters take more than one
    // discrete value.
    virtual bool allowsMultipleValues() const { return false; }
    virtual bool allowsDiscreteValues() const { return true; }
    virtual bool allowsRangeValues() const { return false; }

    uint16_t getUseCount() const override { return m_useCount; }
    uint16_t getHoldCount() const override { return m_holdCount; }
    // The first use of a report field (one that reports data changes) is
    // announced to the document with an RDInsertFieldData record, the last
    // release with an RDClearFieldData record. Holds announce nothing.
    void addUse() override;
    void releaseUse() override;
    void addHold() override;
    void releaseHold() override;

    // The kind's plain name (a formula's without "@").
    const CString& getName() const override { return m_name; }
    void setName(const CString& name) override { m_name = name; }
    // The name shown to the user: the formula name unless a kind says
    // otherwise; `withDescription` asks a kind that has a description to
    // add it.
    CString getLongName(bool withDescription) const override;
    CString getLongName() const { return getLongName(false); }
    // Builds the formula name: the name behind the kind's prefix.
    virtual CString makeFormulaName() const;
    // The plain name; kinds whose formulas name them by their formula name
    // answer that.
    CString getShortName() const override;
    // The formula name in braces; empty for an empty name.
    CString getFormulaForm() const override;
    // The name in lists of fields: the short name in the base.
    virtual CString getDisplayName() const;
    // The long name without description; summaries put their group first.
    virtual CString getQualifiedName() const;
    // The name written in formulas, with the kind's prefix, without braces
    // (makeFormulaName).
    CString getFormulaName() const override;

    // Legacy form: version word 0x500 (else 14598), name, value type
    // (short), length (word, doubled for strings), the field manager as an
    // object reference, display text. Snapshots of editing commands also
    // write it; the field manager is then written as none.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Record 113 (version 0x700, two-byte length): name, value type (packed
    // word), short length (the value length, halved for strings, capped at
    // 255), display text, value length. Stops at the first failing write.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The field kind as a 16-bit word; kinds append what identifies them.
    [[nodiscard]] virtual uint32_t writeIdentity(CSArchive& archive) const;
    // Finds record 113 (stop tag 101) and reads it; the value length read
    // last only while the record holds more, else the short length (doubled
    // for strings). The record's bytes are added to `counter`.
    [[nodiscard]] virtual uint32_t loadRecord(CSRecordArchive& archive, uint32_t& counter);
    // Resolves the references this field queued while it was read (its own
    // entries of a deferred list, in order); nothing to resolve in the base.
    [[nodiscard]] virtual uint32_t resolveReferences(const RDFieldDefinitionReferenceList& references);
    // The description the source of the field gives; none in the base.
    virtual CString getDescription() const;
    // The database layer's name of a database field, with its table when
    // `withTable` is set and with its description when
    // `alwaysWithDescription` is; empty for every other kind.
    virtual CString getDatabaseDisplayName(bool withTable, bool alwaysWithDescription) const;
    // A word owners may mark the field with; neither stored nor read here.
    virtual uint16_t getUserMark() const { return m_userMark; }
    virtual void setUserMark(uint16_t mark) { m_userMark = mark; }
    // The display text when one is set, else the formula name (a formula's
    // without its "@").
    virtual CString getDisplayText() const;
    // Whether the database fields the value rests on are each used once.
    virtual bool usesDatabaseFieldOnlyOnce() const { return false; }
    // The description fields: formula name, short name (strings), value
    // type, value length (packed words), display text. Kinds write them at
    // the start of their own description record, which only the system
    // writes and nothing reads back.
    [[nodiscard]] virtual uint32_t storeDescription(CSRecordArchive& archive) const;
    int32_t getValueType() const override { return m_valueType; }
    // Whether evaluating the field compares string values.
    virtual bool comparesStrings() const { return false; }
    // Whether the field's value waits for more than the record: a formula
    // that reads summaries, running totals or print-time data, or a group
    // name.
    virtual uint16_t hasFormulaFlags() const { return 0; }
    // Hands the field to `visitor`; with `printTimeFormulasOnly` only a
    // formula evaluated while printing. Kinds that refer to other fields
    // pass the visit on to them with the same arguments.
    void visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;
    // Whether `set` holds this field (or, for kinds that refer to others,
    // one of those); the set is a copy the kind may use as it likes.
    virtual bool referencesAnyOf(RDFieldDefinitionSet set) const;
    // Whether the first use and last release go to the document as change
    // records.
    virtual bool reportsFieldDataChanges() const { return true; }
    // Whether the field is a placeholder of a report template.
    virtual bool isTemplateField() const { return false; }

    // Stores the type; on a change the dependants hear hint 4 with the old
    // type and then hint 1066.
    void setValueType(int32_t valueType);
    // A numeric field read with the records.
    bool isRecordLevelNumericField() const;
    // A field whose values can be summarized: one read with the records
    // (database fields, SQL expressions, formulas evaluated per record).
    bool isSummarizable() const { return isWhileReadingRecords(); }
    // A summarizable field whose values can be grouped: neither memo nor
    // blob nor graphic.
    bool isGroupable() const;
    // A summarizable field of a numeric value type (below boolean).
    bool isSubtotallable() const { return isSummarizable() && getValueType() < BooleanType; }
    // In bytes; for strings twice the number of characters. Kinds that
    // change it announce the change themselves (hint 5).
    uint32_t getValueLength() const override { return m_valueLength; }
    void setValueLength(uint32_t length) { m_valueLength = length; }

    // Keeps the text unless it equals the default (a database field's
    // database display name, else the name), in which case the display
    // text is cleared.
    void setDisplayText(const CString& text);
    // The stored display text alone; empty when none is set.
    const CString& getOwnDisplayText() const { return m_displayText; }

    RDFieldManager* getFieldManager() const { return m_fieldManager; }
    RDFieldManagerInterface* getFieldManagerInterface() const override;
    RDFieldDefinition* asFieldDefinition() override { return this; }
    void setFieldManager(RDFieldManager* manager) { m_fieldManager = manager; }

protected:
    // Opens a kind's record `tag` with the base record nested first.
    [[nodiscard]] uint32_t beginKindRecord(CSRecordArchive& archive, uint16_t tag, uint16_t lengthSize);
    // Finds a kind's record `tag` (stop tag 101) and reads the base record
    // nested in it; the kind's record header goes to `counter`.
    [[nodiscard]] uint32_t openKindRecord(CSRecordArchive& archive, uint16_t tag, uint32_t& counter);
    // The writing side of the legacy form.
    [[nodiscard]] uint32_t storeLegacyBase(CSArchive& archive) const;
    // The description fields alone, for kinds that write their own record
    // around them.
    [[nodiscard]] uint32_t storeDescriptionFields(CSRecordArchive& archive) const;
    // The frame of a kind's description record: `tag` (version
    // DescriptionRecordVersion, two-byte length) opened with the
    // description fields, and closed after the kind's own fields with its
    // flag byte.
    [[nodiscard]] uint32_t beginDescriptionRecord(CSRecordArchive& archive, uint16_t tag) const;
    [[nodiscard]] uint32_t endDescriptionRecord(CSRecordArchive& archive, uint8_t flags) const;
    // The prefix of formula names ("@", "?", ...); none in the base.
    virtual const char16_t* formulaNamePrefix() const { return u""; }

private:
    uint16_t m_useCount = 0;
    uint16_t m_holdCount = 0;
    CString m_name;
    int32_t m_valueType = StringType;
    uint32_t m_valueLength = DefaultValueLength;
    RDFieldManager* m_fieldManager;
    CString m_displayText;
    uint16_t m_userMark = 0;
};

// The reference assignment of any field kind's slot.
template <typename Field>
void AssignFieldDefinitionRef(Field*& slot, Field* field, CSObject* owner, int32_t mode)
{
    RDFieldDefinitionInterface* generic = slot;
    AssignFieldDefinitionRef(generic, static_cast<RDFieldDefinitionInterface*>(field), owner, mode);
    slot = static_cast<Field*>(generic);
}

// Orders date-times by day number, then by time.
bool DateTimeLessThan(const DateTimePair& a, const DateTimePair& b);

// A new field of type `Field` read by `read` (called with the new field);
// deleted again, and `field` null, when the read fails. 14594 when it
// cannot be made.
template <typename Field, typename Read> [[nodiscard]] uint32_t ReadNewFieldDefinition(Field*& field, Read read)
{
    field = nullptr;
    std::unique_ptr<Field> made(new (std::nothrow) Field);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = read(*made))
        return status;
    field = made.release();
    return 0;
}
