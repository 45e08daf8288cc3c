#include "foundation/utilities/TidyHtml.h"

namespace {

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
    TidyDoc document = tidyCreate();
    if (!document)
        return false;
    tidySetReportFilter(document, discardReport);
    tidyOptSetBool(document, TidyQuiet, yes);
    tidyOptSetBool(document, TidyShowWarnings, no);
    tidyOptSetBool(document, TidyShowInfo, no);
    tidySetInCharEncoding(document, "utf8");
    if (tabSize >= 0)
        tidyOptSetInt(document, TidyTabSize, static_cast<ulong>(static_cast<uint32_t>(tabSize)));

    HtmlTextInput input{text, text};
    TidyInputSource source;
    tidyInitSource(&source, &input, readByte, unreadByte, atEnd);
    int status = tidyParseSource(document, &source);
    TidyNode root = status >= 0 ? tidyGetRoot(document) : nullptr;
    if (!root) {
        tidyRelease(document);
        return false;
    }
    result.lexer = document;
    result.root = root;
    return true;
}

void FreeParsedHtml(HtmlParseResult& result)
{
    if (result.lexer)
        tidyRelease(result.lexer);
    result = HtmlParseResult();
}
