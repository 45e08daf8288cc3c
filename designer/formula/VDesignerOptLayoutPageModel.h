#pragma once
// The values of the options' "Layout" page: how field objects are labelled,
// what new detail fields and groups get, the design grid (its size in the
// user's unit, inches or centimetres, rounded to three decimals) and the
// design window's views. Loaded from the "ReportView" and "NewObject" groups
// before the sheet runs; written back only when the sheet is confirmed.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class VDesignerOptLayoutPageModel {
public:
    // The field-option choice.
    static constexpr int32_t ShowFieldNames = 0;
    static constexpr int32_t ShowObjectNames = 1;
    static constexpr int32_t ShowFormatSymbols = 2;
    static constexpr int32_t InchUnits = 2;
    static constexpr int32_t CentimetreUnits = 3;
    // The grid's limits in twips.
    static constexpr int32_t MinimumGridTwips = 15;
    static constexpr int32_t MaximumGridTwips = 1440;

    // The units from the default field formats; from "ReportView" (when the
    // group can be had) the choice, the flags, the unit text and the grid
    // size; from "NewObject" the two insert flags.
    void loadFromOptions();
    // The reverse; a choice outside 0 to 2 changes neither field option.
    // The grid keeps its twips while the size shown is the one loaded (0.01
    // in, shown for 15 twips, would be 14), and is held to 15 to 1440 twips,
    // since the group reads a smaller size as 120.
    void storeToOptions() const;
    // The grid size to store, in twips.
    int32_t gridSizeInTwips() const;

    // Twips in the unit, rounded to three decimals.
    static float twipsToUnits(int32_t twips, int32_t units);
    // A length in the unit to whole twips (rounded half up).
    static int32_t unitsToTwips(double value, int32_t units);
    // The grid size taken from the edit: rounded to whole twips and shown in
    // the unit again.
    float roundedGridSize() const { return twipsToUnits(unitsToTwips(m_gridSize, m_units), m_units); }
    float minimumGridSize() const { return twipsToUnits(MinimumGridTwips, m_units); }
    float maximumGridSize() const { return twipsToUnits(MaximumGridTwips, m_units); }

    int32_t m_fieldOption = ShowFieldNames;
    int32_t m_insertHeadings = 0;
    int32_t m_insertGroupName = 0;
    int32_t m_snapToGrid = 0;
    int32_t m_gridVisible = 0;
    int32_t m_showRulers = 0;
    int32_t m_showHiddenSections = 0;
    int32_t m_showPageBreaks = 0;
    int32_t m_showFieldView = 0;
    int32_t m_addViewer = 0;
    int32_t m_setViewerStartupPage = 0;
    int32_t m_promptToAddViewer = 0;
    CString m_unitText;
    int32_t m_units = InchUnits;
    float m_gridSize = 0;

private:
    int32_t m_loadedGridTwips = -1;
};
