#pragma once
// The base of every format object: a use count, a set mask that says which
// options carry a value, and one protocol for copying option values,
// comparing, intersecting and merging, and attaching condition formulas by
// internal id.
//
// Set masks: bits 0 to 15 (then 30 and 31) carry the options of an instance
// class in the order of its option-mask list; bits 16 to 29 carry the
// condition formulas of its outer class, the k-th formula at bit 16 + k.
// The mask is never stored: constructors set every bit, intersection clears
// bits and merging sets them again.
//
// Sharing: the use count is RDUseCountedFormat's. Instances made while
// evaluating delete themselves with their last use; design formats
// (deleteWhenUnused 0) are deleted by their owner, through
// ReplaceObjectPointer or DeleteOwnedFormat, which never delete a format
// somebody still uses (see there).
#include "report/objects/RDUseCountedFormat.h"

#include <cstdint>

class CSArchive;
class RDFieldManager;
class RDFormulaFieldDefinition;

class RDFormatOptionsBase : public virtual RDUseCountedFormat {
    DECLARE_DYNCREATE(RDFormatOptionsBase)
public:
    RDFormatOptionsBase() = default;
    ~RDFormatOptionsBase() override = default;

    uint32_t getSetMask() const { return m_setMask; }
    void setSetMask(uint32_t mask) { m_setMask = mask; }
    bool carries(uint32_t mask) const { return (m_setMask & mask) != 0; }

    // The legacy form (read only): 14596 unless the archive is loading,
    // then a version word that must be 0x500 (else 14598). Each class
    // level adds its own version word and fields after its base's.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The option values as plain words and strings, with no header; outer
    // classes follow with each formula as a present word and its legacy
    // form. The editing commands save and restore formats through them.
    [[nodiscard]] virtual uint32_t writeOptionValues(CSArchive& archive);
    // Reads them back; formulas are found or made through `fields`.
    [[nodiscard]] virtual uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields);

    // The category (fields/formulas/ConditionFormulas.h) of the condition formulas
    // the class holds; 0 for none.
    virtual int32_t getConditionCategory() const { return 0; }
    // The condition formula of internal id `id`; ids of other classes'
    // categories are ignored (null).
    virtual void setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id);
    virtual RDFormulaFieldDefinition* getConditionFormula(int32_t id) const;

    // Clears `mask` when isOptionSetAndDifferent holds; outer classes also
    // detach the formula of a formula bit. True when it cleared the bit.
    virtual bool dropOptionIfDifferent(uint32_t mask, const RDFormatOptionsBase& other);
    // Whether the option (or formula) of `mask` has a different value in
    // `other`; formulas differ unless IsSameConditionFormula holds.
    virtual bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const;
    // Whether `other` carries the option and this object lacks it or has
    // another value.
    virtual bool wouldChangeOption(uint32_t mask, const RDFormatOptionsBase& other) const;

    // False when this object does not carry `mask`, true when it does and
    // `other` does not, else isOptionDifferent.
    bool isOptionSetAndDifferent(uint32_t mask, const RDFormatOptionsBase& other) const;
    // dropOptionIfDifferent for each mask of the list, only while this
    // object carries any option.
    void dropDifferentOptions(const uint32_t* masks, int32_t count, const RDFormatOptionsBase& other);
    // True at the first mask whose option `other` would change; false for
    // an empty list or when `other` carries nothing.
    bool wouldChangeAnyOption(const uint32_t* masks, int32_t count, const RDFormatOptionsBase& other) const;

protected:
    RDFormatOptionsBase(const RDFormatOptionsBase& other);
    RDFormatOptionsBase& operator=(const RDFormatOptionsBase& other);

    uint32_t m_setMask = 0;
};

// Deletes a format its caller owns. A format that still has uses is not
// deleted: it passes to its users, the last of whom deletes it, and the
// caller hears 14596 with the count as the reason (a format must not be
// given away while in use). 0 otherwise, also for none.
[[nodiscard]] uint32_t DeleteOwnedFormat(RDFormatOptionsBase* format);

// Puts `newObject` into `slot`. Nothing happens when it is already there.
// Otherwise the old object is dropped (counted 0: deleted as its owner
// deletes, see DeleteOwnedFormat; counted non-zero: releaseUse), the slot
// takes the new object, and with counted non-zero the new object gets a
// use. The status of DeleteOwnedFormat; the swap happens either way.
[[nodiscard]] uint32_t ReplaceFormatPointer(RDFormatOptionsBase*& slot, RDFormatOptionsBase* newObject,
    uint16_t counted);

template <typename Format>
[[nodiscard]] uint32_t ReplaceObjectPointer(Format*& slot, Format* newObject, uint16_t counted)
{
    RDFormatOptionsBase* generic = slot;
    const uint32_t status = ReplaceFormatPointer(generic, newObject, counted);
    slot = static_cast<Format*>(generic);
    return status;
}

// Drops an instance nobody has taken yet: addUse, then releaseUse.
void DropUnusedFormat(RDFormatOptionsBase* format);
