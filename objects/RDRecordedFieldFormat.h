#pragma once
// The date, time, date-time and string sub-formats of the field format
// holder as far as the holder needs them for now: each keeps what its
// records hold so that nothing read is lost, and writes it back as it was
// read. The bytes of its instance record are kept as they are; the
// formulas its outer record names are held as uses and written back by
// name. A new one holds no options yet and writes empty records. Evaluating
// a held condition formula is not supported yet (14596).
#include "objects/RDFormatOptionsBase.h"

#include <vector>

class CSRecordArchive;
class FormulaDataSource;
class RDFieldDefinition;
class RDFieldReferenceVisitor;
class RDReportObject;

// What tells one kind's records apart.
struct RecordedFormatKind {
    uint16_t outerTag;
    uint16_t outerLengthWidth;
    uint16_t instanceTag;
    uint16_t instanceLengthWidth;
    uint16_t pageTag;
    uint32_t setMask;
    int32_t category;
};

class RDRecordedFieldFormat : public RDFormatOptionsBase {
    DECLARE_DYNAMIC(RDRecordedFieldFormat)
public:
    RDRecordedFieldFormat(const RDRecordedFieldFormat& other);
    RDRecordedFieldFormat& operator=(const RDRecordedFieldFormat& other);
    ~RDRecordedFieldFormat() override;

    const RecordedFormatKind& getKind() const { return m_kind; }
    // Makes a copy shared by use count go with its last use (an instance
    // holder's copy), where a design format waits for its owner.
    void deleteWithLastUse() { setDeleteWhenUnused(true); }
    // The bytes of the instance record, as read.
    const std::vector<uint8_t>& getInstanceBytes() const { return m_instanceBytes; }
    // The fields the outer record names, in order (none allowed).
    const std::vector<RDFieldDefinition*>& getReferencedFormulas() const { return m_formulas; }

    int32_t getConditionCategory() const override { return m_kind.category; }
    // The kinds' formulas are held as read; none is answered by id yet.
    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    // Everything or nothing: the kept records differ or they do not.
    void intersectWith(const RDRecordedFieldFormat& other);
    bool wouldChange(const RDRecordedFieldFormat& other) const;
    void mergeFrom(const RDRecordedFieldFormat& other);

    [[nodiscard]] uint32_t setConditionFormulaCurrentField(RDFieldDefinition* field);
    [[nodiscard]] uint32_t bindConditionFormulasToOwner(RDReportObject* owner);
    void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas);
    // This format while no context is given or no held formula has a
    // text; 14596 otherwise.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDRecordedFieldFormat*& out);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The page record: by default the instance record's bytes.
    [[nodiscard]] virtual uint32_t writePageRecord(CSRecordArchive& archive) const;
    // The legacy form is not read yet: 14596.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The kept bytes (a count and the bytes) and the formulas.
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

    void update(CSObject* sender, int32_t hint, void* data) override;

protected:
    explicit RDRecordedFieldFormat(const RecordedFormatKind& kind);
    void setInstanceBytes(const std::vector<uint8_t>& bytes) { m_instanceBytes = bytes; }

private:
    void holdFormulas(const std::vector<RDFieldDefinition*>& formulas);
    void releaseFormulas();

    const RecordedFormatKind& m_kind;
    std::vector<uint8_t> m_instanceBytes;
    std::vector<RDFieldDefinition*> m_formulas;
};
