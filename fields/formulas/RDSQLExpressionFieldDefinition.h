#pragma once
// A field whose value the database computes from an SQL expression over the
// report's database fields; formulas name it "%" + name. Compiling scans the
// text for the database fields it refers to and asks the database layer
// (fields/formulas/SQLExpressionDatabase.h) for the value type and length.
//
// Each entry of the referenced fields holds one use of its field and one
// registration as its dependant. A list is installed only while the
// expression is used (or when reading forces it), and the last use given
// back drops it again.
//
// Record 129 holds the base record, the text, the compiled word and the
// referenced fields by name; reading queues the references, and
// resolveReferences installs them once every field of the report exists.
#include "foundation/containers/CSObArray.h"
#include "fields/definitions/RDFieldDefinition.h"

class RDReportDefinition;

class RDSQLExpressionFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDSQLExpressionFieldDefinition)
public:
    // What makes the SQL expression's automation object: the automation layer
    // installs it; without one the plain field-definition object is made.
    // Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDSQLExpressionFieldDefinition* field);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    CSProxy* createProxy() override;

    static constexpr uint16_t RecordTag = 129;
    // Hints to dependants: the value length changed (data: the old length,
    // a uint32_t), the text changed (data: the old text, a CString), and
    // the compiled state was dropped while compilation is suspended.
    static constexpr int32_t LengthChangedHint = 5;
    static constexpr int32_t TextChangedHint = 10;
    static constexpr int32_t InvalidatedHint = 65535;
    // The value type before the database answers.
    static constexpr int32_t UnknownValueType = 255;

    // Empty and not compiled, without manager: the one a reader fills.
    RDSQLExpressionFieldDefinition();
    RDSQLExpressionFieldDefinition(RDFieldManager* manager, const CString& name);
    // Gives back the uses and registrations of the referenced fields.
    ~RDSQLExpressionFieldDefinition() override;

    // A new expression field read from record 129 with `manager` as its
    // field manager, its references queued in `references`; 14594 when it
    // cannot be made, else the reader's status (the field is then deleted
    // and its queued references taken out again). The field is not added
    // to the manager.
    [[nodiscard]] static uint32_t createSQLExpressionFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDSQLExpressionFieldDefinition*& field, RDFieldDefinitionReferenceList& references);

    bool isSQLExpressionField() const override { return true; }
    bool isWhileReadingRecords() const override { return true; }
    // Resolved means compiled against the database.
    bool isResolved() const override { return m_compiled != 0; }
    [[nodiscard]] uint32_t resolveAgainstDatabase() override { return compileWithDatabase(); }

    // The use that makes the count 1 compiles the text unless it is
    // compiled or compilation is suspended; the use that leaves it at 0
    // drops the referenced fields.
    void addUse() override;
    void releaseUse() override;
    // From a referenced field: hint 2 drops every entry of it and one of
    // its uses per entry; any other hint compiles again, or, while
    // compilation is suspended, drops the compiled state and tells the
    // dependants hint 65535.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Renames and, on a change, tells the dependants hint 1066.
    void setName(const CString& name) override;
    // Listed by the formula name, with its prefix.
    CString getShortName() const override { return getFormulaName(); }
    // The base's display text, without the "%" when it is the formula name.
    CString getDisplayText() const override;

    const CString& getText() const { return m_text; }
    // Whether `text` can be the text of an expression of `definition`'s
    // report: one scalar expression in its database's dialect, with no ";",
    // comment or unpaired parenthesis outside its literals and quoted names
    // (SQLExpressionScanner::check). 0, or 31492 with the offending part.
    [[nodiscard]] static uint32_t checkText(RDReportDefinition* definition, const CString& text);
    // On a change the dependants hear hint 10 with the old text and the
    // compiled state is dropped. Always true.
    bool setText(const CString& text);
    // The text of the interface, which the definition's edits and the
    // checks of a saved state read and set, is the expression's (the
    // syntax is not used).
    const CString& getFormulaText() const override { return m_text; }
    void setFormulaText(const CString& text, uint32_t) override { (void)setText(text); }
    bool isCompiled() const override { return m_compiled != 0; }

    // Scans the text, finds or creates the database fields it names and has
    // the database compile it; on success the value type and length are set
    // and the fields become the referenced fields, and the expression counts
    // as compiled when it is used. Nothing happens while compilation is
    // suspended. 31816 from the database comes back as it is; any other
    // failure is reported as 31492 with the error text.
    [[nodiscard]] uint32_t compileWithDatabase();

    int32_t getNReferencedFields() const override { return m_referencedFields.getSize(); }
    RDFieldDefinition* getReferencedField(int32_t index) const override
    {
        return static_cast<RDFieldDefinition*>(m_referencedFields.getAt(index));
    }
    // Installs `fields` as given, only while the expression is used or with
    // `force`: the new fields gain a use and a registration, the old ones
    // lose theirs. False when the list cannot be copied (nothing changes).
    bool setReferencedFields(const CSObjectArray& fields, bool force);
    // Drops every entry with its use and registration; not compiled after.
    void clearReferencedFields();

    // Store the value; on a change the dependants hear hint 4 (and then
    // 1066) with the old type, or hint 5 with the old length.
    void setValueTypeAndNotify(int32_t valueType) { setValueType(valueType); }
    void setLengthAndNotify(uint32_t length);

    // Record 129 (version 0x700, four-byte length): record 113, text,
    // compiled (short), count (word), the referenced fields by name.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 129 (stop tag 101) and reads it with `manager` as field
    // manager, queuing the references in `references` with this field as
    // owner.
    [[nodiscard]] uint32_t loadSQLExpressionRecord(CSRecordArchive& archive, RDFieldManager* manager,
        RDFieldDefinitionReferenceList& references);
    // The queued references (index 65535 skipped; 14598 for one that names
    // no field), each field once, installed even while unused.
    [[nodiscard]] uint32_t resolveReferences(const RDFieldDefinitionReferenceList& references) override;
    // Kind, name and text.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;

protected:
    const char16_t* formulaNamePrefix() const override { return u"%"; }

private:
    CString m_text;
    CSObjectArray m_referencedFields;
    int16_t m_compiled = 0;
};
