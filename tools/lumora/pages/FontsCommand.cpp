/*
 * Lists the font faces and sizes of a printer through an information context created on it. The
 * printer comes from the report given with --report, and the default printer stands in when there
 * is no report or it names none. The lists arrive as arrays in one variant, which is printed and
 * cleared after each enumeration.
 */
#include "tools/lumora/pages/FontsCommand.h"

#include "formatting/fonts/FontFamilyLists.h"
#include "foundation/document/CSDoc.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Prints each text of an array variant on its own line after `heading`.
void printTexts(const char* heading, VARIANT& texts)
{
    std::printf("%s\n", heading);
    // The bounds start as an empty range, 0 to -1, so a variant of another type or without an
    // array prints the heading and no lines.
    LONG lower = 0;
    LONG upper = -1;
    if (texts.vt == (VT_ARRAY | VT_BSTR) && texts.parray) {
        (void)SafeArrayGetLBound(texts.parray, 1, &lower);
        (void)SafeArrayGetUBound(texts.parray, 1, &upper);
    }
    for (LONG i = lower; i <= upper; ++i) {
        BSTR text = nullptr;
        // SafeArrayGetElement hands back a copy of the string, which has to be freed here after
        // printing.
        if (SUCCEEDED(SafeArrayGetElement(texts.parray, &i, &text)) && text) {
            std::printf("  %s\n", TerminalSafe(CString(text).ToUtf8()).c_str());
            SysFreeString(text);
        }
    }
}

int runFonts(const CommandArguments& arguments)
{
    ReportHost host;
    // The document is declared outside the --report block because a printer taken from its
    // definition is a borrowed pointer, still used after that block ends.
    std::unique_ptr<RDReportDocument> document;
    Printer* printer = nullptr;
    std::unique_ptr<Printer> made;
    if (arguments.has("--report")) {
        const std::string file = arguments.value("--report");
        document = MakeHostDocument();
        const uint32_t opened = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE);
        if (opened != 0) {
            ReportOpenFailure(file, opened);
            return 1;
        }
        if (RDReportDefinition* definition = document->getReportDefinition())
            printer = definition->getPrinter();
    }
    // Reached with null when no report was given, it has no definition or its definition has no
    // printer; `made` then owns the default printer until the command ends.
    if (!printer) {
        made = createDefaultPrinter(1);
        printer = made.get();
    }
    CDC dc;
    if (!printer || !printer->createIC(dc)) {
        ReportCommandError("there is no printer whose fonts could be listed");
        return 1;
    }
    const std::u16string face = arguments.has("--face") ? CString::FromUtf8(arguments.value("--face")).GetString()
                                                        : std::u16string();
    VARIANT texts;
    VariantInit(&texts);
    FontEnumerationContext families(dc.GetSafeHdc());
    if (!arguments.has("--face")) {
        (void)families.enumerateFontFamilies(texts);
        printTexts("faces:", texts);
        // Frees the list of faces before the same variant takes the list of sizes.
        VariantClear(&texts);
    }
    FontEnumerationContext sizes(dc.GetSafeHdc());
    (void)sizes.enumerateFontSizes(face, texts);
    printTexts("sizes:", texts);
    VariantClear(&texts);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& FontsCommands()
{
    static const std::vector<HostCommand> commands = {
        {"fonts", "", {{"--report", "FILE"}, {"--face", "NAME"}},
            "Prints the font faces of the printer of the report FILE (the default printer without one or when the report "
            "names none), one a face, in the user's collation order, then the standard sizes a picker offers. With "
            "--face, prints only the sizes of face NAME (none when it has bitmap styles only).",
            runFonts},
    };
    return commands;
}
