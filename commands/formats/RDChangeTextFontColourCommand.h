#pragma once
// Gives every run of a text object the font attributes a description sets
// and a colour; what the description leaves unset, a colour of 0xFF000000
// and every run's character spacing stay as each run has them.
#include "commands/formats/RDChangeTextObjectCommand.h"
#include "foundation/fonts/CSFontDescription.h"

class RDChangeTextFontColourCommand : public RDChangeTextObjectCommand {
    DECLARE_DYNAMIC(RDChangeTextFontColourCommand)
public:
    // "Change Font".
    static constexpr int32_t NameId = 16969;

    // A face bit with an empty face name changes no face.
    RDChangeTextFontColourCommand(RDReportDocument* document, RDTextObject* object, const CSFontDescription& font,
        uint32_t colour);

    // The text image, then the font, colour and spacing all runs share:
    // the spacing is kept (0x80000000 when the runs differ) and the
    // description's unset attributes take the shared ones.
    [[nodiscard]] uint32_t setup() override;
    // Font, colour and the kept spacing on every run, the text laid out
    // again; hint 1004, the document marked modified.
    [[nodiscard]] uint32_t perform() override;

    const CSFontDescription& getFont() const { return m_font; }
    int32_t getCharacterSpacing() const { return m_characterSpacing; }

private:
    CSFontDescription m_font;
    uint32_t m_colour;
    int32_t m_characterSpacing;
};
