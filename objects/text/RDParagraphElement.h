#pragma once
// One element of a paragraph: a run of text (RDTextElement), an embedded
// field (RDFieldElement) or a marker page formatting puts around a
// substituted field value (RDTagElement). The base keeps what every
// element has: its own font and colour format (none means the shared
// default) and its character spacing.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class CSArchive;
class CSRecordArchive;
class RDFontColour;
class RDFieldReferenceVisitor;
class RDReportDefinition;
class RDSection;

class RDParagraphElement : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(RDParagraphElement)
public:
    // Deletes the element's own font and colour format.
    ~RDParagraphElement() override;
    RDParagraphElement(const RDParagraphElement&) = delete;
    RDParagraphElement& operator=(const RDParagraphElement&) = delete;

    virtual bool isTextElement() const { return false; }
    virtual bool isFieldElement() const { return false; }
    virtual bool isTagElement() const { return false; }
    // Whether the element takes `appended` into itself (the paragraph
    // then disposes of `appended`): other elements only swallow an empty text.
    virtual bool absorb(RDParagraphElement& appended);
    // The fields of the font and colour format's condition formulas.
    virtual void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas);
    // The copy form (objects copied through an archive): the font and
    // colour format's option values; kinds add their own after it.
    [[nodiscard]] virtual uint32_t storeCopy(CSArchive& archive);
    [[nodiscard]] virtual uint32_t loadCopy(CSArchive& archive, RDSection* section);
    virtual CString getText() const = 0;
    // In character positions.
    virtual int32_t getLength() const = 0;
    // The element now lives in `section`; a status.
    [[nodiscard]] virtual uint32_t setSection(RDSection*) { return 0; }

    // The element's own format, else the shared default (no font, colour
    // 0), made on first use and kept for the life of the library.
    RDFontColour& getFontColour() const;
    bool hasOwnFontColour() const { return m_fontColour != nullptr; }
    // Copies `format` into a format of the element's own; 14594 when it
    // cannot be made (the old one stays).
    [[nodiscard]] uint32_t setFontColour(const RDFontColour& format);
    // Takes ownership (none: the shared default).
    void adoptFontColour(RDFontColour* format);
    int32_t getCharacterSpacing() const { return m_characterSpacing; }
    void setCharacterSpacing(int32_t spacing) { m_characterSpacing = spacing; }
    // The same font (by identity of the font manager's shared font), the
    // same colour and the same spacing.
    bool looksLike(const RDParagraphElement& other) const;

protected:
    RDParagraphElement() = default;
    // The font and colour records that follow an element's record; the
    // font size of a file older than 8.0 is adjusted (see below).
    [[nodiscard]] uint32_t readFontColourRecords(CSRecordArchive& archive);
    // The legacy base: the object's legacy part, a version word 0x500, a
    // dropped object reference, the font and colour format (its font
    // adjusted without the version test).
    [[nodiscard]] uint32_t loadLegacyBase(CSArchive& archive);
    // With the definition's font-size adjustment switched on, the font
    // becomes the manager's font of the size times its percentage / 100.
    void adjustFontSize(RDReportDefinition* definition);

    RDFontColour* m_fontColour = nullptr;
    int32_t m_characterSpacing = 0;
};

// Gives an element up as its paragraph would: a field element drops the
// use it was given (deleted at none), any other element is deleted.
struct RDParagraphElementDisposal {
    void operator()(RDParagraphElement* element) const;
};
// An element on its way into a paragraph; the paragraph owns it from the
// call that takes it, whatever that call answers.
template <class Element = RDParagraphElement>
using RDOwnedParagraphElement = std::unique_ptr<Element, RDParagraphElementDisposal>;

// The elements of one paragraph; the class name is what the legacy
// archive records.
class RDParagraphElementList : public CSObjectArray {
    DECLARE_SERIAL(RDParagraphElementList)
public:
    RDParagraphElementList() = default;
    RDParagraphElement* element(int32_t index) const { return static_cast<RDParagraphElement*>(getAt(index)); }
};
