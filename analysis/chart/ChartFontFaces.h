#pragma once
// The order in which the chart style's stored forms carry the fonts' face
// names, and the copying of a stored face into a font.
#include "analysis/chart/RDChartStyle.h"

#include <algorithm>

namespace ChartFontFaces {

// The first eight faces; the series title's and series labels' come later.
constexpr RDChartStyle::Font FirstFaces[] = {
    RDChartStyle::TitleFont, RDChartStyle::SubTitleFont, RDChartStyle::FootnoteFont, RDChartStyle::GroupTitleFont,
    RDChartStyle::DataTitleFont, RDChartStyle::LegendFont, RDChartStyle::GroupLabelFont, RDChartStyle::DataLabelFont,
};
constexpr RDChartStyle::Font LaterFaces[] = {RDChartStyle::SeriesTitleFont, RDChartStyle::SeriesLabelFont};
// The fonts whose weight and styles the record carries: field 90 has no entry
// for the data labels' font.
constexpr RDChartStyle::Font StyledFonts[] = {
    RDChartStyle::TitleFont, RDChartStyle::SubTitleFont, RDChartStyle::FootnoteFont, RDChartStyle::GroupTitleFont,
    RDChartStyle::DataTitleFont, RDChartStyle::SeriesTitleFont, RDChartStyle::LegendFont,
    RDChartStyle::GroupLabelFont, RDChartStyle::SeriesLabelFont,
};

inline CString faceOf(const LOGFONTW& font)
{
    return CString(reinterpret_cast<const char16_t*>(font.lfFaceName));
}

// A stored face shorter than the face field replaces the font's; a longer
// one cannot be held and leaves the face as it is.
inline void setFace(LOGFONTW& font, const CString& face)
{
    if (face.GetLength() >= LF_FACESIZE)
        return;
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), 0);
    std::copy(face.GetString(), face.GetString() + face.GetLength(), font.lfFaceName);
}

} // namespace ChartFontFaces
