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
