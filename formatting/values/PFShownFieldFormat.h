#pragma once
// The sub-formats a field's value is shown with: where the effective
// holder the field format's condition formulas resolved for the record
// holds a sub-format, that one; the design holder's otherwise. A plain
// design holder converts to it unchanged.
#include <cstdint>

class RDBooleanFieldFormatInstance;
class RDDateFieldFormatInstance;
class RDDateTimeFieldFormatInstance;
class RDFieldFormat;
class RDFieldFormatInstance;
class RDNumericFieldFormatInstance;
class RDStringFieldFormatInstance;
class RDTimeFieldFormatInstance;

class PFShownFieldFormat {
public:
    // Both are lent and must outlive this view; `effective` none: the
    // design holder as it is.
    PFShownFieldFormat(const RDFieldFormat& design, const RDFieldFormatInstance* effective = nullptr)
        : m_design(design), m_effective(effective)
    {
    }

    // The design holder holds every sub-format (see RDFieldFormat).
    bool isComplete() const;
    const RDNumericFieldFormatInstance& getNumericFormat() const;
    const RDNumericFieldFormatInstance& getCurrencyFormat() const;
    const RDBooleanFieldFormatInstance& getBooleanFormat() const;
    const RDDateFieldFormatInstance& getDateFormat() const;
    const RDTimeFieldFormatInstance& getTimeFormat() const;
    const RDDateTimeFieldFormatInstance& getDateTimeFormat() const;
    const RDStringFieldFormatInstance& getStringFormat() const;

private:
    template <typename Instance> const Instance& pick(int32_t slot, const Instance& design) const;

    const RDFieldFormat& m_design;
    const RDFieldFormatInstance* m_effective;
};
