#pragma once
// The outer class of a format family whose instance has many conditional
// options (the numeric, date, time, date-time and string field formats and
// the font and colour format): a list of condition formulas with their
// bound default values, and what the outer class does with them: attaching
// by internal id, comparing, merging and intersecting by formula bit,
// binding to the owner and field, the references in the records, the
// legacy form and the option copies.
//
// `List` describes the list: `Count` formulas; `Rows`, per slot, the
// formula bit (0 for a formula without one, which comparing, merging and
// intersecting pass over) and the internal id; `Category`, the category of
// the ids; `StorageOrder`, the order of copying, destruction and the field
// traversal; `BindOrder`, the order of binding to the owner and field.
// Optionally: `HighlightCount` highlighting formulas built by the concrete
// class, outside the slots; `VisitOrder`, the traversal's order when the
// highlighting formulas sit between the slots (index Count + k for the
// k-th; otherwise the slots in storage order, then the highlighting
// formulas); `BindStopsAtFirstFailure`, a binding that ends at the first
// failure instead of going on to report the last; `BareInstanceDiffers`
// false for a list whose formulas never differ from a format that is no
// list format (by default they all do); `CopyOrder`, the slots a copy
// duplicates (by default the storage order); `CompareOrder`, the slots
// compared, intersected and merged by formula bit, in that order (by
// default every slot with a bit, in ascending bit order, merged in slot
// order); `AttachableIds`, the only ids by which a formula is attached or
// read (by default every id of the category); `DiscardingSlot`, a slot
// that holds no formula, one given to it being thrown away (and never
// named); `ValuesBindDefaults` false for a list whose option copies
// attach their formulas without binding a default (bound when evaluated).
// The concrete class binds each
// slot's default value (bindDefault), attaches the duplicates of other's
// formulas in its copy constructor, evaluates the formulas and says which
// references its records hold in which order.
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/shared/RDConditionFormula.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "objects/formats/shared/RDFormulaTable.h"
#include "platform/mfc/core/CString.h"
#include "report/records/RecordFormat.h"

#include <array>
#include <cstdint>
#include <utility>

class RDFieldDefinition;
class RDFieldReferenceVisitor;
class RDReportObject;

// An option of the instance with a condition formula: the formula's slot
// and the member, a number or a text, that the formula's default value is
// bound to; for a number, how many whole numbers from 0 its formula
// accepts (0: any).
template <typename Instance> struct RDFormulaOption {
    enum class Kind : uint8_t { Number, Text };
    int32_t slot;
    Kind kind;
    int32_t Instance::*number;
    CString Instance::*text;
    uint16_t accepted;
};

template <typename Instance>
constexpr RDFormulaOption<Instance> NumberOption(int32_t slot, int32_t Instance::*member, uint16_t accepted = 0)
{
    return {slot, RDFormulaOption<Instance>::Kind::Number, member, nullptr, accepted};
}

template <typename Instance> constexpr RDFormulaOption<Instance> TextOption(int32_t slot, CString Instance::*member)
{
    return {slot, RDFormulaOption<Instance>::Kind::Text, nullptr, member, 0};
}

template <typename Instance, typename List> class RDFormulaListFormat : public Instance {
public:
    static constexpr int32_t FormulaCount = List::Count;
    static constexpr int32_t HighlightCount = [] {
        if constexpr (requires { List::HighlightCount; })
            return int32_t{List::HighlightCount};
        else
            return int32_t{0};
    }();

    static constexpr uint32_t formulaBits()
    {
        uint32_t bits = 0;
        for (const RDConditionFormulaRow& row : List::Rows)
            bits |= row.mask;
        return bits;
    }

    // Whether a formula with a text is held: the sub-format then evaluates
    // for a record, otherwise it is its own effective format. Asked for
    // every value formatted, and most sub-formats hold no formula at all:
    // one pass over the slots' pointers answers for them.
    bool anyFormulaPresent() const
    {
        return heldFormulaBits(std::make_index_sequence<FormulaCount>()) != 0
            && AnyConditionFormulaPresent(m_formulas, FormulaCount);
    }
    // Whether any slot holds a formula, with a text or not.
    bool holdsAnyFormula() const { return heldFormulaBits(std::make_index_sequence<FormulaCount>()) != 0; }

    // The highlighting formulas, then the slots.
    ~RDFormulaListFormat() override
    {
        clearHighlightFormulas();
        for (int32_t slot : List::StorageOrder)
            HoldConditionFormula(m_formulas[slot], nullptr, this);
    }

    int32_t getConditionCategory() const override { return List::Category; }
    // Ids of the list's category (or its AttachableIds); others are ignored.
    void setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id) override
    {
        if (const int32_t slot = attachableSlot(id); slot >= 0)
            attachFormula(slot, formula);
    }
    RDFormulaFieldDefinition* getConditionFormula(int32_t id) const override
    {
        const int32_t slot = attachableSlot(id);
        return slot >= 0 ? m_formulas[slot].formula : nullptr;
    }
    bool dropOptionIfDifferent(uint32_t mask, const RDFormatOptionsBase& other) override
    {
        if (!Instance::dropOptionIfDifferent(mask, other))
            return false;
        if (const int32_t slot = FormulaSlotOfBit(List::Rows, FormulaCount, mask); slot >= 0)
            attachFormula(slot, nullptr);
        return true;
    }
    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override
    {
        const int32_t slot = FormulaSlotOfBit(List::Rows, FormulaCount, mask);
        if (slot < 0)
            return Instance::isOptionDifferent(mask, other);
        const auto* that = dynamic_cast<const RDFormulaListFormat*>(&other);
        if (!that)
            return bareInstanceDiffers();
        return !IsSameConditionFormula(m_formulas[slot].formula, that->m_formulas[slot].formula);
    }
    // The options (of an instance that has any), then the formula bits in
    // ascending order.
    void intersectWith(const RDFormulaListFormat& other)
    {
        if constexpr (requires(Instance& self) { self.intersectWith(other); })
            Instance::intersectWith(other);
        for (int32_t slot : compareOrder()) {
            if (const uint32_t bit = List::Rows[slot].mask)
                this->dropDifferentOptions(&bit, 1, other);
        }
    }
    bool wouldChange(const RDFormulaListFormat& other) const
    {
        if constexpr (requires(const Instance& self) { self.wouldChange(other); }) {
            if (Instance::wouldChange(other))
                return true;
        }
        for (int32_t slot : compareOrder()) {
            const uint32_t bit = List::Rows[slot].mask;
            if (bit && this->wouldChangeAnyOption(&bit, 1, other))
                return true;
        }
        return false;
    }
    // The options through their setters, then a duplicate of each formula
    // whose bit other carries (followMergedFormula after each).
    void mergeFrom(const RDFormulaListFormat& other)
    {
        if constexpr (requires(Instance& self) { self.mergeFrom(other); })
            Instance::mergeFrom(other);
        for (int32_t slot : mergeOrder()) {
            const uint32_t bit = List::Rows[slot].mask;
            if (!bit || !other.carries(bit))
                continue;
            this->m_setMask |= bit;
            attachFormula(slot, DuplicateConditionFormula(other.m_formulas[slot].formula));
            followMergedFormula(slot, other);
        }
    }

    // In the bind order; the status of the last that failed (or of the
    // first, for a list whose binding stops there).
    [[nodiscard]] uint32_t setConditionFormulaCurrentField(RDFieldDefinition* field)
    {
        return bindEach([&](RDConditionFormula& formula) { return SetFormulasCurrentField(&formula, 1, field); });
    }
    [[nodiscard]] uint32_t bindConditionFormulasToOwner(RDReportObject* owner)
    {
        return bindEach([&](RDConditionFormula& formula) { return BindFormulasToOwner(&formula, 1, owner); });
    }
    void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas)
    {
        auto visit = [&](RDConditionFormula& formula) {
            VisitFormulas(&formula, 1, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
        };
        if constexpr (requires { List::VisitOrder; }) {
            for (int32_t index : List::VisitOrder)
                visit(index < FormulaCount ? m_formulas[index] : m_highlights[index - FormulaCount]);
        } else {
            for (int32_t slot : List::StorageOrder)
                visit(m_formulas[slot]);
            for (RDConditionFormula& formula : m_highlights)
                visit(formula);
        }
    }

    // Hint 2 from a formula: it is forgotten.
    void update(CSObject* sender, int32_t hint, void* data) override
    {
        if (hint == RDFormulaFieldDefinition::DestroyedHint) {
            ForgetDestroyedFormula(m_formulas, FormulaCount, sender);
            ForgetDestroyedFormula(m_highlights.data(), HighlightCount, sender);
        }
        Instance::update(sender, hint, data);
    }

    void clearHighlightFormulas()
    {
        for (RDConditionFormula& formula : m_highlights)
            HoldConditionFormula(formula, nullptr, this);
    }
    // The compiled code of the highlighting formulas goes; they compile
    // again when next used.
    void invalidateHighlightCode()
    {
        for (RDConditionFormula& formula : m_highlights) {
            if (formula.formula && formula.formula->isCompiled())
                formula.formula->invalidateCode();
        }
    }

protected:
    // The formula bits added to the instance's options; owned by its holder.
    RDFormulaListFormat()
    {
        this->m_setMask |= formulaBits();
        this->setDeleteWhenUnused(false);
    }
    // The same over an instance made from `values`.
    template <typename... Values>
    explicit RDFormulaListFormat(std::in_place_t, Values&&... values) : Instance(std::forward<Values>(values)...)
    {
        this->m_setMask |= formulaBits();
        this->setDeleteWhenUnused(false);
    }
    // The instance part alone; the copy attaches the duplicates itself
    // (attachDuplicatesOf), once its default values can be bound.
    RDFormulaListFormat(const RDFormulaListFormat& other) : RDUseCountedFormat(), Instance(other) { this->setDeleteWhenUnused(false); }
    RDFormulaListFormat& operator=(const RDFormulaListFormat& other)
    {
        if (this != &other) {
            Instance::operator=(other);
            attachDuplicatesOf(other);
        }
        return *this;
    }

    // A duplicate of each of other's formulas, in copy order, and other's
    // set mask.
    void attachDuplicatesOf(const RDFormulaListFormat& other)
    {
        for (int32_t slot : copyOrder())
            attachFormula(slot, DuplicateConditionFormula(other.m_formulas[slot].formula));
        this->m_setMask = other.getSetMask();
    }
    // Holds the formula of a slot (none: detaches) and binds its default;
    // the discarding slot throws the formula away.
    void attachFormula(int32_t slot, RDFormulaFieldDefinition* formula)
    {
        if (isDiscardingSlot(slot)) {
            if (formula) {
                formula->addUse();
                formula->releaseUse();
            }
            return;
        }
        HoldConditionFormula(m_formulas[slot], formula, this);
        (void)bindDefault(slot);
    }
    // Binds the default value of every formula that is there; false when
    // one cannot be made.
    [[nodiscard]] bool bindPresentDefaults()
    {
        for (int32_t slot = 0; slot < FormulaCount; ++slot) {
            if (m_formulas[slot].formula && !bindDefault(slot))
                return false;
        }
        return true;
    }

    // The references of the slots, in that order.
    [[nodiscard]] uint32_t storeFormulaReferences(CSRecordArchive& archive, const int32_t* slots, int32_t count) const
    {
        for (int32_t i = 0; i < count; ++i) {
            if (uint32_t status = StoreFormulaReference(archive, m_formulas[slots[i]].formula))
                return status;
        }
        return 0;
    }
    // Record `tag` (of length size `lengthSize`): the instance's record,
    // then the references of the slots in that order.
    [[nodiscard]] uint32_t storeFormulaRecord(CSRecordArchive& archive, uint16_t tag, uint16_t lengthSize,
        const int32_t* slots) const
    {
        if (uint32_t status = archive.beginRecord(tag, RecordFormat::Version, lengthSize))
            return status;
        if (uint32_t status = this->storeInstanceRecord(archive))
            return status;
        if (uint32_t status = storeFormulaReferences(archive, slots, FormulaCount))
            return status;
        return archive.endRecord();
    }
    // Finds record `tag` and reads the instance's record that opens it.
    [[nodiscard]] uint32_t openFormulaRecord(CSRecordArchive& archive, uint16_t tag)
    {
        uint16_t version = RecordFormat::Version;
        uint32_t length = 0;
        if (uint32_t status = archive.findRecord(tag, version, RecordFormat::StopTag, length))
            return status;
        return this->readInstanceRecord(archive);
    }
    // Reads the reference of a slot; `accept` may refuse the formula read
    // (none leaves the slot without formula). The one attached is named
    // after its id unless `keepName`.
    template <typename Accept>
    [[nodiscard]] uint32_t readFormulaReference(CSRecordArchive& archive, int32_t slot, Accept&& accept,
        bool keepName = false)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = LoadFormulaReference(archive, formula))
            return status;
        if (formula && !accept(*formula))
            formula = nullptr;
        attachFormula(slot, formula);
        if (!keepName && !isDiscardingSlot(slot))
            NameConditionFormula(formula, List::Rows[slot].internalId);
        return 0;
    }
    [[nodiscard]] uint32_t readFormulaReference(CSRecordArchive& archive, int32_t slot)
    {
        return readFormulaReference(archive, slot, [](const RDFormulaFieldDefinition&) { return true; });
    }
    // The legacy form: a version word 0x500 and the slots' formulas as
    // archived objects.
    [[nodiscard]] uint32_t readArchivedFormulas(CSArchive& archive, const int32_t* slots, int32_t count)
    {
        if (uint32_t status = RecordFormat::readLegacyVersion(archive))
            return status;
        for (int32_t i = 0; i < count; ++i) {
            RDFormulaFieldDefinition* formula = nullptr;
            if (uint32_t status = ReadArchivedFormula(archive, formula))
                return status;
            attachFormula(slots[i], formula);
            if (!isDiscardingSlot(slots[i]))
                NameConditionFormula(formula, List::Rows[slots[i]].internalId);
        }
        return 0;
    }
    // The option copies of the slots' formulas, in that order.
    [[nodiscard]] uint32_t writeFormulaValues(CSArchive& archive, const int32_t* slots, int32_t count) const
    {
        for (int32_t i = 0; i < count; ++i) {
            if (uint32_t status = WriteFormulaValues(archive, &m_formulas[slots[i]], 1))
                return status;
        }
        return 0;
    }
    [[nodiscard]] uint32_t readFormulaValues(CSArchive& archive, RDFieldManager* fields, const int32_t* slots,
        int32_t count)
    {
        return ReadFormulaValues(
            archive, fields, count, [&](int32_t index, RDFormulaFieldDefinition* formula) {
                const int32_t slot = slots[index];
                if (isDiscardingSlot(slot))
                    return;
                if constexpr (requires { List::ValuesBindDefaults; }) {
                    if (!List::ValuesBindDefaults) {
                        HoldConditionFormula(m_formulas[slot], formula, this);
                        return;
                    }
                }
                attachFormula(slot, formula);
            });
    }

    // Binds the default value of a slot's formula to its option; false when
    // it cannot be made. Never called while constructing.
    [[nodiscard]] virtual bool bindDefault(int32_t slot) = 0;
    // After merging other's formula of the slot: what else it brings.
    virtual void followMergedFormula(int32_t, const RDFormulaListFormat&) {}

    using Option = RDFormulaOption<Instance>;
    // Binds the default value of the option's formula to its member; false
    // when it cannot be made.
    [[nodiscard]] bool bindOptionDefault(const Option& option)
    {
        RDConditionFormula& formula = m_formulas[option.slot];
        if (option.kind == Option::Kind::Number)
            return BindDefaultNumber(formula.formula, this->*option.number, formula.defaultValue);
        return BindDefaultReference(formula.formula, &(this->*option.text), formula.defaultValue);
    }
    // After the option was set: the default value bound to it takes its
    // new value.
    void followOption(const Option& option)
    {
        RDFormatDefaultValue* value = m_formulas[option.slot].defaultValue;
        if (option.kind == Option::Kind::Number)
            SetDefaultNumber(this->*option.number, value);
        else
            SetDefaultReference(&(this->*option.text), value);
    }

    RDConditionFormula m_formulas[FormulaCount];
    std::array<RDConditionFormula, HighlightCount> m_highlights;

private:
    static constexpr bool isDiscardingSlot(int32_t slot)
    {
        if constexpr (requires { List::DiscardingSlot; })
            return slot == List::DiscardingSlot;
        else
            return false;
    }
    // The slots' formula pointers or-ed together, written out: zero when
    // no slot holds a formula.
    template <size_t... Slots> uintptr_t heldFormulaBits(std::index_sequence<Slots...>) const
    {
        return (reinterpret_cast<uintptr_t>(m_formulas[Slots].formula) | ...);
    }
    static int32_t attachableSlot(int32_t id)
    {
        if constexpr (requires { List::AttachableIds; }) {
            for (int32_t attachable : List::AttachableIds) {
                if (attachable == id)
                    return FormulaSlotOfId(List::Rows, FormulaCount, id);
            }
            return -1;
        } else {
            if (GetFormatFormulaCategory(id) != List::Category)
                return -1;
            return FormulaSlotOfId(List::Rows, FormulaCount, id);
        }
    }
    static constexpr bool bareInstanceDiffers()
    {
        if constexpr (requires { List::BareInstanceDiffers; })
            return List::BareInstanceDiffers;
        else
            return true;
    }
    static constexpr std::array<int32_t, FormulaCount> slotsInOrder()
    {
        std::array<int32_t, FormulaCount> slots{};
        for (int32_t slot = 0; slot < FormulaCount; ++slot)
            slots[slot] = slot;
        return slots;
    }
    static constexpr auto compareOrder()
    {
        if constexpr (requires { List::CompareOrder; }) {
            return std::to_array(List::CompareOrder);
        } else {
            std::array<int32_t, FormulaCount> slots = slotsInOrder();
            for (int32_t i = 1; i < FormulaCount; ++i) {
                for (int32_t j = i; j > 0 && List::Rows[slots[j - 1]].mask > List::Rows[slots[j]].mask; --j)
                    std::swap(slots[j - 1], slots[j]);
            }
            return slots;
        }
    }
    static constexpr auto mergeOrder()
    {
        if constexpr (requires { List::CompareOrder; })
            return std::to_array(List::CompareOrder);
        else
            return slotsInOrder();
    }
    static constexpr auto copyOrder()
    {
        if constexpr (requires { List::CopyOrder; })
            return std::to_array(List::CopyOrder);
        else
            return std::to_array(List::StorageOrder);
    }
    template <typename Bind> uint32_t bindEach(Bind&& bind)
    {
        uint32_t last = 0;
        for (int32_t slot : List::BindOrder) {
            // Most slots stay empty, and an empty one binds nothing.
            if (!m_formulas[slot].formula)
                continue;
            if (uint32_t status = bind(m_formulas[slot])) {
                if constexpr (requires { List::BindStopsAtFirstFailure; }) {
                    if (List::BindStopsAtFirstFailure)
                        return status;
                }
                last = status;
            }
        }
        return last;
    }
};
