#pragma once
// Text held in another markup (rich text or HTML) turned into a text
// definition, and from there into plain text, for the export services that
// show a string field which asks for its text to be interpreted. Our RTF
// reader and the HTML import through HTML Tidy do the work that a hidden
// rich-edit window would do; the embedded fields met while converting are
// listed by name. Between a text definition and a rich-text control it
// goes both ways: loading writes paragraphs, runs, embedded fields and
// paragraph formats into the control's story; reading turns the story
// back into paragraphs. Sizes and indents cross as points (twips / 20,
// back as x·20 + 0.5 truncated); a run's character spacing rides on its
// 16-bit style number, so that a spacing outside that range is lost.
#include "foundation/containers/CSMapStringToPtr.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>

class LogicalFont;
class RDFontColour;
class RDParagraph;
class RDReportDefinition;
class RDTextDefinition;
class RichTextControl;
class RichTextDocument;
struct RichCharFormat;

class RVEmbeddedFieldInfoMap : public CSMapStringToOb {
public:
    RVEmbeddedFieldInfoMap() : CSMapStringToOb(10) {}
    RVEmbeddedFieldInfoMap(const RVEmbeddedFieldInfoMap&) = delete;
    RVEmbeddedFieldInfoMap& operator=(const RVEmbeddedFieldInfoMap&) = delete;
    // The information objects are the map's.
    ~RVEmbeddedFieldInfoMap() override { deleteAll(); }
};

class RVTextConverter : public CSObject {
public:
    // Converts on behalf of `owner` (its font manager gives the fonts;
    // none: runs without a font); not owned.
    explicit RVTextConverter(RDReportDefinition* owner) : m_owner(owner) {}
    RVTextConverter(const RVTextConverter&) = delete;
    RVTextConverter& operator=(const RVTextConverter&) = delete;
    ~RVTextConverter() override = default;

    // Rich text and HTML (in `baseFont`; none: the default face) into
    // `definition`: 0, else the import's status.
    [[nodiscard]] uint32_t convertRtf(const CString& text, RDTextDefinition& definition);
    [[nodiscard]] uint32_t convertHtml(const CString& text, RDTextDefinition& definition, LogicalFont* baseFont);
    // The text as interpretation 1 (rich text) or 2 (HTML) reads it, as
    // plain text: paragraphs joined by CR LF. 0; 14596 for another
    // interpretation; the conversion's status. A text definition is made
    // for it with one use, and released.
    [[nodiscard]] uint32_t convertToPlainText(const CString& text, int32_t interpretation, std::u16string& plain);

    // The paragraphs appended to the control's story (an empty control:
    // the definition's text alone), the first failure ends it: 0; 14596
    // without a document or for an embedded field that cannot be listed;
    // 14594 without memory.
    [[nodiscard]] uint32_t loadTextDefinition(const RDTextDefinition& definition, RichTextControl& control);
    // One paragraph: a paragraph break first unless `first`, the elements, then its format.
    [[nodiscard]] uint32_t loadParagraph(const RDParagraph& paragraph, RichTextControl& control, bool first);
    // `text` at the story's end, in `fontColour` (none: the format there)
    // with `characterSpacing` as its style number.
    [[nodiscard]] uint32_t appendRun(RichTextDocument& document, const CString& text, const RDFontColour* fontColour,
        int32_t characterSpacing);
    // The paragraph's format on the story's last paragraph.
    [[nodiscard]] uint32_t applyParagraphFormat(const RDParagraph& paragraph, RichTextDocument& document);
    // The character format of a font-colour and a spacing.
    static RichCharFormat charFormatOf(const RDFontColour& fontColour, int32_t characterSpacing);

    // `definition` emptied, then one paragraph per paragraph of the
    // story (an empty story: one paragraph with one empty run): 0, the
    // failing paragraph's status (it stays, so do those before it); 14596
    // without a document.
    [[nodiscard]] uint32_t readTextDefinition(RDTextDefinition& definition, RichTextControl& control);
    // The story's [start, end) (a whole paragraph, its mark included) into
    // `paragraph`: its format as far as it can be read, then its runs and
    // embedded fields; 14596 for a field key the control does not list.
    [[nodiscard]] uint32_t readParagraph(RDParagraph& paragraph, int32_t start, int32_t end, RichTextControl& control);
    // The run's text cut at its first line or paragraph break, its font
    // (none for a face the font manager does not know), colour (0 for the
    // automatic one) and character spacing (0 for style -1).
    void readRunFormat(RichTextDocument& document, int32_t start, int32_t end, CString& text, LogicalFont*& font,
        uint32_t& colour, int32_t& characterSpacing);

    RDReportDefinition* getOwner() const { return m_owner; }
    RVEmbeddedFieldInfoMap& getEmbeddedFields() { return m_embeddedFields; }

private:
    RDReportDefinition* m_owner = nullptr;
    RVEmbeddedFieldInfoMap m_embeddedFields;
};
