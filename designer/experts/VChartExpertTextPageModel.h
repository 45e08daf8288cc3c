#pragma once
// What the chart expert's Text page edits: the six titles with their
// automatic-text flags, and the ten fonts of the chart's texts. Titles
// whose flag is set are worked out from what the Data page knows of the
// chart (ChartTitleFacts).
#include "analysis/chart/ChartTitleFacts.h"
#include "analysis/chart/RDChartStyle.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <vector>

class VChartExpertTextPageModel {
public:
    static constexpr int32_t RowCount = RDChartStyle::TitleCount;
    static constexpr int32_t MostTitleLength = 255;
    static constexpr uint32_t GroupTitleCaptionString = 17451;
    static constexpr uint32_t DataTitleCaptionString = 17447;
    static constexpr uint32_t Data2TitleCaptionString = 17448;
    static constexpr uint32_t SeriesTitleCaptionString = 17449;

    void load(RDChartStyle& style);
    // Titles, fonts and flags into the style.
    void save();
    RDChartStyle* getStyle() const { return m_style; }

    // A title typed by the user, into the style at once.
    void setTitleText(int32_t row, const CString& text);
    // A row's automatic-text check: set, the title is worked out again;
    // cleared, only the subtitle is emptied.
    void setAutoText(int32_t row, bool on, const ChartTitleFacts& facts);
    // Every title whose flag is set worked out again, then saved. Answers
    // the rows whose edit shows the new text (a title that needs a missing
    // name is emptied, its edit left as it was).
    std::vector<int32_t> updateAutoTexts(const ChartTitleFacts& facts);

    // Rows 3 to 5 are hidden for pie, doughnut, funnel and gauge charts;
    // row 5 also for charts without a second data or series axis.
    bool rowShown(int32_t row) const;
    bool rowEditable(int32_t row) const { return rowShown(row) && !autoTexts[static_cast<size_t>(row)]; }
    uint32_t rowCaptionString(int32_t row) const;
    // The font list's entry numbers, in list order.
    std::vector<int32_t> fontEntries() const;
    const LOGFONTW& fontOfEntry(int32_t entry) const;
    void setFontOfEntry(int32_t entry, const LOGFONTW& font);

    std::array<CString, RowCount> titles;
    std::array<uint16_t, RowCount> autoTexts = {};
    std::array<LOGFONTW, RDChartStyle::FontCount> fonts = {};

private:
    bool hasSecondAxis() const;
    bool hidesAxisRows() const;
    void storeTitle(int32_t row);

    RDChartStyle* m_style = nullptr;
};
