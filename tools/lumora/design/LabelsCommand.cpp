/*
 * Prints the measures of the mailing-label sheets kept beside the module. The command table at the
 * end leads to runLabels, which checks the language before it looks for a file, loads the whole
 * list once and then walks it. A failed load prints no sheets and returns 1.
 */
#include "tools/lumora/design/LabelsCommand.h"

#include "designer/experts/VMailingLabelList.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/SystemFolders.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <string>

namespace {

// Three letters, as a language abbreviation has.
bool isLanguageAbbreviation(const std::string& text)
{
    // The length counts bytes, and the letter ranges are plain ASCII whatever the locale: "enu"
    // passes, while "EN", "EN1" and a word with an accented letter are refused.
    if (text.size() != 3)
        return false;
    for (const char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

int runLabels(const CommandArguments& arguments)
{
    ReportHost host;
    CString language;
    if (arguments.has("--language")) {
        const std::string given = arguments.value("--language");
        if (!isLanguageAbbreviation(given))
            return ReportUsageError("--language needs a three-letter language abbreviation (ENU)");
        // Upper case makes "enu" and "ENU" ask for the same sheets. Without the option the
        // language stays empty.
        language = CString::FromUtf8(given).MakeUpper();
    }
    VMailingLabelList labels;
    CString folder;
    GetModuleFolder(folder);
    // An empty folder is turned into an error status here, so the one check below covers both a
    // missing folder and a failed load.
    const uint32_t status =
        folder.IsEmpty() ? ReportError(Status::NotSupported) : labels.loadFromFolder(folder, language);
    if (status != 0) {
        ReportFailureText("the label sheets", status);
        return 1;
    }
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        // The index stays below getSize, so the item is used without a null check.
        const VMailingLabelListItem& item = *labels.getItem(i);
        const RDMultiColumnInfo& columns = item.getMultiColumnInfo();
        std::printf("%s: margins %d %d %d %d, label %d x %d, gaps %d %d\n",
            TerminalSafe(item.getDisplayName().ToUtf8()).c_str(), item.getMargin(VMailingLabelListItem::Left),
            item.getMargin(VMailingLabelListItem::Right), item.getMargin(VMailingLabelListItem::Top),
            item.getMargin(VMailingLabelListItem::Bottom), columns.detailWidth, columns.detailHeight,
            columns.horizontalGap, columns.verticalGap);
    }
    // printf only fills a buffer. The flush shows whether the lines could be written, so a full
    // disk gives 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& LabelsCommands()
{
    static const std::vector<HostCommand> commands = {
        {"labels", "", {{"--language", "ABC"}},
            "Prints the mailing-label sheets the report wizard offers, one a line in the file's order: the sheet's "
            "name, the left, right, top and bottom page margins, the label's width and height and the gaps across "
            "and down, all in twips. The sheets are read from labels_XX.txt beside the module, else the file of "
            "the language ABC (labels_ENU.txt; the module's language without --language), else that of its first "
            "two letters, else labels_EN.txt.",
            runLabels},
    };
    return commands;
}
