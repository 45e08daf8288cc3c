#pragma once
// Text held in another markup (rich text or HTML) turned into a text
// definition, and from there into plain text, for the export services that
// show a string field which asks for its text to be interpreted. Our RTF
// reader and the HTML import through HTML Tidy do the work that a hidden
// rich-edit window would do; the embedded fields met while converting are
// listed by name.
#include "foundation/containers/CSMapStringToPtr.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>

class LogicalFont;
class RDReportDefinition;
class RDTextDefinition;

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

    RDReportDefinition* getOwner() const { return m_owner; }
    RVEmbeddedFieldInfoMap& getEmbeddedFields() { return m_embeddedFields; }

private:
    RDReportDefinition* m_owner = nullptr;
    RVEmbeddedFieldInfoMap m_embeddedFields;
};
