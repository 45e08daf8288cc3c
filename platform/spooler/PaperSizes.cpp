#include "platform/spooler/PaperSizes.h"

#include "platform/spooler/DevMode.h"
#include "platform/spooler/PrinterNames.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Inches become tenths of a millimetre rounded to the nearest (x 254).
constexpr int32_t inches(double value)
{
    return static_cast<int32_t>(value * 254.0 + 0.5);
}

constexpr PaperSize papers[] = {
    {DMPAPER_LETTER, inches(8.5), inches(11), u"Letter"},
    {DMPAPER_LETTERSMALL, inches(8.5), inches(11), u"Letter Small"},
    {DMPAPER_TABLOID, inches(11), inches(17), u"Tabloid"},
    {DMPAPER_LEDGER, inches(17), inches(11), u"Ledger"},
    {DMPAPER_LEGAL, inches(8.5), inches(14), u"Legal"},
    {DMPAPER_STATEMENT, inches(5.5), inches(8.5), u"Statement"},
    {DMPAPER_EXECUTIVE, inches(7.25), inches(10.5), u"Executive"},
    {DMPAPER_A3, 2970, 4200, u"A3"},
    {DMPAPER_A4, 2100, 2970, u"A4"},
    {DMPAPER_A4SMALL, 2100, 2970, u"A4 Small"},
    {DMPAPER_A5, 1480, 2100, u"A5"},
    {DMPAPER_B4, 2500, 3540, u"B4 (JIS)"},
    {DMPAPER_B5, 1820, 2570, u"B5 (JIS)"},
    {DMPAPER_FOLIO, inches(8.5), inches(13), u"Folio"},
    {DMPAPER_QUARTO, 2150, 2750, u"Quarto"},
    {DMPAPER_10X14, inches(10), inches(14), u"10x14"},
    {DMPAPER_11X17, inches(11), inches(17), u"11x17"},
    {DMPAPER_NOTE, inches(8.5), inches(11), u"Note"},
    {DMPAPER_ENV_9, inches(3.875), inches(8.875), u"Envelope #9"},
    {DMPAPER_ENV_10, inches(4.125), inches(9.5), u"Envelope #10"},
    {DMPAPER_ENV_11, inches(4.5), inches(10.375), u"Envelope #11"},
    {DMPAPER_ENV_12, inches(4.75), inches(11), u"Envelope #12"},
    {DMPAPER_ENV_14, inches(5), inches(11.5), u"Envelope #14"},
    {DMPAPER_CSHEET, inches(17), inches(22), u"C size sheet"},
    {DMPAPER_DSHEET, inches(22), inches(34), u"D size sheet"},
    {DMPAPER_ESHEET, inches(34), inches(44), u"E size sheet"},
    {DMPAPER_ENV_DL, 1100, 2200, u"Envelope DL"},
    {DMPAPER_ENV_C5, 1620, 2290, u"Envelope C5"},
    {DMPAPER_ENV_C3, 3240, 4580, u"Envelope C3"},
    {DMPAPER_ENV_C4, 2290, 3240, u"Envelope C4"},
    {DMPAPER_ENV_C6, 1140, 1620, u"Envelope C6"},
    {DMPAPER_ENV_C65, 1140, 2290, u"Envelope C65"},
    {DMPAPER_ENV_B4, 2500, 3530, u"Envelope B4"},
    {DMPAPER_ENV_B5, 1760, 2500, u"Envelope B5"},
    {DMPAPER_ENV_B6, 1760, 1250, u"Envelope B6"},
    {DMPAPER_ENV_ITALY, 1100, 2300, u"Envelope Italy"},
    {DMPAPER_ENV_MONARCH, inches(3.875), inches(7.5), u"Envelope Monarch"},
    {DMPAPER_ENV_PERSONAL, inches(3.625), inches(6.5), u"6 3/4 Envelope"},
    {DMPAPER_FANFOLD_US, inches(14.875), inches(11), u"US Std Fanfold"},
    {DMPAPER_FANFOLD_STD_GERMAN, inches(8.5), inches(12), u"German Std Fanfold"},
    {DMPAPER_FANFOLD_LGL_GERMAN, inches(8.5), inches(13), u"German Legal Fanfold"},
    {DMPAPER_ISO_B4, 2500, 3530, u"B4 (ISO)"},
    {DMPAPER_JAPANESE_POSTCARD, 1000, 1480, u"Japanese Postcard"},
    {DMPAPER_9X11, inches(9), inches(11), u"9x11"},
    {DMPAPER_10X11, inches(10), inches(11), u"10x11"},
    {DMPAPER_15X11, inches(15), inches(11), u"15x11"},
    {DMPAPER_ENV_INVITE, 2200, 2200, u"Envelope Invite"},
    {DMPAPER_LETTER_EXTRA, inches(9.5), inches(12), u"Letter Extra"},
    {DMPAPER_LEGAL_EXTRA, inches(9.5), inches(15), u"Legal Extra"},
    {DMPAPER_TABLOID_EXTRA, inches(11.69), inches(18), u"Tabloid Extra"},
    {DMPAPER_A4_EXTRA, inches(9.27), inches(12.69), u"A4 Extra"},
    {DMPAPER_LETTER_TRANSVERSE, inches(8.5), inches(11), u"Letter Transverse"},
    {DMPAPER_A4_TRANSVERSE, 2100, 2970, u"A4 Transverse"},
    {DMPAPER_LETTER_EXTRA_TRANSVERSE, inches(9.5), inches(12), u"Letter Extra Transverse"},
    {DMPAPER_A_PLUS, 2270, 3560, u"Super A"},
    {DMPAPER_B_PLUS, 3050, 4870, u"Super B"},
    {DMPAPER_LETTER_PLUS, inches(8.5), inches(12.69), u"Letter Plus"},
    {DMPAPER_A4_PLUS, 2100, 3300, u"A4 Plus"},
    {DMPAPER_A5_TRANSVERSE, 1480, 2100, u"A5 Transverse"},
    {DMPAPER_B5_TRANSVERSE, 1820, 2570, u"B5 (JIS) Transverse"},
    {DMPAPER_A3_EXTRA, 3220, 4450, u"A3 Extra"},
    {DMPAPER_A5_EXTRA, 1740, 2350, u"A5 Extra"},
    {DMPAPER_B5_EXTRA, 2010, 2760, u"B5 (ISO) Extra"},
    {DMPAPER_A2, 4200, 5940, u"A2"},
    {DMPAPER_A3_TRANSVERSE, 2970, 4200, u"A3 Transverse"},
    {DMPAPER_A3_EXTRA_TRANSVERSE, 3220, 4450, u"A3 Extra Transverse"},
    {DMPAPER_DBL_JAPANESE_POSTCARD, 2000, 1480, u"Japanese Double Postcard"},
    {DMPAPER_A6, 1050, 1480, u"A6"},
    {DMPAPER_JENV_KAKU2, 2400, 3320, u"Japan Envelope Kaku #2"},
    {DMPAPER_JENV_KAKU3, 2160, 2770, u"Japan Envelope Kaku #3"},
    {DMPAPER_JENV_CHOU3, 1200, 2350, u"Japan Envelope Chou #3"},
    {DMPAPER_JENV_CHOU4, 900, 2050, u"Japan Envelope Chou #4"},
    {DMPAPER_LETTER_ROTATED, inches(11), inches(8.5), u"Letter Rotated"},
    {DMPAPER_A3_ROTATED, 4200, 2970, u"A3 Rotated"},
    {DMPAPER_A4_ROTATED, 2970, 2100, u"A4 Rotated"},
    {DMPAPER_A5_ROTATED, 2100, 1480, u"A5 Rotated"},
    {DMPAPER_B4_JIS_ROTATED, 3640, 2570, u"B4 (JIS) Rotated"},
    {DMPAPER_B5_JIS_ROTATED, 2570, 1820, u"B5 (JIS) Rotated"},
    {DMPAPER_JAPANESE_POSTCARD_ROTATED, 1480, 1000, u"Japanese Postcard Rotated"},
    {DMPAPER_DBL_JAPANESE_POSTCARD_ROTATED, 1480, 2000, u"Double Japan Postcard Rotated"},
    {DMPAPER_A6_ROTATED, 1480, 1050, u"A6 Rotated"},
    {DMPAPER_JENV_KAKU2_ROTATED, 3320, 2400, u"Japan Envelope Kaku #2 Rotated"},
    {DMPAPER_JENV_KAKU3_ROTATED, 2770, 2160, u"Japan Envelope Kaku #3 Rotated"},
    {DMPAPER_JENV_CHOU3_ROTATED, 2350, 1200, u"Japan Envelope Chou #3 Rotated"},
    {DMPAPER_JENV_CHOU4_ROTATED, 2050, 900, u"Japan Envelope Chou #4 Rotated"},
    {DMPAPER_B6_JIS, 1280, 1820, u"B6 (JIS)"},
    {DMPAPER_B6_JIS_ROTATED, 1820, 1280, u"B6 (JIS) Rotated"},
    {DMPAPER_12X11, inches(12), inches(11), u"12x11"},
    {DMPAPER_JENV_YOU4, 1050, 2350, u"Japan Envelope You #4"},
    {DMPAPER_JENV_YOU4_ROTATED, 2350, 1050, u"Japan Envelope You #4 Rotated"},
    {DMPAPER_P16K, 1460, 2150, u"PRC 16K"},
    {DMPAPER_P32K, 970, 1510, u"PRC 32K"},
    {DMPAPER_P32KBIG, 970, 1510, u"PRC 32K(Big)"},
    {DMPAPER_PENV_1, 1020, 1650, u"PRC Envelope #1"},
    {DMPAPER_PENV_2, 1020, 1760, u"PRC Envelope #2"},
    {DMPAPER_PENV_3, 1250, 1760, u"PRC Envelope #3"},
    {DMPAPER_PENV_4, 1100, 2080, u"PRC Envelope #4"},
    {DMPAPER_PENV_5, 1100, 2200, u"PRC Envelope #5"},
    {DMPAPER_PENV_6, 1200, 2300, u"PRC Envelope #6"},
    {DMPAPER_PENV_7, 1600, 2300, u"PRC Envelope #7"},
    {DMPAPER_PENV_8, 1200, 3090, u"PRC Envelope #8"},
    {DMPAPER_PENV_9, 2290, 3240, u"PRC Envelope #9"},
    {DMPAPER_PENV_10, 3240, 4580, u"PRC Envelope #10"},
    {DMPAPER_P16K_ROTATED, 2150, 1460, u"PRC 16K Rotated"},
    {DMPAPER_P32K_ROTATED, 1510, 970, u"PRC 32K Rotated"},
    {DMPAPER_P32KBIG_ROTATED, 1510, 970, u"PRC 32K(Big) Rotated"},
    {DMPAPER_PENV_1_ROTATED, 1650, 1020, u"PRC Envelope #1 Rotated"},
    {DMPAPER_PENV_2_ROTATED, 1760, 1020, u"PRC Envelope #2 Rotated"},
    {DMPAPER_PENV_3_ROTATED, 1760, 1250, u"PRC Envelope #3 Rotated"},
    {DMPAPER_PENV_4_ROTATED, 2080, 1100, u"PRC Envelope #4 Rotated"},
    {DMPAPER_PENV_5_ROTATED, 2200, 1100, u"PRC Envelope #5 Rotated"},
    {DMPAPER_PENV_6_ROTATED, 2300, 1200, u"PRC Envelope #6 Rotated"},
    {DMPAPER_PENV_7_ROTATED, 2300, 1600, u"PRC Envelope #7 Rotated"},
    {DMPAPER_PENV_8_ROTATED, 3090, 1200, u"PRC Envelope #8 Rotated"},
    {DMPAPER_PENV_9_ROTATED, 3240, 2290, u"PRC Envelope #9 Rotated"},
    {DMPAPER_PENV_10_ROTATED, 4580, 3240, u"PRC Envelope #10 Rotated"},
};

} // namespace

std::span<const PaperSize> PaperSizeTable()
{
    return papers;
}

const PaperSize* FindPaperSize(SHORT number)
{
    auto found = std::lower_bound(std::begin(papers), std::end(papers), number,
                                  [](const PaperSize& paper, SHORT wanted) { return paper.number < wanted; });
    return found != std::end(papers) && found->number == number ? &*found : nullptr;
}

const PaperSize* FindPaperSizeByName(std::u16string_view name)
{
    for (const PaperSize& paper : papers)
        if (SamePrinterName(paper.name, name))
            return &paper;
    return nullptr;
}

const PaperSize* FindPaperSizeBySize(int32_t width, int32_t length, int32_t tolerance)
{
    for (const PaperSize& paper : papers)
        if (std::abs(paper.width - width) <= tolerance && std::abs(paper.length - length) <= tolerance)
            return &paper;
    return nullptr;
}
