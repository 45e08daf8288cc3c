#pragma once
// The glue through which the text objects' HTML import hands HTML text to
// the HTML Tidy library and gets a document tree back. The tree's nodes are
// read with the library's node functions, given the parse result's document.
#include <tidy/tidy.h>

#include <cstdint>
#include <string>

// A parsed text: the library's document (which holds the parser's state and
// the text of the nodes) and the root of its tree.
struct HtmlParseResult {
    TidyDoc lexer = nullptr;
    TidyNode root = nullptr;
};

// The library's global set-up and clean-up, called before and after an
// import's work.
void InitTidyLibrary();
void DeinitTidyLibrary();

// Parses the zero-terminated UTF-8 `text` (null is an empty text) from an
// input stream over it, with tabs `tabSize` columns wide, or the library's
// default for -1 (and any other negative size). The library's own repair of bad markup applies and its
// messages are discarded. True, with `result` filled, when a document
// resulted (release it with FreeParsedHtml); false, with `result` empty,
// when none did, or when libtidy is missing.
bool ParseHtmlText(const char* text, HtmlParseResult& result, int32_t tabSize);
// Frees the document tree and then the parser; `result` becomes empty.
void FreeParsedHtml(HtmlParseResult& result);

// Reading the tree of a parse result. Each is safe on a null node or
// attribute and gives null (or Other, or an empty text) then, and when
// libtidy is missing.
enum class HtmlNodeType { Text, StartTag, Other };
HtmlNodeType GetHtmlNodeType(TidyNode node);
// The element's name; null for a node that has none.
const char* GetHtmlNodeName(TidyNode node);
TidyNode GetFirstHtmlChild(TidyNode node);
TidyNode GetNextHtmlSibling(TidyNode node);
TidyAttr GetFirstHtmlAttribute(TidyNode node);
TidyAttr GetNextHtmlAttribute(TidyAttr attribute);
// The name and value as UTF-8 bytes; an empty text for an attribute
// without a value.
const char* GetHtmlAttributeName(TidyAttr attribute);
const char* GetHtmlAttributeValue(TidyAttr attribute);
// A text node's UTF-8 bytes as the parser holds them (character
// references resolved); false when the node holds none.
bool GetHtmlNodeText(const HtmlParseResult& result, TidyNode node, std::string& bytes);
