/*
 * Holds the rules for a group's hierarchical sort settings and converts the indent between twips,
 * in which the entries keep it, and the user's unit. The dialog calls readIndent first and passes
 * the resulting twips to store, which does not check their range itself. firstWithoutParent then
 * looks through the entries before OK is accepted.
 */
#include "designer/experts/VHierarchicalDialogModel.h"

#include "designer/format/TwipsEditExchange.h"
#include "foundation/strings/NumberText.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/mfc/core/AfxStrings.h"

#include <cmath>
#include <string>

namespace {

constexpr UINT hierarchyEnterNumberBetween = 61715;

double hierarchyRoundTwoDecimals(double value)
{
    return std::round(value * 100.0) / 100.0;
}

} // namespace

bool VHierarchicalDialogModel::isInch() const
{
    return m_unit == VDefaultFieldFormatSettings::InchUnit;
}

double VHierarchicalDialogModel::indentInUnit(int32_t twips) const
{
    // In inches 1000 twips are 1000 / 1440 = 0.694..., shown as 0.69.
    return hierarchyRoundTwoDecimals(static_cast<double>(twips) / TwipsPerMeasurementUnit(m_unit));
}

int32_t VHierarchicalDialogModel::unitToTwips(double value) const
{
    // The fraction is dropped, but not a binary rounding error's (0.7 in is 1008, not 1007).
    return static_cast<int32_t>(value * TwipsPerMeasurementUnit(m_unit) + 1e-6);
}

CString VHierarchicalDialogModel::indentText(int32_t twips) const
{
    return TwipsToUnitText(twips, m_unit);
}

double VHierarchicalDialogModel::maximumInUnit() const
{
    return indentInUnit(MaximumIndent);
}

bool VHierarchicalDialogModel::readIndent(const CString& text, bool sorted, int32_t& twips, CString& message) const
{
    std::u16string units(text.GetString(), static_cast<size_t>(text.GetLength()));
    while (!units.empty() && (units.back() == u' ' || units.back() == u'\t'))
        units.pop_back();
    int16_t valid = 0;
    const double value = units.empty() ? 0.0 : StringToDouble(units.c_str(), UserDecimalChar(), &valid);
    const bool number = units.empty() || (valid && std::isfinite(value));
    // An unsorted group takes indent 0 whatever the text says, so leftover text in the disabled
    // edit cannot hold up a move or OK.
    if (!sorted) {
        twips = 0;
        return true;
    }
    // The limit is compared after rounding to the unit: in inches 5760 twips are 4.00, so 4 passes
    // and 4.01 is refused. An empty text counts as 0. On refusal twips is left unchanged.
    if (!number || value < 0.0 || value > maximumInUnit()) {
        AfxFormatString2(message, hierarchyEnterNumberBetween, indentText(0).GetString(),
            indentText(MaximumIndent).GetString());
        return false;
    }
    twips = unitToTwips(value);
    return true;
}

void VHierarchicalDialogModel::store(int32_t index, bool sorted, RDFieldDefinitionInterface* parent,
    int32_t indentTwips)
{
    if (index < 0 || index >= m_entries.getCount())
        return;
    RVHierarchicalOptions& entry = m_entries.getAt(index);
    entry.setSortHierarchically(sorted ? 1 : 0);
    // The instance field is not chosen by the user; it follows the group's condition field.
    entry.setInstanceField(sorted ? entry.getConditionField() : nullptr);
    entry.setParentField(sorted ? parent : nullptr);
    entry.setIndent(sorted ? indentTwips : 0);
}

int32_t VHierarchicalDialogModel::firstWithoutParent() const
{
    for (int32_t i = 0; i < m_entries.getCount(); ++i) {
        const RVHierarchicalOptions& entry = m_entries.getAt(i);
        if (entry.getSortHierarchically() && !entry.getParentField())
            return i;
    }
    return -1;
}
