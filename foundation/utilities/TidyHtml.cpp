#include "foundation/utilities/TidyHtml.h"

#include "foundation/utilities/TidyLibrary.h"

namespace {

// Called only below the entry points, which return first when libtidy is
// missing.
const TidyLibrary& libtidy()
{
    return *LoadTidyLibrary();
}

// The input stream: the text and the next byte to read. The end is reached
// at a null text or at its terminating zero byte.
struct HtmlTextInput {
    const char* start;
    const char* next;
};

int TIDY_CALL readByte(void* data)
{
    auto* input = static_cast<HtmlTextInput*>(data);
    if (!input->next || *input->next == '\0')
        return static_cast<int>(EndOfStream);
    return static_cast<unsigned char>(*input->next++);
}

// The parser only gives back the byte it read last.
void TIDY_CALL unreadByte(void* data, byte)
{
    auto* input = static_cast<HtmlTextInput*>(data);
    if (input->next && input->next != input->start)
        --input->next;
}

Bool TIDY_CALL atEnd(void* data)
{
    auto* input = static_cast<HtmlTextInput*>(data);
    return !input->next || *input->next == '\0' ? yes : no;
}

Bool TIDY_CALL discardReport(TidyDoc, TidyReportLevel, uint, uint, ctmbstr)
{
    return no;
}

} // namespace

// The library keeps no process-wide state: its tables are constant and every
// document carries its own settings, so there is nothing to set up or
// release; the import still brackets its work with these calls.
void InitTidyLibrary() {}

void DeinitTidyLibrary() {}

bool ParseHtmlText(const char* text, HtmlParseResult& result, int32_t tabSize)
{
    result = HtmlParseResult();
    if (!LoadTidyLibrary())
        return false;
    TidyDoc document = libtidy().tidyCreate();
    if (!document)
        return false;
    libtidy().tidySetReportFilter(document, discardReport);
    libtidy().tidyOptSetBool(document, TidyQuiet, yes);
    libtidy().tidyOptSetBool(document, TidyShowWarnings, no);
    libtidy().tidyOptSetBool(document, TidyShowInfo, no);
    libtidy().tidySetInCharEncoding(document, "utf8");
    if (tabSize >= 0)
        libtidy().tidyOptSetInt(document, TidyTabSize, static_cast<ulong>(static_cast<uint32_t>(tabSize)));

    HtmlTextInput input{text, text};
    TidyInputSource source;
    libtidy().tidyInitSource(&source, &input, readByte, unreadByte, atEnd);
    int status = libtidy().tidyParseSource(document, &source);
    TidyNode root = status >= 0 ? libtidy().tidyGetRoot(document) : nullptr;
    if (!root) {
        libtidy().tidyRelease(document);
        return false;
    }
    result.lexer = document;
    result.root = root;
    return true;
}

void FreeParsedHtml(HtmlParseResult& result)
{
    if (result.lexer)
        libtidy().tidyRelease(result.lexer);
    result = HtmlParseResult();
}

HtmlNodeType GetHtmlNodeType(TidyNode node)
{
    if (!node || !LoadTidyLibrary())
        return HtmlNodeType::Other;
    switch (libtidy().tidyNodeGetType(node)) {
    case TidyNode_Text: return HtmlNodeType::Text;
    case TidyNode_Start: return HtmlNodeType::StartTag;
    default: return HtmlNodeType::Other;
    }
}

const char* GetHtmlNodeName(TidyNode node)
{
    return node && LoadTidyLibrary() ? libtidy().tidyNodeGetName(node) : nullptr;
}

TidyNode GetFirstHtmlChild(TidyNode node)
{
    return node && LoadTidyLibrary() ? libtidy().tidyGetChild(node) : nullptr;
}

TidyNode GetNextHtmlSibling(TidyNode node)
{
    return node && LoadTidyLibrary() ? libtidy().tidyGetNext(node) : nullptr;
}

TidyAttr GetFirstHtmlAttribute(TidyNode node)
{
    return node && LoadTidyLibrary() ? libtidy().tidyAttrFirst(node) : nullptr;
}

TidyAttr GetNextHtmlAttribute(TidyAttr attribute)
{
    return attribute && LoadTidyLibrary() ? libtidy().tidyAttrNext(attribute) : nullptr;
}

const char* GetHtmlAttributeName(TidyAttr attribute)
{
    const char* name = attribute && LoadTidyLibrary() ? libtidy().tidyAttrName(attribute) : nullptr;
    return name ? name : "";
}

const char* GetHtmlAttributeValue(TidyAttr attribute)
{
    const char* value = attribute && LoadTidyLibrary() ? libtidy().tidyAttrValue(attribute) : nullptr;
    return value ? value : "";
}

bool GetHtmlNodeText(const HtmlParseResult& result, TidyNode node, std::string& bytes)
{
    bytes.clear();
    if (!node || !result.lexer || !LoadTidyLibrary())
        return false;
    TidyBuffer buffer;
    libtidy().tidyBufInit(&buffer);
    const bool read = libtidy().tidyNodeGetValue(result.lexer, node, &buffer) == yes;
    if (read && buffer.bp)
        bytes.assign(reinterpret_cast<const char*>(buffer.bp), buffer.size);
    libtidy().tidyBufFree(&buffer);
    return read;
}
