// The chart style's settings written into the attached graph and read back:
// one fixed mapping per setting between the style and one or a few engine
// attributes. Each step stands alone: an attribute the engine refuses is
// skipped and the following steps still run.
#include "chartbridge/chart/DSChartBridge.h"

#include "analysis/chart/RDChartStyle.h"
#include "chartbridge/exports/ChartExports.h"
#include "platform/gdi/DeviceContext.h"

#include <cmath>
#include <cstring>

using namespace chartengine;

namespace {

// Every field is NoIndex, so the element names no single object or series; writeDataLabels uses it
// to address the series together instead of one by one.
const ChartElement AllElements{NoIndex, NoIndex, NoIndex};

// Two 16-bit words handed to the engine by address, so their order and size are part of the
// record. When reading, fill the selector before the call, because it says which series or axis is
// asked for; the answer comes back in value.
struct Pair {
    int16_t selector;
    int16_t value;
};

int32_t screenPixelsPerInch()
{
    // The fallback of 96 keeps the divisor in the font height conversion above zero. Writing and
    // reading both use this function, so a height converts back with the same resolution it was
    // written with.
    const auto pixels = static_cast<int32_t>(GetDpiForSystem());
    return pixels > 0 ? pixels : 96;
}

// A font read back from the graph keeps the style's character set 0, which
// the graph holds as 1.
LOGFONTW keptWhereTheGraphAgrees(const LOGFONTW& held, LOGFONTW read)
{
    // Undoes just the substitution made by setObjectFont, which writes 0 as 1. If the style itself
    // holds 1, or the graph returns some other set, the value read stands.
    if (held.lfCharSet == 0 && read.lfCharSet == 1)
        read.lfCharSet = 0;
    return read;
}

double readDouble(const uint8_t* record, size_t offset)
{
    // Copied bytewise because the record is a plain byte buffer with no promised alignment for a
    // double.
    double value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

void writeDouble(uint8_t* record, size_t offset, double value)
{
    std::memcpy(record + offset, &value, sizeof value);
}

void writeLong(uint8_t* record, size_t offset, int32_t value)
{
    // Lowest byte first, whatever the alignment of the offset. The cast to unsigned comes before
    // the shift so that a negative value is split into its bit pattern: 1 becomes 1, 0, 0, 0.
    for (size_t i = 0; i < 4; ++i)
        record[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

uint32_t gridlineSetting(bool major, bool minor)
{
    // 0 none, 1 minor, 2 major, 3 both. writeGridlines takes the same codes apart again, so the
    // two must change together.
    return major && minor ? 3 : major ? 2 : minor ? 1 : 0;
}

// The font objects of each style font, by chart kind: every chart, axis
// charts, 3-D charts, pie and funnel charts.
struct FontObjects {
    RDChartStyle::Font font;
    // A 0 in this or a later field means the font has no object there; applyStyleFonts skips it.
    int16_t every;
    int16_t axis[2];
    int16_t threeD[2];
    int16_t pie;
};

// A row fills either the column for every chart or the columns by kind, not both. The numbers are
// the engine's object codes.
constexpr FontObjects FontTable[] = {
    {RDChartStyle::TitleFont, 5, {0, 0}, {0, 0}, 0},
    {RDChartStyle::SubTitleFont, 4, {0, 0}, {0, 0}, 0},
    {RDChartStyle::FootnoteFont, 3, {0, 0}, {0, 0}, 0},
    {RDChartStyle::LegendFont, 9, {0, 0}, {0, 0}, 0},
    {RDChartStyle::GroupTitleFont, 0, {276, 293}, {515, 0}, 339},
    {RDChartStyle::DataTitleFont, 0, {299, 305}, {534, 561}, 0},
    {RDChartStyle::SeriesTitleFont, 0, {0, 0}, {555, 0}, 0},
    {RDChartStyle::GroupLabelFont, 0, {272, 290}, {512, 0}, 338},
    {RDChartStyle::DataLabelFont, 0, {296, 302}, {531, 558}, 0},
    {RDChartStyle::SeriesLabelFont, 0, {0, 0}, {552, 0}, 0},
};

// The one object each font is read back from, by chart kind (0: none).
struct FontSource {
    RDChartStyle::Font font;
    int16_t every, axis, threeD, pie;
};

// Each object here is also written for the same font and chart kind in FontTable. Keep it so when
// editing either table, or a font would be read from an object that applying the style never sets.
constexpr FontSource FontSources[] = {
    {RDChartStyle::TitleFont, 5, 0, 0, 0},
    {RDChartStyle::SubTitleFont, 4, 0, 0, 0},
    {RDChartStyle::FootnoteFont, 3, 0, 0, 0},
    {RDChartStyle::LegendFont, 9, 0, 0, 0},
    {RDChartStyle::GroupTitleFont, 0, 293, 515, 339},
    {RDChartStyle::DataTitleFont, 0, 299, 534, 0},
    {RDChartStyle::SeriesTitleFont, 0, 0, 555, 0},
    {RDChartStyle::GroupLabelFont, 0, 272, 512, 338},
    {RDChartStyle::DataLabelFont, 0, 296, 531, 0},
    {RDChartStyle::SeriesLabelFont, 0, 0, 552, 0},
};

// Takes ownership of the BSTR and frees it, so the caller must not use it afterwards. Null gives
// an empty string, and SysFreeString accepts null. The length comes from SysStringLen, not from a
// search for a terminating zero.
std::u16string bstrText(BSTR text)
{
    std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return result;
}

// A title read back, through the style's setter of that title.
void storeTitle(RDChartStyle& style, RDChartStyle::Title which, const CString& text)
{
    switch (which) {
    case RDChartStyle::TitleText: style.setTitle(text); break;
    case RDChartStyle::SubTitleText: style.setSubTitle(text); break;
    case RDChartStyle::FootnoteText: style.setFootnote(text); break;
    case RDChartStyle::GroupsTitleText: style.setGroupsTitle(text); break;
    case RDChartStyle::DataTitleText: style.setDataTitle(text); break;
    case RDChartStyle::SeriesTitleText: style.setSeriesTitle(text); break;
    case RDChartStyle::TitleCount: break;
    }
}

} // namespace

// Fills record with the engine format for a style index from 0 to 12 and is the counterpart of
// numberFormatIndex. Index 8 stands for a format outside the list, so it has no record; for it and
// for an index out of range the result is false and record is left untouched. The buffer must hold
// NumberFormatSize bytes.
bool DSChartBridge::numberFormatRecord(int32_t index, uint8_t* record)
{
    if (index < 0 || index > 12 || index == 8)
        return false;
    std::memset(record, 0, NumberFormatSize);
    // The engine's defaults go in first and the chosen fields are then written over them. What is
    // not overwritten, such as the currency text, stays at the default, and numberFormatIndex
    // relies on that when it compares currencies.
    InitAdvFormat(WordOf(record));
    // A currencyDecimals of -1 means the field keeps what InitAdvFormat put there.
    int16_t kind = 2, decimals = 0, currencyDecimals = -1;
    double scale = 1.0;
    const char16_t* suffix = u"";
    switch (index) {
    case 0: case 1: case 2: decimals = static_cast<int16_t>(index); break;
    case 3: kind = 6; currencyDecimals = 0; break;
    case 4: kind = 6; currencyDecimals = 2; break;
    // Indexes 5, 6 and 7 give 0, 1 and 2 decimals of kind 4.
    case 5: case 6: case 7: kind = 4; decimals = static_cast<int16_t>(index - 5); break;
    case 9: scale = 1000.0; suffix = u"K"; break;
    case 10: scale = 1000000.0; suffix = u"M"; break;
    // Kind 6 combined with a scale: index 11 yields currencyDecimals 0, scale 1000 and suffix K,
    // which numberFormatIndex maps back to 11.
    case 11: kind = 6; currencyDecimals = 0; scale = 1000.0; suffix = u"K"; break;
    case 12: kind = 6; currencyDecimals = 0; scale = 1000000.0; suffix = u"M"; break;
    default: break;
    }
    WriteWordLE(record, NumberFormatKind, kind);
    WriteWordLE(record, NumberFormatDecimals, decimals);
    if (currencyDecimals >= 0)
        WriteWordLE(record, NumberFormatCurrencyDecimals, currencyDecimals);
    writeDouble(record, NumberFormatScale, scale);
    // The whole suffix field is cleared first, since the defaults may have filled it. The copy
    // then stops one unit before the end, so a terminating zero always remains.
    for (size_t i = 0; i < NumberFormatSuffixUnits; ++i)
        WriteWordLE(record, NumberFormatSuffix + 2 * i, 0);
    for (size_t i = 0; suffix[i] && i + 1 < NumberFormatSuffixUnits; ++i)
        WriteWordLE(record, NumberFormatSuffix + 2 * i, static_cast<int16_t>(suffix[i]));
    return true;
}

// Finds the style index whose record from numberFormatRecord matches in kind, decimals and scale.
// Whatever fits none of them becomes 8, which the writers treat as "leave the graph's own format".
// The suffix text plays no part in the match.
int32_t DSChartBridge::numberFormatIndex(const uint8_t* record)
{
    const int16_t kind = ReadWordLE(record, NumberFormatKind);
    const int16_t decimals = ReadWordLE(record, NumberFormatDecimals);
    const int16_t currencyDecimals = ReadWordLE(record, NumberFormatCurrencyDecimals);
    const double scale = readDouble(record, NumberFormatScale);
    // A scale of 0 counts as no scaling, the same as 1.
    const bool unscaled = scale == 1.0 || scale == 0.0;
    if (kind < 0)
        return 8;
    if (kind == 0 || kind == 1)
        return 0;
    // With decimals 2 and no scale the index is 2; with decimals 3 it is 8; with scale 1000 and
    // decimals 0 it is 9.
    if (kind == 2) {
        if (unscaled)
            return decimals >= 0 && decimals <= 2 ? decimals : 8;
        if (scale == 1000.0 && decimals == 0)
            return 9;
        if (scale == 1000000.0 && decimals == 0)
            return 10;
        return 8;
    }
    if (kind == 4)
        return unscaled && decimals >= 0 && decimals <= 2 ? 5 + decimals : 8;
    if (kind == 6) {
        // A fresh default record supplies the currency text that numberFormatRecord would write.
        // If the graph's text differs, the result must be 8: index 3 or 4 would replace that
        // currency with the default one at the next writing.
        uint8_t fresh[NumberFormatSize] = {};
        InitAdvFormat(WordOf(fresh));
        if (std::memcmp(fresh + NumberFormatCurrency, record + NumberFormatCurrency, NumberFormatCurrencyUnits * 2) != 0)
            return 8;
        if (unscaled)
            return currencyDecimals == 0 ? 3 : currencyDecimals == 2 ? 4 : 8;
        if (scale == 1000.0 && currencyDecimals == 0)
            return 11;
        if (scale == 1000000.0 && currencyDecimals == 0)
            return 12;
    }
    return 8;
}

// Writes a sample number in the given format to buffer, whose size is counted in 16-bit units. A
// null buffer or a size of zero or less gives false, as does a result from StdFormat that is not
// positive.
bool DSChartBridge::formatSample(int32_t index, char16_t* buffer, int32_t units)
{
    if (!buffer || units <= 0)
        return false;
    uint8_t record[NumberFormatSize] = {};
    // Index 8 and indexes out of range have no record of their own, so the sample shows the
    // engine's default format.
    if (!numberFormatRecord(index, record))
        InitAdvFormat(WordOf(record));
    // The scaled formats get a value equal to their own scale, 1000 or 1000000, so that the sample
    // is not a tiny fraction; the others show 1.
    const double value = (index == 9 || index == 11) ? 1000.0 : (index == 10 || index == 12) ? 1000000.0 : 1.0;
    return StdFormat(value, WordOf(record), WordOf(buffer), units, 0) > 0;
}

// Writes one LOGFONT as three attributes of the object: the font record, a word of style bits and
// a size. The size is relative to the height of the graph document, so it has to be worked out
// from the graph's current dimensions.
void DSChartBridge::setObjectFont(int16_t object, const LOGFONTW& font)
{
    uint8_t record[FontRecordSize] = {};
    // The record starts zeroed, so a name shorter than 32 units is already terminated.
    for (size_t i = 0; i < 32 && font.lfFaceName[i]; ++i)
        WriteWordLE(record, FontFaceOffset + 2 * i, static_cast<int16_t>(font.lfFaceName[i]));
    record[FontPitchOffset] = font.lfPitchAndFamily;
    // Character set 0 goes out as 1; keptWhereTheGraphAgrees turns it back when the style is read.
    record[FontCharSetOffset] = font.lfCharSet == 0 ? 1 : font.lfCharSet;
    // Bold means a weight of exactly 700. Other weights are written without the bold bit and come
    // back from getObjectFont as 400.
    const int16_t bits = static_cast<int16_t>((font.lfWeight == 700 ? 1 : 0) | (font.lfItalic ? 2 : 0)
        | (font.lfUnderline ? 4 : 0) | (font.lfStrikeOut ? 8 : 0));
    // The height in tenths of a point. A height of zero or more is taken as twentieths of a point:
    // 240 gives 240 * 10 / 20 = 120, or 12 points. A negative one is a character height in pixels:
    // -16 at 96 pixels per inch gives 16 * 720 / 96 = 120 as well.
    int32_t tenths;
    if (font.lfHeight >= 0)
        tenths = font.lfHeight * 10 / 20;
    else
        tenths = MulDiv(std::abs(font.lfHeight), 720, screenPixelsPerInch());
    const ChartElement element{object, NoIndex, NoIndex};
    (void)setElementAttribute(element, attr::Font, record);
    uint8_t style[2];
    WriteWordLE(style, 0, bits);
    (void)setElementAttribute(element, attr::FontStyle, style);
    double width = 0, height = 0;
    GetGraphDocSize(graph(), WordOf(&width), WordOf(&height));
    // Without a virtual rectangle, or with a document height of 0 that would be a divisor below,
    // the size is left as it is. Font record and style bits have been written by then.
    ChartRect virtualRect{0, 0, 0, 0};
    if (!ChartSucceeded(DEGetVirtRect(drawEnvironment(), WordOf(&virtualRect))) || height == 0)
        return;
    const double virtualHeight = static_cast<double>(virtualRect.bottom) - virtualRect.top;
    uint8_t size[2];
    // Tenths over 720 are inches and times 2540 hundredths of a millimetre; dividing by the
    // document height and multiplying by the virtual height gives virtual units. For 120 tenths, a
    // height of 25400 and a virtual height of 30000 the size is 500. The absolute value is needed
    // because the virtual rectangle may run from bottom to top.
    WriteWordLE(size, 0, static_cast<int16_t>(std::fabs(virtualHeight * tenths * 2540.0 / (height * 720.0))));
    (void)setElementAttribute(element, attr::FontSize, size);
}

// Reverses setObjectFont. It returns false, with font unchanged, when the virtual rectangle cannot
// be had or has no height. On success it sets face, pitch, character set, style, weight and
// height; the other LOGFONT members keep what the caller put in, so pass an initialised font.
bool DSChartBridge::getObjectFont(int16_t object, LOGFONTW& font)
{
    const ChartElement element{object, NoIndex, NoIndex};
    uint8_t record[FontRecordSize] = {};
    uint8_t style[2] = {};
    uint8_t size[2] = {};
    (void)getElementAttribute(element, attr::Font, record);
    (void)getElementAttribute(element, attr::FontStyle, style);
    (void)getElementAttribute(element, attr::FontSize, size);
    double width = 0, height = 0;
    GetGraphDocSize(graph(), WordOf(&width), WordOf(&height));
    ChartRect virtualRect{0, 0, 0, 0};
    if (!ChartSucceeded(DEGetVirtRect(drawEnvironment(), WordOf(&virtualRect))))
        return false;
    const double virtualHeight = static_cast<double>(virtualRect.bottom) - virtualRect.top;
    // The virtual height is the divisor of the next step.
    if (virtualHeight == 0)
        return false;
    // Computed in hundredths of a point and rounded to tenths, which makes up for the fraction cut
    // off when the size was stored. Size 500 with a height of 25400 and a virtual height of 30000
    // gives 1200, then (1200 + 5) / 10 = 120; at 96 pixels per inch that becomes a height of -16.
    const int32_t tenths
        = (static_cast<int32_t>(std::fabs(height * 72.0 * ReadWordLE(size, 0) * 100.0 / (virtualHeight * 2540.0))) + 5) / 10;
    const int16_t bits = ReadWordLE(style, 0);
    for (size_t i = 0; i < 32; ++i)
        font.lfFaceName[i] = static_cast<char16_t>(ReadWordLE(record, FontFaceOffset + 2 * i));
    // A name filling all 32 units would have no terminator, so the last unit is forced to zero.
    font.lfFaceName[31] = 0;
    font.lfPitchAndFamily = record[FontPitchOffset];
    font.lfCharSet = record[FontCharSetOffset];
    font.lfItalic = (bits & 2) ? 1 : 0;
    font.lfUnderline = (bits & 4) ? 1 : 0;
    font.lfStrikeOut = (bits & 8) ? 1 : 0;
    font.lfWeight = (bits & 1) ? 700 : 400;
    // Rounded as the writing rounds, so a pixel height comes back as it went.
    font.lfHeight = -MulDiv(tenths, screenPixelsPerInch(), 720);
    // GDI reads a height of 0 as "use a default size", so a very small font is held at one pixel
    // instead.
    if (font.lfHeight == 0)
        font.lfHeight = -1;
    return true;
}

// Sends each style font to the objects that show it in the current kind of chart. Nothing happens
// while the engine is unavailable.
void DSChartBridge::applyStyleFonts(const RDChartStyle& style)
{
    if (!engineAvailable())
        return;
    const bool axis = isAxisChart();
    const bool threeD = isThreeDChart();
    const bool pie = isPieChart() || isFunnelChart();
    for (const FontObjects& entry : FontTable) {
        const LOGFONTW& font = style.getFont(entry.font);
        if (entry.every)
            setObjectFont(entry.every, font);
        // For a chart that is neither axis nor 3-D the loop still walks the axis column, but the
        // test inside lets nothing through. Pie and funnel objects are handled after it.
        for (int16_t object : axis ? entry.axis : threeD ? entry.threeD : entry.axis) {
            if (object && (axis || threeD))
                setObjectFont(object, font);
        }
        if (pie && entry.pie)
            setObjectFont(entry.pie, font);
    }
}

void DSChartBridge::readStyleFonts(RDChartStyle& style)
{
    const bool axis = isAxisChart();
    const bool threeD = isThreeDChart();
    const bool pie = isPieChart() || isFunnelChart();
    for (const FontSource& source : FontSources) {
        // The first matching kind decides, in the order every chart, axis, 3-D, pie or funnel. A
        // result of 0 means this chart has no object for the font, and the style keeps the one it
        // has.
        const int16_t object = source.every ? source.every : axis ? source.axis : threeD ? source.threeD : pie ? source.pie : 0;
        // Starts from the style's own font because getObjectFont does not set every LOGFONT
        // member, width and escapement for example.
        LOGFONTW font = style.getFont(source.font);
        if (object && getObjectFont(object, font))
            style.setFont(source.font, keptWhereTheGraphAgrees(style.getFont(source.font), font));
    }
}

void DSChartBridge::setMarkerSize(int16_t size)
{
    if (isThreeDChart()) {
        const Pair first{size, 0};
        (void)setGraphAttribute(attr::ThreeDMarkerSize, &first);
        const Pair all{AllSeries, size};
        (void)setGraphAttribute(attr::ThreeDMarkerSize, &all);
        return;
    }
    // Outside 3-D charts the size goes to two places: the graph's own word, which getMarkerSize
    // reads, and the setting for all series. Charts that are neither 3-D, axis nor pie are left
    // alone.
    if (isAxisChart() || isPieChart()) {
        setGraphWord(attr::MarkerSize, size);
        const Pair all{AllSeries, size};
        (void)setGraphAttribute(attr::MarkerSizeAll, &all);
    }
}

int16_t DSChartBridge::getMarkerSize()
{
    if (isThreeDChart()) {
        // The selector goes in with the call and the size comes back in value. A refused read
        // gives 0.
        Pair all{AllSeries, 0};
        return getGraphAttribute(attr::ThreeDMarkerSize, &all) ? all.value : 0;
    }
    return graphWord(attr::MarkerSize);
}

// Sets one shape on each existing series and, outside 3-D charts, also on the setting for all
// series, which getMarkerShape falls back on.
void DSChartBridge::setMarkerShape(int16_t shape)
{
    // 9 is what getMarkerShape returns for a shape the style has no code for. Ignoring it here
    // lets such a shape survive being read and written back.
    if (shape == 9)
        return;
    const bool threeD = isThreeDChart();
    int16_t series = 0, groups = 0;
    (void)GetSGCount(graph(), 0, WordOf(&series), WordOf(&groups));
    uint8_t value[2];
    WriteWordLE(value, 0, shape);
    for (int16_t index = 0; index < series; ++index) {
        if (threeD)
            (void)setElementAttribute(ChartElement{520, index, NoIndex}, attr::ThreeDMarkerShape, value);
        else
            (void)setElementAttribute(ChartElement{259, index, NoIndex}, attr::MarkerShape, value);
    }
    if (!threeD) {
        const Pair all{AllSeries, shape};
        (void)setGraphAttribute(attr::MarkerShapeAll, &all);
    }
}

// Series 0 answers for the whole graph; the other series are not compared with it. 3-D charts have
// no fallback, so a refused read there gives 9.
int16_t DSChartBridge::getMarkerShape()
{
    uint8_t value[2] = {};
    int16_t shape = 9;
    if (isThreeDChart()) {
        if (getElementAttribute(ChartElement{520, 0, NoIndex}, attr::ThreeDMarkerShape, value))
            shape = ReadWordLE(value, 0);
    } else if (getElementAttribute(ChartElement{259, 0, NoIndex}, attr::MarkerShape, value)) {
        shape = ReadWordLE(value, 0);
    } else {
        // A graph without series keeps the shape given for all of them.
        Pair all{AllSeries, 9};
        if (getGraphAttribute(attr::MarkerShapeAll, &all))
            shape = all.value;
    }
    // Just these five shapes pass through. Shape 3, for example, becomes 9, which setMarkerShape
    // then leaves alone.
    return (shape == 0 || shape == 1 || shape == 4 || shape == 5 || shape == 8) ? shape : 9;
}

void DSChartBridge::setShowLegendAttribute(int32_t value)
{
    // Cut to the range of a 16-bit word: 65537 is written as 1.
    setGraphWord(attr::ShowLegend, static_cast<int16_t>(value % 65536));
}

int16_t DSChartBridge::getAttribute873()
{
    return graphWord(attr::Reserved873);
}

void DSChartBridge::setColourByGroupAttribute()
{
    setGraphWord(attr::ColourBy, 2);
}

std::u16string DSChartBridge::getGraphSubTitleText()
{
    // The zeroed buffer makes a refused read an empty string.
    char16_t buffer[300] = {};
    (void)GetGraphSubTitle(graph(), WordOf(buffer));
    // Ends the text at 299 units even if the engine filled the whole buffer.
    buffer[299] = 0;
    return std::u16string(buffer);
}

// Turns the style's dataPoint into label flags that readDataLabels decodes. dataPoint 1 gives 2, 2
// gives 1 and 4 gives 3, with special cases for scatter, bubble, pie and funnel charts. dataPoint
// 3 leaves the graph's labels as they are, and 0 switches them off.
void DSChartBridge::writeDataLabels(int32_t dataPoint, int32_t format)
{
    if (dataPoint == 3)
        return;
    const bool pieOrFunnel = isPieChart() || isFunnelChart();
    int16_t flags = 0;
    if (dataPoint == 1) {
        flags = (isXYScatterChart() || isBubbleChart()) ? 1 : 2;
    } else if (dataPoint == 2 || dataPoint == 4) {
        uint8_t record[NumberFormatSize] = {};
        // Format 8 has no record to build, so the graph's present format is fetched instead. It is
        // then written back unchanged and, for a pie or funnel, also copied to the pie format.
        const bool have = format == 8 ? getGraphAttribute(attr::LabelFormat, record) : numberFormatRecord(format, record);
        // For a bubble chart both 2 and 4 give 17, which is read back as 2.
        if (isBubbleChart())
            flags = 17;
        else
            flags = dataPoint == 2 ? 1 : 3;
        if (pieOrFunnel) {
            flags = dataPoint == 2 ? 1 : 3;
            // Kind 4, the formats 5 to 7, needs the extra bit 32 on pie and funnel labels.
            // readDataLabels masks it out before decoding.
            if (have && ReadWordLE(record, NumberFormatKind) == 4)
                flags |= 32;
        }
        if (have) {
            (void)setGraphAttribute(attr::LabelFormat, record);
            if (pieOrFunnel)
                (void)setGraphAttribute(attr::PieLabelFormat, record);
        }
    }
    // Pie and funnel labels belong to object 338 and carry their flags in one pair, so the series
    // attributes below do not apply.
    if (pieOrFunnel) {
        const Pair labels{AllSeries, flags};
        (void)setElementAttribute(ChartElement{338, NoIndex, NoIndex}, attr::PieLabels, &labels);
        return;
    }
    uint8_t value[2];
    // The extra 256 lies above the low byte that readDataLabels keeps: dataPoint 4 is written as 3
    // + 256 = 259, and 259 & 0xFF is 3 again.
    WriteWordLE(value, 0, static_cast<int16_t>(flags + 256));
    (void)setElementAttribute(AllElements, attr::DataLabelFlags, value);
    // The flags alone do not show labels; this switch does. With dataPoint 0 it goes to 0 and the
    // reading then ignores the flags.
    const Pair on{AllSeries, static_cast<int16_t>(dataPoint != 0 ? 1 : 0)};
    (void)setElementAttribute(AllElements, attr::SeriesLabelOn, &on);
}

// Reduces the graph's label flags to one dataPoint for the style. Where the series differ there is
// no single answer and the result is 0.
void DSChartBridge::readDataLabels(RDChartStyle& style)
{
    int32_t flags = 0;
    if (isPieChart() || isFunnelChart()) {
        Pair labels{AllSeries, 0};
        if (getElementAttribute(ChartElement{338, NoIndex, NoIndex}, attr::PieLabels, &labels))
            flags = labels.value & ~32;
    } else {
        int16_t series = 0, groups = 0;
        (void)GetSGCount(graph(), 0, WordOf(&series), WordOf(&groups));
        bool first = true;
        // Series 0 is asked even when the count is 0, so a graph without series can still report
        // its setting.
        for (int16_t index = 0; index < std::max<int16_t>(series, 1); ++index) {
            const ChartElement element{NoIndex, index, NoIndex};
            Pair on{AllSeries, 0};
            int32_t seriesFlags = 0;
            // A series with labels switched off counts as flags 0, whatever its flag word holds.
            // One such series beside a labelled one therefore makes the result 0.
            if (getElementAttribute(element, attr::SeriesLabelOn, &on) && on.value) {
                uint8_t value[2] = {};
                if (getElementAttribute(element, attr::DataLabelFlags, value))
                    seriesFlags = ReadWordLE(value, 0) & 0xFF;
            }
            if (first) {
                flags = seriesFlags;
                first = false;
            } else if (seriesFlags != flags) {
                flags = 0;
                break;
            }
        }
    }
    // The inverse of writeDataLabels. Bits other than 1, 2 and 16 are dropped first; combinations
    // not listed, such as 16 alone, mean no labels.
    switch (flags & (1 | 2 | 16)) {
    case 1: style.dataPoint = 2; break;
    case 2: style.dataPoint = 1; break;
    case 3: style.dataPoint = 4; break;
    case 17: style.dataPoint = 2; break;
    default: style.dataPoint = 0; break;
    }
    uint8_t record[NumberFormatSize] = {};
    // If the graph gives no label format, the style keeps its own.
    if (getGraphAttribute(attr::LabelFormat, record))
        style.dataValueNumberFormat = static_cast<uint32_t>(numberFormatIndex(record));
}

void DSChartBridge::writeGridlines(const RDChartStyle& style)
{
    if (isAxisChart()) {
        const std::pair<int16_t, uint32_t> axes[] = {{attr::DataAxis, style.dataAxisGridline},
            {attr::Data2Axis, style.data2AxisGridline}};
        for (const auto& [code, setting] : axes) {
            // The 12-byte axis record holds the gridlines in the words at 6 and 8 and the
            // divisions at 2 and 10. It is read first and just the gridline words are changed,
            // because writeDivisions uses the same record and a blank one would wipe its values.
            uint8_t record[12] = {};
            (void)getGraphAttribute(code, record);
            // Major lines at 6, minor lines at 8: setting 2 writes 1 and 0, setting 3 writes 1 and
            // 1.
            WriteWordLE(record, 6, setting == 2 || setting == 3 ? 1 : 0);
            WriteWordLE(record, 8, setting == 1 || setting == 3 ? 1 : 0);
            (void)setGraphAttribute(code, record);
        }
        // The group axis setting is stored whole as one word, not split into major and minor.
        const int16_t group = static_cast<int16_t>(style.groupAxisGridline);
        (void)setGraphAttribute(attr::GroupAxisGrid, &group);
    } else if (isThreeDChart()) {
        // The position in this array is the axis selector sent to the engine: 0 series, 1 data, 2
        // group. readGridlines uses the same order.
        const uint32_t settings[3] = {style.seriesAxisGridline, style.dataAxisGridline, style.groupAxisGridline};
        for (int16_t code : {attr::ThreeDGridA, attr::ThreeDGridB, attr::ThreeDGridC}) {
            for (int16_t axis = 0; axis < 3; ++axis) {
                // 3-D gridlines are either on or off, so a setting of 1, 2 or 3 is written alike
                // and comes back as 3.
                const Pair record{axis, static_cast<int16_t>(settings[axis] != 0 ? 0xFFFF : 0)};
                (void)setGraphAttribute(code, &record);
            }
        }
    }
}

void DSChartBridge::readGridlines(RDChartStyle& style)
{
    if (isAxisChart()) {
        // Graphs saved before the group setting was kept have none: 0.
        int16_t group = 0;
        // A stored word outside 0 to 3 is treated like a missing one and gives 0.
        style.groupAxisGridline = getGraphAttribute(attr::GroupAxisGrid, &group) && group >= 0 && group <= 3
            ? static_cast<uint32_t>(group) : 0u;
        style.seriesAxisGridline = 0;
        uint8_t record[12] = {};
        if (getGraphAttribute(attr::DataAxis, record))
            style.dataAxisGridline = gridlineSetting(ReadWordLE(record, 6) != 0, ReadWordLE(record, 8) != 0);
        // Cleared so that nothing of the first data axis is left in the buffer for the second.
        std::memset(record, 0, sizeof record);
        if (getGraphAttribute(attr::Data2Axis, record))
            style.data2AxisGridline = gridlineSetting(ReadWordLE(record, 6) != 0, ReadWordLE(record, 8) != 0);
    } else if (isThreeDChart()) {
        uint32_t* settings[3] = {&style.seriesAxisGridline, &style.dataAxisGridline, &style.groupAxisGridline};
        for (int16_t axis = 0; axis < 3; ++axis) {
            // One of the three grid attributes is enough to read, since writeGridlines puts the
            // same values into each.
            Pair record{axis, 0};
            *settings[axis] = getGraphAttribute(attr::ThreeDGridA, &record) && record.value != 0 ? 3u : 0u;
        }
        style.data2AxisGridline = 0;
    }
}

// Writes scale mode, value range and number format of the data axes: two axes for an axis chart,
// one for a 3-D chart, none for other kinds.
void DSChartBridge::writeScales(const RDChartStyle& style)
{
    const bool axis = isAxisChart();
    const bool threeD = isThreeDChart();
    if (!axis && !threeD)
        return;
    struct Axis {
        int16_t scaleCode, rangeCode, formatCode;
        uint16_t autoScale, autoRange;
        double maximum, minimum;
        uint32_t format;
    };
    // A 3-D chart has its own range attribute but shares the scale and format attributes of the
    // first data axis.
    const Axis data{attr::DataAxisScale, axis ? attr::DataAxisRange : attr::ThreeDRange, attr::DataAxisFormat,
        style.enableAutoScaleDataAxis, style.autoRangeDataAxis, style.maxDataAxisValue, style.minDataAxisValue,
        style.dataAxisNumberFormat};
    const Axis data2{attr::Data2AxisScale, attr::Data2AxisRange, attr::Data2AxisFormat, style.enableAutoScaleData2Axis,
        style.autoRangeData2Axis, style.maxData2AxisValue, style.minData2AxisValue, style.data2AxisNumberFormat};
    const Axis axes[] = {data, data2};
    for (size_t index = 0; index < (axis ? 2u : 1u); ++index) {
        const Axis& each = axes[index];
        uint8_t scale[8] = {};
        writeLong(scale, 0, each.autoScale);
        // The second long is the reverse of the style's setting: 1 means a fixed range.
        writeLong(scale, 4, each.autoRange ? 0 : 1);
        (void)setGraphAttribute(each.scaleCode, scale);
        uint8_t range[24] = {};
        // Record layout: a word that is 1 for a fixed range, then maximum at 8 and minimum at 16.
        // The bytes from 2 to 7 stay zero. readScales depends on the same offsets.
        WriteWordLE(range, 0, each.autoRange ? 0 : 1);
        writeDouble(range, 8, each.maximum);
        writeDouble(range, 16, each.minimum);
        (void)setGraphAttribute(each.rangeCode, range);
        uint8_t record[NumberFormatSize] = {};
        // The format is written just for an axis with a fixed range. Format 8 and an index without
        // a record leave the graph's own format in place.
        if (!each.autoRange && each.format != 8 && numberFormatRecord(static_cast<int32_t>(each.format), record)) {
            (void)setGraphAttribute(each.formatCode, record);
            if (threeD)
                (void)setGraphAttribute(attr::Data2AxisFormat, record);
        }
    }
}

void DSChartBridge::readScales(RDChartStyle& style)
{
    const bool axis = isAxisChart();
    if (!axis && !isThreeDChart())
        return;
    // A refused read returns early and leaves the three style values as they were.
    const auto readRange = [&](int16_t code, uint16_t& autoRange, double& maximum, double& minimum) {
        uint8_t range[24] = {};
        if (!getGraphAttribute(code, range))
            return;
        // The graph's word says "fixed", the style's says "automatic", hence the inversion.
        autoRange = ReadWordLE(range, 0) ? 0 : 1;
        maximum = readDouble(range, 8);
        minimum = readDouble(range, 16);
    };
    const auto readFormat = [&](int16_t code, uint32_t& format) {
        uint8_t record[NumberFormatSize] = {};
        // A format the style cannot name becomes 8, which writeScales skips, so the graph's own
        // format outlives a read followed by a write.
        if (getGraphAttribute(code, record))
            format = static_cast<uint32_t>(numberFormatIndex(record));
    };
    if (axis) {
        readRange(attr::DataAxisRange, style.autoRangeDataAxis, style.maxDataAxisValue, style.minDataAxisValue);
        readRange(attr::Data2AxisRange, style.autoRangeData2Axis, style.maxData2AxisValue, style.minData2AxisValue);
        readFormat(attr::DataAxisFormat, style.dataAxisNumberFormat);
        readFormat(attr::Data2AxisFormat, style.data2AxisNumberFormat);
    } else {
        readRange(attr::ThreeDRange, style.autoRangeDataAxis, style.maxDataAxisValue, style.minDataAxisValue);
        readFormat(attr::DataAxisFormat, style.dataAxisNumberFormat);
    }
}

void DSChartBridge::writeDivisions(const RDChartStyle& style)
{
    if (isAxisChart()) {
        const std::tuple<int16_t, uint32_t, uint32_t> axes[] = {
            {attr::DataAxis, style.dataAxisDivisionMethod, style.dataAxisDivisionNumber},
            {attr::Data2Axis, style.data2AxisDivisionMethod, style.data2AxisDivisionNumber}};
        for (const auto& [code, method, number] : axes) {
            // Read, changed and written back for the same reason as in writeGridlines: the
            // gridline words share this record and must survive.
            uint8_t record[12] = {};
            (void)getGraphAttribute(code, record);
            WriteWordLE(record, 2, static_cast<int16_t>(method));
            WriteWordLE(record, 10, static_cast<int16_t>(number));
            (void)setGraphAttribute(code, record);
        }
    } else if (isThreeDChart()) {
        // A 3-D chart has one pair for its divisions, method first and number second, taken from
        // the first data axis.
        const int16_t record[2] = {static_cast<int16_t>(style.dataAxisDivisionMethod),
            static_cast<int16_t>(style.dataAxisDivisionNumber)};
        (void)setGraphAttribute(attr::ThreeDDivisions, record);
    }
}

void DSChartBridge::readDivisions(RDChartStyle& style)
{
    if (isAxisChart()) {
        uint8_t record[12] = {};
        if (getGraphAttribute(attr::DataAxis, record)) {
            style.dataAxisDivisionMethod = static_cast<uint32_t>(ReadWordLE(record, 2));
            style.dataAxisDivisionNumber = static_cast<uint32_t>(ReadWordLE(record, 10));
        }
        std::memset(record, 0, sizeof record);
        if (getGraphAttribute(attr::Data2Axis, record)) {
            style.data2AxisDivisionMethod = static_cast<uint32_t>(ReadWordLE(record, 2));
            style.data2AxisDivisionNumber = static_cast<uint32_t>(ReadWordLE(record, 10));
        }
    } else if (isThreeDChart()) {
        int16_t record[2] = {};
        if (getGraphAttribute(attr::ThreeDDivisions, record)) {
            // A single pair serves both data axes of the style. The number is raised to at least
            // 1, so a stored 0 or negative count reads as 1.
            style.dataAxisDivisionMethod = style.data2AxisDivisionMethod = static_cast<uint32_t>(record[0]);
            style.dataAxisDivisionNumber = style.data2AxisDivisionNumber
                = static_cast<uint32_t>(std::max<int16_t>(record[1], 1));
        }
    }
}

// Takes over the titles that differ from what the style already has. A title that matches is not
// touched, so its by-default setting stays as it was.
void DSChartBridge::readTitles(RDChartStyle& style)
{
    // Takes one of the engine's title getters and returns up to 299 units of its text; a getter
    // that fails leaves the zeroed buffer and so an empty title.
    const auto title = [&](ChartWord (*get)(ChartWord, ChartWord)) {
        char16_t buffer[300] = {};
        (void)get(graph(), WordOf(buffer));
        buffer[299] = 0;
        return std::u16string(buffer);
    };
    const auto compare = [&](RDChartStyle::Title which, const std::u16string& engine, const std::u16string& current) {
        if (engine != current) {
            // The by-default setting goes to 0 before the new text is stored, since the text now
            // comes from the graph.
            style.setTitleByDefault(which, 0);
            storeTitle(style, which, CString(engine));
        }
    };
    const auto held = [&](RDChartStyle::Title which) { return style.getTitle(which).str(); };
    compare(RDChartStyle::TitleText, title(&GetGraphTitle), held(RDChartStyle::TitleText));
    std::u16string subtitle = held(RDChartStyle::SubTitleText);
    // The graph's subtitle is compared with the one key() supplies, where that call succeeds, and
    // otherwise with the style's own. If the graph agrees with key(), the style's subtitle stays
    // even when it differs.
    if (key()) {
        BSTR text = nullptr;
        if (SUCCEEDED(key()->getSubTitleText(&text)))
            subtitle = bstrText(text);
    }
    compare(RDChartStyle::SubTitleText, title(&GetGraphSubTitle), subtitle);
    compare(RDChartStyle::FootnoteText, title(&GetGraphFootNote), held(RDChartStyle::FootnoteText));
    compare(RDChartStyle::GroupsTitleText, title(&GetGraphGroupsTitle), held(RDChartStyle::GroupsTitleText));
    if (style.hasGroupAndDataAxes() || style.isGraphTypeCode5or6()) {
        compare(RDChartStyle::DataTitleText, title(&GetGraphY1AxisTitle), held(RDChartStyle::DataTitleText));
        // Stays empty for a chart that is neither of the two kinds below; a series title the style
        // still holds is then replaced by the empty text.
        std::u16string series;
        if (style.isGraphTypeCode5or6())
            series = title(&GetGraphSeriesTitle);
        else if (style.isUnknownBarOrLineType())
            series = title(&GetGraphY2AxisTitle);
        compare(RDChartStyle::SeriesTitleText, series, held(RDChartStyle::SeriesTitleText));
    }
}

// Writes the style into the graph, beginning with the graph type because later steps choose their
// attributes by chart kind. Titles, marker shape and marker size are not part of it, although
// readChartStyle reads them.
void DSChartBridge::applyChartStyle(const RDChartStyle& style)
{
    const auto family = static_cast<int32_t>(style.graphType);
    const auto code = static_cast<int32_t>(style.graphSubtype);
    (void)setGraphType(family, code);
    // Skipped when the style keeps the engine's graph or names no subtype, because the code then
    // says nothing about the look.
    if (isAxisChart() && style.graphType != RDChartStyle::KeepEngineGraph && style.graphSubtype != RDChartStyle::NoSubtype) {
        const bool threeDLook = code == 3 || code == 4 || code == 5 || code == 22 || code == 23 || code == 31;
        setGraphWord(attr::ThreeDLook, threeDLook ? 1 : 0);
    }
    {
        const ChartElement frame{1, NoIndex, NoIndex};
        const auto option = static_cast<int16_t>(style.engineOptionWord);
        uint8_t value[2] = {};
        // Written just when the stored word differs or cannot be read, which spares the graph a
        // needless change.
        if (!getElementAttribute(frame, attr::FrameSetting, value) || ReadWordLE(value, 0) != option) {
            WriteWordLE(value, 0, option);
            (void)setElementAttribute(frame, attr::FrameSetting, value);
        }
    }
    applyStyleFonts(style);
    // A 3-D chart gets 0 here whatever the style says.
    setGraphWord(attr::ShowLegend, style.enableShowLegend && !isThreeDChart() ? 1 : 0);
    // Style positions 0 to 2 are the graph's 1 to 3. Position 3, which readChartStyle gives for
    // anything else, leaves the graph's position alone.
    if (style.legendPosition <= 2)
        setGraphWord(attr::LegendPosition, static_cast<int16_t>(style.legendPosition + 1));
    if (isAxisChart()) {
        setGraphWord(attr::Direction, static_cast<int16_t>(style.graphDirection));
        // The graph stores the gap, the style the bar: a bar size of 70 percent is written as a
        // gap of 30.
        if (isBarLikeChart())
            setGraphWord(attr::BarGap, static_cast<int16_t>(100 - style.getBarSizePercent()));
    }
    const bool pie = isPieChart();
    const bool pieOrFunnel = pie || isFunnelChart();
    if (pie) {
        // The four words each get half the size: 80 is written as 40 four times, and the reading
        // doubles the first back to 80.
        const auto half = static_cast<int16_t>(style.getPieSizeWord() / 2);
        const int16_t sizes[4] = {half, half, half, half};
        (void)setGraphAttribute(attr::PieSize, sizes);
    }
    // The order runs the other way in the graph: layouts 0, 1, 2 and 3 become 5, 4, 3 and 2.
    if (pieOrFunnel && style.legendLayout <= 3)
        setGraphWord(attr::LegendLayout, static_cast<int16_t>(5 - style.legendLayout));
    // A viewing angle of 0 means none was given, and the graph keeps its own.
    if (isThreeDChart() && style.viewingAngle != 0)
        setGraphWord(attr::ViewingAngle, static_cast<int16_t>(style.viewingAngle));
    writeDataLabels(static_cast<int32_t>(style.dataPoint), static_cast<int32_t>(style.dataValueNumberFormat));
    // The remaining steps deal with axes, which pie and funnel charts lack.
    if (pieOrFunnel)
        return;
    writeGridlines(style);
    writeScales(style);
    writeDivisions(style);
}

// Fills the style from the graph. Most values the graph refuses or that fall outside the style's
// range end as a code that applyChartStyle skips, or leave the style's old value.
void DSChartBridge::readChartStyle(RDChartStyle& style)
{
    int32_t family, code;
    (void)readGraphType(family, code);
    // The style is asked before its type is overwritten below, so this concerns the type it had
    // until now. Subtype 32 is folded into 30 and 41 into 40. The depth test must come after that:
    // a graph read as 32 with a depth above 0 becomes 30 and then 31.
    if (style.isSinglePieType() && (family == 3 || family == 4)) {
        if (code == 32)
            code = 30;
        if (code == 41)
            code = 40;
        if (code == 30 && graphWord(attr::PieDepth) > 0)
            code = 31;
    }
    // Stored before readTitles runs, because that method asks the style for its chart type to
    // decide which axis titles to read.
    style.graphType = static_cast<uint32_t>(family);
    style.graphSubtype = static_cast<uint32_t>(code);
    {
        uint8_t value[2] = {};
        if (getElementAttribute(ChartElement{1, NoIndex, NoIndex}, attr::FrameSetting, value))
            style.engineOptionWord = static_cast<uint16_t>(ReadWordLE(value, 0));
    }
    readStyleFonts(style);
    style.enableShowLegend = static_cast<uint16_t>(graphWord(attr::ShowLegend));
    const int16_t position = graphWord(attr::LegendPosition);
    // Graph positions 1 to 3 become 0 to 2; everything else becomes 3, which is not written back.
    style.legendPosition = position >= 1 && position <= 3 ? static_cast<uint32_t>(position - 1) : 3u;
    style.markerShape = static_cast<uint32_t>(getMarkerShape());
    style.setMarkerSizeValue(static_cast<uint16_t>(getMarkerSize()));
    readTitles(style);
    if (isAxisChart()) {
        style.graphDirection = static_cast<uint16_t>(graphWord(attr::Direction));
        if (isBarLikeChart())
            style.setBarSizePercent(static_cast<uint16_t>(100 - graphWord(attr::BarGap)));
    }
    const bool pie = isPieChart();
    const bool pieOrFunnel = pie || isFunnelChart();
    if (pie) {
        int16_t sizes[4] = {};
        if (getGraphAttribute(attr::PieSize, sizes))
            style.setPieSize(static_cast<uint16_t>(sizes[0] * 2));
    }
    if (pieOrFunnel) {
        const int16_t layout = graphWord(attr::LegendLayout);
        // Graph values 5, 4 and 3 become layouts 0, 1 and 2. Other values give 3, so the 2 written
        // for layout 3 also returns as 3.
        style.legendLayout = layout >= 3 && layout <= 5 ? static_cast<uint32_t>(5 - layout) : 3u;
    }
    if (isThreeDChart())
        style.viewingAngle = static_cast<uint32_t>(std::min<int16_t>(graphWord(attr::ViewingAngle, 1), 16));
    readDataLabels(style);
    if (pieOrFunnel)
        return;
    readScales(style);
    readDivisions(style);
    readGridlines(style);
}
