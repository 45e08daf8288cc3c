#pragma once
// The outer class of a format family whose instance has one conditional
// option (the common and the boolean field formats): the condition formula
// at formula bit 0x10000 with its bound default value, and all that the
// outer class does with it: attaching by internal id, comparing, merging,
// binding to its owner and field, the formula after the instance record in
// the outer record, the legacy form and the option copies. The concrete
// class says how the default value is bound (bindDefaultValue) and
// evaluates the formula itself.
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/shared/RDConditionFormula.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "report/records/RecordFormat.h"

class RDFieldReferenceVisitor;
class RDReportObject;

template <typename Instance, uint16_t OuterTag, int32_t Id, int32_t Category>
class RDSingleFormulaFormat : public Instance {
public:
    static constexpr uint16_t RecordTag = OuterTag;
    static constexpr uint32_t FormulaBit = 0x10000;
    static constexpr int32_t FormulaId = Id;

    ~RDSingleFormulaFormat() override { HoldConditionFormula(m_formula, nullptr, this); }

    RDFormulaFieldDefinition* getFormula() const { return m_formula.formula; }
    // Whether the formula is there with a text: the sub-format then
    // evaluates for a record, otherwise it is its own effective format.
    bool anyFormulaPresent() const { return m_formula.formula && !IsNullOrEmptyFormula(m_formula.formula); }
    // Holds `formula` (none: detaches) and binds its default value.
    void setFormula(RDFormulaFieldDefinition* formula)
    {
        HoldConditionFormula(m_formula, formula, this);
        (void)bindDefaultValue();
    }

    int32_t getConditionCategory() const override { return Category; }
    void setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id) override
    {
        if (id == FormulaId)
            setFormula(formula);
    }
    RDFormulaFieldDefinition* getConditionFormula(int32_t id) const override
    {
        return id == FormulaId ? m_formula.formula : nullptr;
    }
    bool dropOptionIfDifferent(uint32_t mask, const RDFormatOptionsBase& other) override
    {
        if (!Instance::dropOptionIfDifferent(mask, other))
            return false;
        if (mask == FormulaBit)
            setFormula(nullptr);
        return true;
    }
    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override
    {
        if (mask != FormulaBit)
            return Instance::isOptionDifferent(mask, other);
        const auto* that = dynamic_cast<const RDSingleFormulaFormat*>(&other);
        return !that || !IsSameConditionFormula(m_formula.formula, that->m_formula.formula);
    }
    void intersectWith(const RDSingleFormulaFormat& other)
    {
        Instance::intersectWith(other);
        this->dropDifferentOptions(&FormulaBit, 1, other);
    }
    bool wouldChange(const RDSingleFormulaFormat& other) const
    {
        return Instance::wouldChange(other) || this->wouldChangeAnyOption(&FormulaBit, 1, other);
    }
    void mergeFrom(const RDSingleFormulaFormat& other)
    {
        Instance::mergeFrom(other);
        if (other.carries(FormulaBit)) {
            this->m_setMask |= FormulaBit;
            setFormula(DuplicateConditionFormula(other.m_formula.formula));
        }
    }

    [[nodiscard]] uint32_t setConditionFormulaCurrentField(RDFieldDefinition* field)
    {
        return m_formula.formula ? SetFormulasCurrentField(&m_formula, 1, field) : 0;
    }
    [[nodiscard]] uint32_t bindConditionFormulasToOwner(RDReportObject* owner)
    {
        return m_formula.formula ? BindFormulasToOwner(&m_formula, 1, owner) : 0;
    }
    void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas)
    {
        VisitFormulas(&m_formula, 1, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    }

    // The outer record (2-byte length): the instance record, then the
    // formula by name (none: the empty reference).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override
    {
        if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
            return status;
        if (uint32_t status = this->storeInstanceRecord(archive))
            return status;
        if (uint32_t status = StoreFormulaReference(archive, m_formula.formula))
            return status;
        return archive.endRecord();
    }
    // The formula read is attached and named after its id.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive)
    {
        uint16_t version = RecordFormat::Version;
        uint32_t length = 0;
        if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
            return status;
        if (uint32_t status = this->readInstanceRecord(archive))
            return status;
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = LoadFormulaReference(archive, formula))
            return status;
        setFormula(formula);
        NameConditionFormula(formula, FormulaId);
        return archive.endRecordRead();
    }
    // The instance's legacy form, a version word 0x500 and the formula as
    // an archived object (none allowed).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override
    {
        if (uint32_t status = Instance::serialize(archive))
            return status;
        if (uint32_t status = RecordFormat::readLegacyVersion(archive))
            return status;
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = ReadArchivedFormula(archive, formula))
            return status;
        setFormula(formula);
        NameConditionFormula(formula, FormulaId);
        return 0;
    }
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override
    {
        if (uint32_t status = Instance::writeOptionValues(archive))
            return status;
        return WriteFormulaValues(archive, &m_formula, 1);
    }
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override
    {
        if (uint32_t status = Instance::readOptionValues(archive, fields))
            return status;
        return ReadFormulaValues(
            archive, fields, 1, [&](int32_t, RDFormulaFieldDefinition* formula) { setFormula(formula); });
    }

    // Hint 2 from the formula: it is forgotten.
    void update(CSObject* sender, int32_t hint, void* data) override
    {
        if (hint == RDFormulaFieldDefinition::DestroyedHint)
            ForgetDestroyedFormula(&m_formula, 1, sender);
        Instance::update(sender, hint, data);
    }

protected:
    // The formula bit added to the instance's options; owned by its holder.
    RDSingleFormulaFormat()
    {
        this->m_setMask |= FormulaBit;
        this->setDeleteWhenUnused(false);
    }
    // The instance part alone; the copy attaches its formula itself.
    RDSingleFormulaFormat(const RDSingleFormulaFormat& other)
        : RDUseCountedFormat(), Instance(other)
    {
        this->setDeleteWhenUnused(false);
    }
    RDSingleFormulaFormat& operator=(const RDSingleFormulaFormat& other)
    {
        Instance::operator=(other);
        setFormula(DuplicateConditionFormula(other.m_formula.formula));
        return *this;
    }

    // Binds the formula's default value to the option; false when it
    // cannot be made. Never called while constructing.
    [[nodiscard]] virtual bool bindDefaultValue() = 0;

    RDConditionFormula m_formula;
};
