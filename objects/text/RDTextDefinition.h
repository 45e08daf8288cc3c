#pragma once
// The paragraphs of one text, shared by use count between a text object
// and those that take a reference of it (page formatting, editing
// commands). It hears its paragraphs and passes hint 1081 (an element
// changed) on to its own dependants.
#include "foundation/containers/CSObjectWithDependencies.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDParagraphArray.h"

class LogicalFont;
class RDFontColour;
class RDSection;

class RDTextDefinition : public CSObjectWithDependencies {
    DECLARE_SERIAL(RDTextDefinition)
public:
    RDTextDefinition() = default;
    // Leaves and deletes every paragraph.
    ~RDTextDefinition() override;
    RDTextDefinition(const RDTextDefinition&) = delete;
    RDTextDefinition& operator=(const RDTextDefinition&) = delete;

    int32_t getUseCount() const { return m_useCount; }
    void addUse() { ++m_useCount; }
    // One use less: the uses left, or 0 when this was the last and the
    // definition deleted itself.
    int32_t release();

    int32_t getParagraphCount() const { return m_paragraphs.getSize(); }
    RDParagraph* getParagraph(int32_t index) const { return static_cast<RDParagraph*>(m_paragraphs.getAt(index)); }
    RDParagraph* getLastParagraph() const;
    // At a non-negative index below the count, else at the end; false when
    // the list cannot grow.
    bool insertParagraph(RDParagraph* paragraph, int32_t index);
    // Takes the paragraph out without deleting it; false for a bad index.
    bool removeParagraph(int32_t index);
    // Takes out and deletes the paragraph.
    void deleteParagraph(int32_t index);
    bool hasFieldElements() const;

    // A single element's text, else every element's text in order with
    // "\r\n" between paragraphs when `separateParagraphs`; a no-break
    // space comes out as a space.
    void getPlainText(CString& text, bool separateParagraphs) const;
    // Searches the plain text (paragraphs not separated) from `position`;
    // the found position in `position`.
    bool findText(const CString& pattern, int32_t& position, bool matchCase) const;

    // The text cut at line breaks (LineBreaks::split), each piece a new
    // text element appended to the last paragraph; every piece after a
    // break starts a new paragraph with the format of the one before.
    // 14596 without a paragraph, 14594 when memory runs short.
    [[nodiscard]] uint32_t appendText(const CString& text, const RDFontColour& fontColour, int32_t characterSpacing,
        bool ignoreFinalBreak);
    [[nodiscard]] uint32_t appendTextWithFont(const CString& text, LogicalFont* font, uint32_t colour,
        int32_t characterSpacing, bool ignoreFinalBreak);
    // In the format and spacing of the last element of the last paragraph.
    [[nodiscard]] uint32_t appendTextInLastFont(const CString& text, bool ignoreFinalBreak);

    // Picks the paragraph holding the character position (the last one
    // for any beyond the end) and inserts the field element there.
    [[nodiscard]] uint32_t insertFieldElementAt(RDParagraphElement* element, int32_t position);

    void update(CSObject* sender, int32_t hint, void* data) override;
    // Legacy form: the paragraph array (each paragraph then heard).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The whole text as the editing commands keep it: a paragraph count
    // and every paragraph's copy form, every run with its font, colour and
    // spacing. Loading appends the paragraphs read to this (empty)
    // definition; its fonts come from the section's report.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, RDSection* section);

private:
    int32_t m_useCount = 0;
    RDParagraphArray m_paragraphs;
    [[maybe_unused]] uint16_t m_unused = 0;
};
