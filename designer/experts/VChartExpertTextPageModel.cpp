/*
 * Holds a working copy of the chart's titles, automatic-text flags and fonts between load and
 * save. Title and flag changes made through setTitleText and setAutoText go to the style at once,
 * while font changes wait for save. The style's type tests also decide which rows and font entries
 * are offered, so those answers follow the style as it is now, not as it was at load.
 */
#include "designer/experts/VChartExpertTextPageModel.h"

#include "designer/experts/ChartExpertTables.h"

namespace {

bool validRow(int32_t row)
{
    return row >= 0 && row < VChartExpertTextPageModel::RowCount;
}

} // namespace

void VChartExpertTextPageModel::load(RDChartStyle& style)
{
    // The model keeps a pointer to the style without owning it, so the style must live as long as
    // the model is used. Loading again discards fonts not yet saved.
    m_style = &style;
    for (int32_t row = 0; row < RowCount; ++row) {
        const auto title = static_cast<RDChartStyle::Title>(row);
        titles[static_cast<size_t>(row)] = style.getTitle(title);
        autoTexts[static_cast<size_t>(row)] = style.isTitleByDefault(title) ? 1 : 0;
    }
    for (int32_t slot = 0; slot < RDChartStyle::FontCount; ++slot)
        fonts[static_cast<size_t>(slot)] = style.getFont(static_cast<RDChartStyle::Font>(slot));
}

void VChartExpertTextPageModel::save()
{
    if (!m_style)
        return;
    for (int32_t row = 0; row < RowCount; ++row) {
        storeTitle(row);
        m_style->setTitleByDefault(static_cast<RDChartStyle::Title>(row), autoTexts[static_cast<size_t>(row)]);
    }
    for (int32_t slot = 0; slot < RDChartStyle::FontCount; ++slot)
        m_style->setFont(static_cast<RDChartStyle::Font>(slot), fonts[static_cast<size_t>(slot)]);
}

void VChartExpertTextPageModel::setTitleText(int32_t row, const CString& text)
{
    if (!validRow(row))
        return;
    // Longer text is cut, not refused: of 300 characters the first 255 are kept. The row's
    // automatic-text flag stays as it is.
    titles[static_cast<size_t>(row)] = text.GetLength() > MostTitleLength ? text.Left(MostTitleLength) : text;
    storeTitle(row);
}

void VChartExpertTextPageModel::setAutoText(int32_t row, bool on, const ChartTitleFacts& facts)
{
    if (!validRow(row))
        return;
    // The flag reaches the style whether it is set or cleared, so the style knows at once if the
    // title is still automatic.
    autoTexts[static_cast<size_t>(row)] = on ? 1 : 0;
    if (m_style)
        m_style->setTitleByDefault(static_cast<RDChartStyle::Title>(row), autoTexts[static_cast<size_t>(row)]);
    if (on) {
        CString text;
        // The result is ignored because the title takes the computed text either way. Only
        // updateAutoTexts needs to know which rows succeeded.
        static_cast<void>(ComputeChartAutoTitle(facts, static_cast<RDChartStyle::Title>(row), text));
        titles[static_cast<size_t>(row)] = text;
        storeTitle(row);
    } else if (row == RDChartStyle::SubTitleText) {
        // The other titles keep their last automatic text, which the user can then edit.
        titles[static_cast<size_t>(row)] = CString();
        storeTitle(row);
    }
}

std::vector<int32_t> VChartExpertTextPageModel::updateAutoTexts(const ChartTitleFacts& facts)
{
    std::vector<int32_t> shown;
    for (int32_t row = 0; row < RowCount; ++row) {
        // Rows with the flag cleared hold the user's own text and must not be overwritten.
        if (!autoTexts[static_cast<size_t>(row)])
            continue;
        CString text;
        if (ComputeChartAutoTitle(facts, static_cast<RDChartStyle::Title>(row), text))
            shown.push_back(row);
        titles[static_cast<size_t>(row)] = text;
    }
    // This writes all titles, flags and fonts, not just the rows worked out above, so pending font
    // changes reach the style here too.
    save();
    return shown;
}

bool VChartExpertTextPageModel::rowShown(int32_t row) const
{
    if (!validRow(row))
        return false;
    // The order of the tests matters: title, subtitle and footnote are shown for every type, so
    // they are settled before the axis rows are ruled out.
    if (row < RDChartStyle::GroupsTitleText)
        return true;
    if (hidesAxisRows())
        return false;
    return row != RDChartStyle::SeriesTitleText || hasSecondAxis();
}

uint32_t VChartExpertTextPageModel::rowCaptionString(int32_t row) const
{
    switch (row) {
    case RDChartStyle::GroupsTitleText:
        return GroupTitleCaptionString;
    case RDChartStyle::DataTitleText:
        return DataTitleCaptionString;
    case RDChartStyle::SeriesTitleText:
        // The last row serves two purposes: a series axis title for the types this test accepts, a
        // second data title for the others. Rows without a changing caption give 0.
        return m_style && m_style->isGraphTypeCode5or6() ? SeriesTitleCaptionString : Data2TitleCaptionString;
    default:
        return 0;
    }
}

std::vector<int32_t> VChartExpertTextPageModel::fontEntries() const
{
    const bool pie = m_style && m_style->isGraphTypeCode3or4();
    const bool threeD = m_style && m_style->isGraphTypeCode5or6();
    const bool legend = m_style && m_style->enableShowLegend;
    std::vector<int32_t> entries;
    for (int32_t entry = 0; entry < ChartExpertTables::FontEntryCount; ++entry) {
        // Entries 0 to 2 are always listed, 3 needs the legend, 6 and 9 need the 5-or-6 type test,
        // and the rest are dropped for the 3-or-4 types. A type passing neither test, without a
        // legend, lists 0, 1, 2, 4, 5, 7, 8, so list position 3 is entry 4.
        const bool shown = entry <= 2 || (entry == 3 && legend) || ((entry == 6 || entry == 9) && threeD)
            || (entry != 3 && entry != 6 && entry != 9 && !pie);
        if (shown)
            entries.push_back(entry);
    }
    return entries;
}

const LOGFONTW& VChartExpertTextPageModel::fontOfEntry(int32_t entry) const
{
    // An entry out of range reads as entry 0, so the reference is always valid. It points into
    // fonts and shows later changes, so a caller that edits must copy first.
    const auto clamped = entry >= 0 && entry < ChartExpertTables::FontEntryCount ? entry : 0;
    return fonts[static_cast<size_t>(ChartExpertTables::FontEntries[static_cast<size_t>(clamped)].slot)];
}

void VChartExpertTextPageModel::setFontOfEntry(int32_t entry, const LOGFONTW& font)
{
    // Unlike reading, writing out of range does nothing, as a fallback would overwrite the font of
    // entry 0.
    if (entry < 0 || entry >= ChartExpertTables::FontEntryCount)
        return;
    fonts[static_cast<size_t>(ChartExpertTables::FontEntries[static_cast<size_t>(entry)].slot)] = font;
}

bool VChartExpertTextPageModel::hasSecondAxis() const
{
    return m_style && m_style->isThreeDOrUnknownBarLineType();
}

bool VChartExpertTextPageModel::hidesAxisRows() const
{
    return m_style
        && (m_style->isGraphTypeCode3or4() || m_style->isFunnelType() || m_style->isGaugeType());
}

void VChartExpertTextPageModel::storeTitle(int32_t row)
{
    if (!m_style)
        return;
    // The text is taken from titles, so callers must update the array before storing. The default
    // branch is the series title, so the row must already be checked.
    const CString& text = titles[static_cast<size_t>(row)];
    switch (row) {
    case RDChartStyle::TitleText:
        m_style->setTitle(text);
        break;
    case RDChartStyle::SubTitleText:
        m_style->setSubTitle(text);
        break;
    case RDChartStyle::FootnoteText:
        m_style->setFootnote(text);
        break;
    case RDChartStyle::GroupsTitleText:
        m_style->setGroupsTitle(text);
        break;
    case RDChartStyle::DataTitleText:
        m_style->setDataTitle(text);
        break;
    default:
        m_style->setSeriesTitle(text);
        break;
    }
}
