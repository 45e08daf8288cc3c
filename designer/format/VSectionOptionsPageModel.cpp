/*
 * Keeps a 0 or 1 for each check box between loading an entry and applying it, and answers which
 * boxes are shown and enabled. The row order of boxes() is also the index order of the values.
 * Condition formulas take another path: editConditionFormula writes them into the entry's options
 * at once, without waiting for applyEntry. The entry is kept by address from loadEntry on, so it
 * must outlive its use here.
 */
#include "designer/format/VSectionOptionsPageModel.h"

#include "designer/format/FormatFormulaRequest.h"
#include "designer/format/RVSectionInfo.h"
#include "designer/format/VFormatSectionSheetModel.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/sections/RDSectionOptions.h"

const std::array<VSectionOptionsPageModel::Box, VSectionOptionsPageModel::BoxCount>&
VSectionOptionsPageModel::boxes()
{
    // A row's position is its index in m_values, and the list in loadEntry follows the same order.
    // SuppressBox is row 2, for example, and entry 2 of that list is the test of o.visible; a row
    // that moves must move in both places.
    static const std::array<Box, BoxCount> table = {{
        {FreeFormPlacementBox, 0, 0},
        {HideBox, 0, 0},
        {SuppressBox, 16915, RDSectionOptions::PrintedFormula},
        {PrintAtBottomBox, 16916, RDSectionOptions::PrintAtBottomFormula},
        {NewPageBeforeBox, 16917, RDSectionOptions::NewPageBeforeFormula},
        {NewPageAfterBox, 16918, RDSectionOptions::NewPageAfterFormula},
        {ResetPageNumberBox, 16920, RDSectionOptions::ResetPageNumberFormula},
        {KeepTogetherBox, 16919, RDSectionOptions::KeepTogetherFormula},
        {SuppressBlankBox, 16922, RDSectionOptions::SuppressBlankFormula},
        {UnderlayBox, 16989, RDSectionOptions::UnderlayFormula},
        {MultipleColumnsBox, 0, 0},
        {ReserveMinimumFooterBox, 0, 0},
        {ReadOnlyBox, 0, 0},
        {RelativePositionsBox, 0, 0},
    }};
    return table;
}

int VSectionOptionsPageModel::indexOf(int boxId)
{
    for (int i = 0; i < BoxCount; ++i)
        if (boxes()[i].boxId == boxId)
            return i;
    // Tells an unknown id apart from row 0; callers test for it before they index m_values.
    return -1;
}

void VSectionOptionsPageModel::loadEntry(RVSectionInfo& entry, const VFormatSectionSheetModel& sheet)
{
    m_entry = &entry;
    m_detailEntry = entry.isDetailEntry();
    m_fixedColumns = sheet.isFixedColumns();
    m_modified = false;
    const RDSectionOptions& o = entry.getOptions();
    // Suppress and Hide are the opposites of the stored options: visible 0 loads as a ticked
    // Suppress box, visible 1 as an unticked one.
    const std::array<int32_t, BoxCount> values = {o.freeFormPlacement, o.showArea == 0 ? 1 : 0,
        o.visible == 0 ? 1 : 0, o.printAtBottomOfPage, o.newPageBefore, o.newPageAfter, o.resetPageNumberAfter,
        o.keepTogether, o.suppressBlankSection, o.underlaySection, sheet.isMultipleColumns() ? 1 : 0,
        o.reserveMinimumPageFooter, o.readOnly, o.relativePositions};
    // Any nonzero option counts as ticked, so a stored -1 becomes 1.
    for (int i = 0; i < BoxCount; ++i)
        m_values[i] = values[i] != 0 ? 1 : 0;
}

// Free-form placement and read-only are not written back; their boxes are hidden, so the user
// cannot have changed them here.
void VSectionOptionsPageModel::applyEntry(RVSectionInfo& entry, VFormatSectionSheetModel& sheet) const
{
    RDSectionOptions& o = entry.getOptions();
    auto value = [this](int boxId) { return static_cast<int16_t>(getCheck(boxId)); };
    o.setSuppressBlankSection(value(SuppressBlankBox));
    o.setResetPageNumberAfter(value(ResetPageNumberBox));
    o.setPrintAtBottomOfPage(value(PrintAtBottomBox));
    o.setNewPageBefore(value(NewPageBeforeBox));
    o.setNewPageAfter(value(NewPageAfterBox));
    o.setKeepTogether(value(KeepTogetherBox));
    o.setUnderlaySection(value(UnderlayBox));
    // Turns the inversion of loadEntry around: a ticked Suppress box, value 1, stores visible 0.
    o.setVisible(value(SuppressBox) ? 0 : 1);
    o.setShowArea(value(HideBox) ? 0 : 1);
    // The same condition decides in isShown whether the box appears, so a hidden box does not
    // write its value.
    if (o.canSetReserveMinimumPageFooter())
        o.setReserveMinimumPageFooter(value(ReserveMinimumFooterBox));
    o.setRelativePositions(value(RelativePositionsBox));
    // The multiple-columns flag belongs to the sheet, so only a details entry may write it, and
    // only while the columns are not fixed.
    if (entry.isDetailEntry() && !sheet.isFixedColumns()) {
        sheet.setMultipleColumns(getCheck(MultipleColumnsBox) != 0);
        sheet.setLayoutChanged();
    }
    // The entry's own flag is kept in the result, so applying an unmodified page does not wipe out
    // a change marked earlier.
    entry.setModified(m_modified || entry.isModified());
}

int32_t VSectionOptionsPageModel::getCheck(int boxId) const
{
    const int i = indexOf(boxId);
    return i < 0 ? 0 : m_values[i];
}

// An unknown id changes nothing and leaves the modified flag alone. A known one marks the page
// modified even when the value stays the same.
void VSectionOptionsPageModel::setCheck(int boxId, int32_t value)
{
    const int i = indexOf(boxId);
    if (i < 0)
        return;
    m_values[i] = value != 0 ? 1 : 0;
    m_modified = true;
}

// Without an entry this is false, but applies() is false then too, so the controls stay disabled.
bool VSectionOptionsPageModel::isLocked() const
{
    return m_entry && m_entry->getOptions().isLocked();
}

bool VSectionOptionsPageModel::applies(int boxId) const
{
    if (!m_entry)
        return false;
    const RDSectionOptions& o = m_entry->getOptions();
    switch (boxId) {
    case SuppressBox:
        return o.canSetVisible();
    case HideBox:
        return o.canSetShowArea();
    case NewPageBeforeBox:
        return o.canSetNewPageBefore();
    case NewPageAfterBox:
        return o.canSetNewPageAfter();
    case KeepTogetherBox:
        return o.canSetKeepTogether();
    case SuppressBlankBox:
        return o.canSetSuppressBlankSection();
    case ResetPageNumberBox:
        return o.canSetResetPageNumberAfter();
    case PrintAtBottomBox:
        return o.canSetPrintAtBottomOfPage();
    case UnderlayBox:
        return o.canSetUnderlaySection();
    case FreeFormPlacementBox:
        return o.canSetFreeFormPlacement();
    case RelativePositionsBox:
        return o.canSetRelativePositions();
    case ReserveMinimumFooterBox:
        return o.canSetReserveMinimumPageFooter();
    case MultipleColumnsBox:
        // Answered from the flags copied in loadEntry, since this setting is the sheet's and not
        // one of the entry's options.
        return m_detailEntry && !m_fixedColumns;
    default:
        return false;
    }
}

bool VSectionOptionsPageModel::isEnabled(int boxId) const
{
    if (!isShown(boxId) || !applies(boxId))
        return false;
    // Suppress and Hide stay usable on a locked section; the lock disables the other boxes.
    return boxId == SuppressBox || boxId == HideBox || !isLocked();
}

// The box for reserving the minimum footer disappears where its option cannot be set, while most
// others stay visible and are just disabled. An unknown id is not shown.
bool VSectionOptionsPageModel::isShown(int boxId) const
{
    switch (boxId) {
    case FreeFormPlacementBox:
    case ReadOnlyBox:
        return false;
    case MultipleColumnsBox:
        return m_detailEntry;
    case ReserveMinimumFooterBox:
        return applies(boxId);
    default:
        return indexOf(boxId) >= 0;
    }
}

bool VSectionOptionsPageModel::isFormulaButtonEnabled(int formulaButtonId) const
{
    for (const Box& box : boxes()) {
        // The lock exception names only Suppress, because Hide has no formula button.
        if (box.formulaButtonId == formulaButtonId)
            return applies(box.boxId) && (box.boxId == SuppressBox || !isLocked());
    }
    return false;
}

bool VSectionOptionsPageModel::editConditionFormula(int32_t attributeId, RDFieldManager* fieldManager)
{
    if (!m_entry)
        return false;
    RDSectionOptions& options = m_entry->getOptions();
    FormatFormulaRequest request;
    request.formula = dynamic_cast<RDFormulaFieldDefinition*>(options.getConditionFormula(attributeId));
    request.fieldManager = fieldManager;
    request.valueKind = SectionOptionsValueKind;
    request.attributeId = attributeId;
    // Leaving the workshop without OK ends here, with the options and the modified flag untouched.
    if (!RunFormulaWorkshop(request))
        return false;
    // Read back from the request, since the workshop may have put another formula there than the
    // one it was given.
    RDFormulaFieldDefinition* formula = request.formula;
    options.setConditionFormula(formula && !formula->getFormulaText().IsEmpty() ? formula : nullptr, attributeId);
    // This use is given up only after the options have been handed the formula, and also when an
    // empty text made them take null instead.
    if (formula)
        formula->releaseUse();
    m_modified = true;
    return true;
}
