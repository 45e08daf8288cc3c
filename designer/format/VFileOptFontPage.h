#pragma once
// The "Fonts" page of the designer's options: six buttons, each opening the
// font and colour dialog on the default font and colour of one kind of new
// report object. The page works on copies loaded from the new-object options
// (loadFromOptions, before the sheet runs) and writes them back only when
// the sheet ends with OK (saveToOptions). The fonts listed are the default
// printer's (or the screen's when there is no printer).
#include "automation/shared/NewObjectOptions.h"
#include "widgets/sheets/CSPropertyPage.h"

#include <array>
#include <memory>

class CDC;
class FontProvider;
class Printer;

class VFileOptFontPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VFileOptFontPage)
public:
    // The kinds of new object, as NewObjectOptions numbers them.
    static constexpr int FontKindCount = NewObjectOptions::ChartKind + 1;
    static constexpr UINT TemplateId = 16391;
    // The buttons of kinds 0 to 5: fields, text objects, summary fields, field titles, group names, charts.
    static constexpr std::array<int, FontKindCount> ButtonIds = {17121, 16672, 17122, 17125, 17123,
                                                                               1025};

    VFileOptFontPage();
    ~VFileOptFontPage() override;

    // The six fonts and colours from the options; a kind whose font is
    // missing is left zeroed; nothing without the options.
    void loadFromOptions();
    // The six fonts and colours into the options.
    void saveToOptions();
    // Runs the dialog on a copy of the kind's font; OK takes the copy (its
    // width 0) and the colour; anything else leaves the kind as it was.
    void editFont(int kind);
    // Lists the provider's fonts in the dialog in place of the printer's (not owned).
    void setFontProvider(FontProvider* provider) { m_provider = provider; }

    std::array<LOGFONTW, FontKindCount> m_fonts{};
    std::array<COLORREF, FontKindCount> m_colours{};

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    // The printer and its information context, made on first use; null when neither can be made.
    CDC* fontDevice();

    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<CDC> m_printerContext;
    FontProvider* m_provider = nullptr;
};
