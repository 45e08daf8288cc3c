#pragma once
// A run of text in one font, colour and character spacing. The text never
// holds a line break: breaks are paragraphs (LineBreaks.h).
#include "objects/text/RDParagraphElement.h"

class LogicalFont;

class RDTextElement : public RDParagraphElement {
    DECLARE_SERIAL(RDTextElement)
public:
    static constexpr uint16_t RecordTag = 194;
    static constexpr uint16_t EndRecordTag = 195;

    RDTextElement() = default;
    // A new font and colour format of the font and colour.
    RDTextElement(const CString& text, LogicalFont* font, uint32_t colour, int32_t characterSpacing);
    // A copy of `format`.
    RDTextElement(const CString& text, const RDFontColour& format, int32_t characterSpacing);

    bool isTextElement() const override { return true; }
    // Only a text: an empty one is dropped; an empty receiver takes the
    // other's format, spacing and text; otherwise the texts join when
    // both look alike.
    bool absorb(RDParagraphElement& appended) override;
    CString getText() const override { return m_text; }
    int32_t getLength() const override { return m_text.GetLength(); }
    void setText(const CString& text) { m_text = text; }

    // Record 194 (the text, the spacing), the font and colour records,
    // record 195.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The rest of record 194 after its header, the font and colour
    // records and record 195; the text is cleaned of line breaks.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    // Legacy form: the base, a version word 0x500, the text (cleaned).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The base's copy form, the text, the spacing.
    [[nodiscard]] uint32_t storeCopy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadCopy(CSArchive& archive, RDSection* section) override;

private:
    CString m_text;
};
