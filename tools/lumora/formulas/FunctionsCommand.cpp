/*
 * Prints the formula editor's function or operator tree as indented text. runFunctions picks and
 * configures an item source, builds it, and passes its items to printItem. The tree is a flat list
 * in which each item has a level and is followed by its descendants, so a whole branch is a run of
 * consecutive indexes; findCategory gives the start of such a run.
 */
#include "tools/lumora/formulas/FunctionsCommand.h"

#include "designer/formula/VFuncItemSource.h"
#include "designer/formula/VOpItemSource.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The item at `index` and everything below it, indented two spaces a level.
void printItem(const VOpItemSourceBase& source, int32_t index, int baseLevel)
{
    const VFormulaExampleListItem* item = source.getItems().getItem(index);
    // An item at level 2 with base level 1 is indented one step, two spaces. The base must not
    // exceed the item's level: a negative depth would become a huge length in the cast to size_t.
    const int depth = source.getLevels().getAt(index) - baseLevel;
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    AppendTerminalSafe(line, item->getText().ToUtf8());
    if (item->isChoosable()) {
        line += "  \"";
        // Backslashes are doubled so that one belonging to the inserted text can be told from one
        // that the escaping added.
        AppendTerminalSafe(line, item->getFormulaText().ToUtf8(), Backslash::Doubled);
        line += "\"";
        if (item->getHelpNumber() != 0)
            line += "  help " + std::to_string(item->getHelpNumber());
    }
    std::printf("%s\n", line.c_str());
}

// The index of the category captioned `name` (case aside); -1 when there is none.
int32_t findCategory(const VOpItemSourceBase& source, const CString& name)
{
    for (int32_t i = 0; i < source.getItems().getSize(); ++i) {
        // Only level 1 counts as a category, so a function deeper in the tree with the same
        // caption is passed over. With equal captions the first one wins.
        if (source.getLevels().getAt(i) == 1 && source.getItems().getItem(i)->getText().CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}

int runFunctions(const CommandArguments& arguments)
{
    const ReportHost host;
    int32_t formatKind = 0;
    if (arguments.has("--format-kind")) {
        const std::string text = arguments.value("--format-kind");
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), formatKind);
        // The whole text must be a number: "12x" stops at the x, so `end` falls short, and an
        // empty text gives an error. Without the option formatKind keeps its 0.
        if (error != std::errc() || end != text.data() + text.size() || formatKind < 0 || formatKind > 36)
            return ReportUsageError("--format-kind takes a kind of value from 0 to 36, not \"" + TerminalSafe(text)
                                    + "\"");
    }
    const bool customFunction = arguments.has("--custom-function");
    const int32_t syntax = arguments.has("--basic") ? 1 : 0;
    std::unique_ptr<VOpItemSourceBase> source;
    // --sql selects the operator tree even without --operators.
    if (arguments.has("--operators") || arguments.has("--sql")) {
        auto operators = std::make_unique<VOpItemSource>(customFunction, arguments.has("--sql"));
        operators->setSyntax(syntax);
        source = std::move(operators);
    } else {
        auto functions = std::make_unique<VFuncItemSource>(customFunction);
        functions->setSyntax(syntax);
        // Syntax and format context are set while the source still has its concrete type, and
        // before buildItems runs.
        functions->setFormatContext(formatKind, true, nullptr, VFuncItemSource::AllGridNames, 0);
        source = std::move(functions);
    }
    if (const uint32_t status = source->buildItems()) {
        ReportHostFailure("", status);
        return 1;
    }
    const int32_t count = source->getItems().getSize();
    if (!arguments.has("--category")) {
        // Base level 0 keeps the levels as they are, so top items start at the margin.
        for (int32_t i = 0; i < count; ++i)
            printItem(*source, i, 0);
        return 0;
    }
    const std::string category = arguments.value("--category");
    const int32_t first = findCategory(*source, CString::FromUtf8(category));
    if (first < 0) {
        ReportCommandError("no category \"%s\"", TerminalSafe(category).c_str());
        return 1;
    }
    // Base level 1 puts the category itself at the margin.
    printItem(*source, first, 1);
    // Stops at the next item of level 1 or less, where the branch ends. With levels 0, 1, 2, 2, 1
    // and the category at index 1, this prints 2 and 3 and stops at 4.
    for (int32_t i = first + 1; i < count && source->getLevels().getAt(i) > 1; ++i)
        printItem(*source, i, 1);
    return 0;
}

} // namespace

const std::vector<HostCommand>& FunctionsCommands()
{
    // Static, so the returned reference stays valid after the call.
    static const std::vector<HostCommand> commands = {
        {"functions", "",
            {{"--category", "NAME"}, {"--basic"}, {"--operators"}, {"--sql"}, {"--custom-function"},
                {"--format-kind", "N"}},
            "Print the formula editor's function tree, one item a line, indented two spaces a level; an item "
            "that a double-click inserts is followed by the text it inserts in double quotes (\"!\" where the "
            "caret goes, a backslash doubled) and its help number. --category prints only the category NAME "
            "(case aside). --basic gives the tree of the Basic syntax; --operators the operator tree instead, "
            "--sql that of SQL expressions; --custom-function the trees of the custom function editor. "
            "--format-kind N gives the tree of a formatting formula whose attribute takes the kind of value N "
            "(1 to 36: 1 a colour that cannot be left out, 2 any colour, 3 a horizontal alignment, ...).",
            runFunctions},
    };
    return commands;
}
