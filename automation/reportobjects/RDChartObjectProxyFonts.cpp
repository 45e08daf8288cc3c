// A chart's ten fonts as OLE font objects. The style keeps each font as a
// LOGFONT whose height is the character height in screen pixels (negative)
// and whose width is 0; font objects and the report's logical fonts measure
// in twips. The font object of a slot is made on first request, or is the
// client's own after a putref; either way the slot's sink listens to it, so
// that a later change of its properties reaches the chart.
#include "automation/reportobjects/RDChartObjectProxy.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "automation/reportobjects/CMChartFontEventSink.h"
#include "automation/reportobjects/RDProxyFontSlot.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/gdi/DeviceContext.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace {

constexpr DISPID titleFontMember = 0x1FC;
constexpr DISPID subTitleFontMember = 0x1FD;
constexpr DISPID footnoteFontMember = 0x1FE;
constexpr DISPID groupTitleFontMember = 0x1FF;
constexpr DISPID dataTitleFontMember = 0x200;
constexpr DISPID seriesTitleFontMember = 0x201;
constexpr DISPID legendFontMember = 0x202;
constexpr DISPID groupLabelFontMember = 0x203;
constexpr DISPID dataLabelFontMember = 0x204;
constexpr DISPID seriesLabelFontMember = 0x205;
constexpr int32_t chartFontTwipsPerInch = 1440;

// The screen's logical pixels per inch, across and down.
POINT chartScreenPixelsPerInch()
{
    // The display's resolution is the same across and down; asked without a
    // display context, which would open cairo for a font's size.
    const auto pixels = static_cast<LONG>(GetDpiForSystem());
    return pixels > 0 ? POINT{pixels, pixels} : POINT{96, 96};
}

// The main report's font manager: the fonts are shared by its subreports.
FontManager* chartFontManagerOf(const RDChartObjectProxy::ChartParts& parts)
{
    RDReportDefinition* definition = parts.document->getTopLevelReportDocument()->getReportDefinition();
    return definition ? definition->getFontManager() : nullptr;
}

// The style's record of a logical font: the character height (the font's
// size, not its cell height) in screen pixels, negative, and no width.
LOGFONTW chartFontRecordOf(const LogicalFont& font)
{
    LOGFONTW record{};
    font.getLogFont(record, false);
    record.lfHeight = -MulDiv(font.getSize(), chartScreenPixelsPerInch().y, chartFontTwipsPerInch);
    record.lfWidth = 0;
    return record;
}

// The style's record with its height and width in twips; a record whose
// height is not negative is already in twips.
LOGFONTW chartFontInTwips(const LOGFONTW& stored)
{
    LOGFONTW record = stored;
    if (record.lfHeight < 0) {
        const POINT resolution = chartScreenPixelsPerInch();
        record.lfHeight = MulDiv(-record.lfHeight, chartFontTwipsPerInch, resolution.y);
        record.lfWidth = MulDiv(record.lfWidth, chartFontTwipsPerInch, resolution.x);
    }
    return record;
}

// The logical font of the report that a client's font object describes;
// none when it answers no IFont (its HRESULT in `result`) or describes no
// font of the report.
LogicalFont* chartLogicalFontOf(const RDChartObjectProxy::ChartParts& parts, IUnknown& font, HRESULT& result)
{
    ComPtr<IFont> oleFont;
    result = font.QueryInterface(IID_IFont, reinterpret_cast<void**>(oleFont.out()));
    if (FAILED(result))
        return nullptr;
    FontManager* fonts = chartFontManagerOf(parts);
    return fonts ? fonts->getFontFromOleFont(oleFont.get()) : nullptr;
}

} // namespace

HRESULT RDChartObjectProxy::getChartFont(int32_t slot, IFontDisp** font)
{
    return runGet([&] {
        if (!font)
            return E_POINTER;
        *font = nullptr;
        ChartParts parts;
        if (const HRESULT reached = reachChart(parts); FAILED(reached))
            return reached;
        if (!m_chartFonts[slot]) {
            const LOGFONTW record = chartFontInTwips(parts.style->getFont(static_cast<RDChartStyle::Font>(slot)));
            FontManager* fonts = chartFontManagerOf(parts);
            LogicalFont* logical = fonts ? fonts->getFontForLogFont(record) : nullptr;
            const ComPtr<IFont> made = ComPtr<IFont>::adopt(logical ? logical->createOleFont() : nullptr);
            if (!made)
                return E_OUTOFMEMORY;
            IFontDisp* face = nullptr;
            if (const HRESULT asked = made->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(&face));
                FAILED(asked))
                return asked;
            if (const HRESULT attached = attachChartFont(face, slot); FAILED(attached))
                return attached;
        }
        m_chartFonts[slot]->AddRef();
        *font = m_chartFonts[slot];
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::setChartFont(IFontDisp* font, int32_t slot)
{
    ChartParts parts;
    if (const HRESULT reached = reachChart(parts); FAILED(reached))
        return reached;
    if (const HRESULT open = testSection(*asReportObject(parts), EditableSection); FAILED(open))
        return open;
    if (!font)
        return E_POINTER;
    HRESULT asked = S_OK;
    LogicalFont* logical = chartLogicalFontOf(parts, *font, asked);
    if (FAILED(asked))
        return asked;
    // A font object the report cannot make a font of leaves the style
    // nothing to store.
    if (!logical)
        return E_INVALIDARG;
    parts.style->setFont(static_cast<RDChartStyle::Font>(slot), chartFontRecordOf(*logical));
    parts.style->pushToEngine();
    if (const HRESULT cleaned = parts.document->cleanUndoStack(IID_IGraphObject); FAILED(cleaned))
        return cleaned;
    font->AddRef();
    if (const HRESULT attached = attachChartFont(font, slot); FAILED(attached))
        return attached;
    announceChartChange(*parts.chart, *parts.document);
    return S_OK;
}

HRESULT RDChartObjectProxy::attachChartFont(IFontDisp* font, int32_t slot)
{
    IFontDisp*& held = m_chartFonts[slot];
    if (font == held) {
        // The slot keeps the reference it has; the caller's would be one too
        // many.
        if (font)
            font->Release();
        return S_OK;
    }
    if (held) {
        ComPtr<IConnectionPoint> point;
        HRESULT result = FindFontConnectionPoint(*held, point);
        if (SUCCEEDED(result))
            result = point->Unadvise(m_chartFontCookies[slot]);
        if (FAILED(result)) {
            if (font)
                font->Release();
            return result;
        }
        held->Release();
        held = nullptr;
        m_chartFontCookies[slot] = 0;
    }
    if (!font)
        return S_OK;
    if (!m_chartFontSinks[slot])
        m_chartFontSinks[slot] = new (std::nothrow) CMChartFontEventSink(this, slot);
    ComPtr<IConnectionPoint> point;
    HRESULT result = m_chartFontSinks[slot] ? FindFontConnectionPoint(*font, point) : E_OUTOFMEMORY;
    DWORD cookie = 0;
    if (SUCCEEDED(result))
        result = point->Advise(m_chartFontSinks[slot], &cookie);
    if (FAILED(result)) {
        font->Release();
        return result;
    }
    held = font;
    m_chartFontCookies[slot] = cookie;
    return S_OK;
}

HRESULT RDChartObjectProxy::chartFontChanged(int32_t slot)
{
    ChartParts parts;
    if (const HRESULT reached = reachChart(parts); FAILED(reached))
        return reached;
    if (!m_chartFonts[slot])
        return S_OK;
    HRESULT asked = S_OK;
    LogicalFont* logical = chartLogicalFontOf(parts, *m_chartFonts[slot], asked);
    if (FAILED(asked))
        return asked;
    if (!logical)
        return S_OK;
    parts.style->setFont(static_cast<RDChartStyle::Font>(slot), chartFontRecordOf(*logical));
    parts.style->pushToEngine();
    // A change made on the font object is no automation call of the chart:
    // the history stays.
    announceChartChange(*parts.chart, *parts.document);
    return S_OK;
}

void RDChartObjectProxy::releaseChartFonts()
{
    for (int32_t slot = 0; slot < ChartFontCount; ++slot) {
        if (m_chartFonts[slot]) {
            // A font that would not let the sink go keeps one that reaches
            // nothing.
            ComPtr<IConnectionPoint> point;
            if (SUCCEEDED(FindFontConnectionPoint(*m_chartFonts[slot], point)))
                (void)point->Unadvise(m_chartFontCookies[slot]);
            m_chartFonts[slot]->Release();
            m_chartFonts[slot] = nullptr;
        }
        if (m_chartFontSinks[slot]) {
            m_chartFontSinks[slot]->detach();
            m_chartFontSinks[slot]->Release();
            m_chartFontSinks[slot] = nullptr;
        }
    }
}

HRESULT RDChartObjectProxy::XGraphObject::get_TitleFont(IFontDisp** font)
{
    return outer()->getChartFont(RDChartStyle::TitleFont, font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_TitleFont(IFontDisp* font)
{
    return outer()->runPut(titleFontMember, [&] { return outer()->setChartFont(font, RDChartStyle::TitleFont); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_SubTitleFont(IFontDisp** font)
{
    return outer()->getChartFont(RDChartStyle::SubTitleFont, font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_SubTitleFont(IFontDisp* font)
{
    return outer()->runPut(subTitleFontMember, [&] { return outer()->setChartFont(font, RDChartStyle::SubTitleFont); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_FootnoteFont(IFontDisp** font)
{
    return outer()->getChartFont(RDChartStyle::FootnoteFont, font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_FootnoteFont(IFontDisp* font)
{
    return outer()->runPut(footnoteFontMember, [&] { return outer()->setChartFont(font, RDChartStyle::FootnoteFont); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_GroupTitleFont(IFontDisp** font)
{
    return outer()->getChartFont(RDChartStyle::GroupTitleFont, font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_GroupTitleFont(IFontDisp* font)
{
    return outer()->runPut(groupTitleFontMember,
        [&] { return outer()->setChartFont(font, RDChartStyle::GroupTitleFont); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataTitleFont(IFontDisp** font)
{
    return outer()->getChartFont(RDChartStyle::DataTitleFont, font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_DataTitleFont(IFontDisp* font)
{
    return outer()->runPut(dataTitleFontMember,
        [&] { return outer()->setChartFont(font, RDChartStyle::DataTitleFont); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesTitleFont(IFontDisp** font)
{
    return outer()->getChartFont(RDChartStyle::SeriesTitleFont, font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_SeriesTitleFont(IFontDisp* font)
{
    return outer()->runPut(seriesTitleFontMember,
        [&] { return outer()->setChartFont(font, RDChartStyle::SeriesTitleFont); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_LegendFont(IFontDisp** font)
{
    return outer()->getChartFont(RDChartStyle::LegendFont, font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_LegendFont(IFontDisp* font)
{
    return outer()->runPut(legendFontMember, [&] { return outer()->setChartFont(font, RDChartStyle::LegendFont); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_GroupLabelFont(IFontDisp** font)
{
    return outer()->getChartFont(RDChartStyle::GroupLabelFont, font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_GroupLabelFont(IFontDisp* font)
{
    return outer()->runPut(groupLabelFontMember,
        [&] { return outer()->setChartFont(font, RDChartStyle::GroupLabelFont); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataLabelFont(IFontDisp** font)
{
    return outer()->getChartFont(RDChartStyle::DataLabelFont, font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_DataLabelFont(IFontDisp* font)
{
    return outer()->runPut(dataLabelFontMember,
        [&] { return outer()->setChartFont(font, RDChartStyle::DataLabelFont); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesLabelFont(IFontDisp** font)
{
    return outer()->getChartFont(RDChartStyle::SeriesLabelFont, font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_SeriesLabelFont(IFontDisp* font)
{
    return outer()->runPut(seriesLabelFontMember,
        [&] { return outer()->setChartFont(font, RDChartStyle::SeriesLabelFont); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2TitleFont(IFontDisp** font)
{
    return get_SeriesTitleFont(font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_Data2TitleFont(IFontDisp* font)
{
    return putref_SeriesTitleFont(font);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2LabelFont(IFontDisp** font)
{
    return get_SeriesLabelFont(font);
}

HRESULT RDChartObjectProxy::XGraphObject::putref_Data2LabelFont(IFontDisp* font)
{
    return putref_SeriesLabelFont(font);
}
