#pragma once
// Text that a field value holds as RTF or as HTML, turned into the
// paragraphs of a text definition that page formatting lays out.
//
// The RTF import reads the text with our RTF reader (RtfReader.h) and
// maps what it yields: fonts of the report's font manager (size in
// twips, family and pitch 0), colours (automatic is black), character
// spacing, reading order, indents, line spacing, alignment and tab stops.
// The first paragraph property outside what a paragraph holds (a
// distributed alignment, a bar tab) ends that paragraph's format there;
// its text is read all the same. A run's text ends at its first line
// break. An embedded-field mark ("{" before hidden text and a later "}")
// names no field of the text and fails with 14596, the paragraphs before
// it kept.
//
// The HTML import parses through HTML Tidy (foundation/utilities/
// TidyHtml.h) and walks the body: text becomes runs, a small set of tags,
// attributes and CSS declarations gives paragraph breaks, alignment,
// reading order, font and colour. It works offline: nothing the markup
// refers to is fetched, and scripts and objects are skipped whole.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string_view>

class LogicalFont;
class RDReportDefinition;
class RDTextDefinition;

// Empties `definition` and fills it from the RTF bytes; new paragraphs
// belong to `owner`, whose font manager gives the fonts (none: runs
// without a font). 0; 14598 when the text is not RTF or too long (the
// definition untouched); 14596 for an embedded-field mark; 14594 when
// memory runs short. An empty text gives one empty paragraph.
[[nodiscard]] uint32_t ImportRtfText(std::string_view rtf, RDTextDefinition& definition, RDReportDefinition* owner);
// The wide text in the ANSI code page (a character it lacks becomes its
// default character), then as above.
[[nodiscard]] uint32_t ImportRtfText(const CString& rtf, RDTextDefinition& definition, RDReportDefinition* owner);

// Appends the paragraphs of the UTF-8 HTML text to `definition` (it is
// not emptied first), starting in `baseFont` (its size the base of the
// HTML sizes; none: 10 points of the default face). 0; 14594 when the
// text cannot be parsed or has no body, or memory runs short.
[[nodiscard]] uint32_t ImportHtmlText(std::string_view html, RDTextDefinition& definition, RDReportDefinition* owner,
    LogicalFont* baseFont);
// The wide text as UTF-8, then as above.
[[nodiscard]] uint32_t ImportHtmlText(const CString& html, RDTextDefinition& definition, RDReportDefinition* owner,
    LogicalFont* baseFont);
