#pragma once
// The rules of the hierarchical group options: the indent shown in the
// user's unit (inches, or centimetres; two decimals, halves away from
// zero) and read back as twips (the fraction dropped); while the group is
// sorted hierarchically the indent must lie within 0 to 5760 twips in that
// unit (4 in, 10.16 cm); a group not sorted so keeps no instance or parent
// field and indent 0; and OK needs a parent field for every group sorted so.
#include "designer/experts/RVHierarchicalOptions.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class VHierarchicalDialogModel {
public:
    static constexpr int32_t MaximumIndent = 5760;

    // The entries are edited in place; the unit is a measurement unit
    // (TwipsEditExchange.h).
    VHierarchicalDialogModel(RVHierarchicalOptionsArray& entries, int32_t unit) : m_entries(entries), m_unit(unit) {}

    int32_t getUnit() const { return m_unit; }
    bool isInch() const;
    // The indent in the unit with two decimals.
    double indentInUnit(int32_t twips) const;
    int32_t unitToTwips(double value) const;
    CString indentText(int32_t twips) const;
    // The largest indent in the unit, two decimals.
    double maximumInUnit() const;

    // Reads the indent text: false, with the range message, for a text
    // that is no number or (while `sorted`) one outside the range.
    bool readIndent(const CString& text, bool sorted, int32_t& twips, CString& message) const;

    // Stores what the controls show into the entry.
    void store(int32_t index, bool sorted, RDFieldDefinitionInterface* parent, int32_t indentTwips);
    // The first entry sorted hierarchically without a parent field; -1.
    int32_t firstWithoutParent() const;

    RVHierarchicalOptionsArray& entries() { return m_entries; }

private:
    RVHierarchicalOptionsArray& m_entries;
    int32_t m_unit;
};
