#pragma once
// What a rich-text control knows of one embedded field: the field (one use
// held), copies of its field format and font-colour, and the kept range of
// its text in the story, from just after its "{" to just after its "}".
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>

class RDFieldDefinition;
class RDFieldFormat;
class RDFontColour;
class RichTextDocument;

class RVEmbeddedFieldInfo : public CSObject {
public:
    RVEmbeddedFieldInfo(RDFieldDefinition* field, const RDFieldFormat& format, const RDFontColour& fontColour);
    ~RVEmbeddedFieldInfo() override;
    RVEmbeddedFieldInfo(const RVEmbeddedFieldInfo&) = delete;
    RVEmbeddedFieldInfo& operator=(const RVEmbeddedFieldInfo&) = delete;

    RDFieldDefinition* getFieldDefinition() const { return m_field; }
    const RDFieldFormat& getFieldFormat() const { return *m_format; }
    const RDFontColour& getFontColour() const { return *m_fontColour; }
    void setFieldFormat(const RDFieldFormat& format);
    void setFontColour(const RDFontColour& fontColour);

    // The field's text [brace, end) in `document`, kept from now on.
    void setRange(RichTextDocument& document, int32_t brace, int32_t end);
    bool hasRange() const { return m_document != nullptr; }
    // (brace, end); false when there is no range or it collapsed.
    bool getRange(int32_t& brace, int32_t& end) const;
    // The pair the selection rules test: (brace, end), the collapsed
    // point twice, or (0, 0) without a range.
    void getPair(int32_t& brace, int32_t& end) const;
    // brace + 1 <= position < end.
    bool containsPosition(int32_t position) const;

private:
    RDFieldDefinition* m_field;
    std::unique_ptr<RDFieldFormat> m_format;
    std::unique_ptr<RDFontColour> m_fontColour;
    RichTextDocument* m_document = nullptr;
    int32_t m_range = -1;
};
