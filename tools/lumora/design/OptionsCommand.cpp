/*
 * Prints the designer's option groups with each value's text and source. runOptions installs the
 * groups, takes their subkeys, narrows them to the one asked for and hands each group to
 * printGroup. A group is fetched just before it is printed, so if one can't be made, those before
 * it have already been written.
 */
#include "tools/lumora/design/OptionsCommand.h"

#include "automation/shared/DesignerOptionGroups.h"
#include "automation/shared/NewObjectDefaults.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string groupNames(const std::vector<CString>& subkeys)
{
    std::string names;
    // The separator is added only once there is text, so two groups give "A, B" with no comma at
    // either end.
    for (const CString& subkey : subkeys)
        names += (names.empty() ? "" : ", ") + subkey.ToUtf8();
    return names;
}

// "[SUBKEY]", then a line a value: its name (with its own subkey when the
// group keeps it under another), its text and its source.
void printGroup(LumoraReportsOptions& group)
{
    const CString subkey = group.getSubkey();
    std::printf("[%s]\n", TerminalSafe(subkey.ToUtf8()).c_str());
    std::vector<OptionValueDescription> values;
    group.describeValues(values);
    for (const OptionValueDescription& value : values) {
        // A value under the group's own subkey shows its bare name. One stored elsewhere is
        // prefixed: a value Size under the subkey Grid is printed as Grid\Size.
        const CString name = value.subkey == subkey ? value.name : value.subkey + u"\\" + value.name;
        std::printf("%s = %s (%s)\n", TerminalSafe(name.ToUtf8()).c_str(), TerminalSafe(value.text.ToUtf8()).c_str(),
            CString(OptionSourceName(value.source)).ToUtf8().c_str());
    }
}

int runOptions(const CommandArguments& arguments)
{
    ReportHost host;
    // Both installs come before the list of subkeys is taken; a group installed later would be
    // missing from the output and from the names --group accepts.
    InstallDesignerOptionGroups();
    InstallNewObjectDefaults();
    const std::vector<CString> subkeys = GetOptionGroups().installedSubkeys();
    std::vector<CString> chosen = subkeys;
    if (arguments.has("--group")) {
        const CString wanted = CString::FromUtf8(arguments.value("--group"));
        chosen.clear();
        for (const CString& subkey : subkeys) {
            // The whole subkey must match: "Report" doesn't find ReportView.
            if (subkey == wanted)
                chosen.push_back(subkey);
        }
        // An unknown name and an empty one both end here, and the message lists the names that
        // would have worked.
        if (chosen.empty())
            return ReportUsageError("--group names no option group; the groups are " + groupNames(subkeys));
    }
    for (size_t i = 0; i < chosen.size(); ++i) {
        // Being listed as installed doesn't guarantee a group object, so null is checked for each
        // one.
        LumoraReportsOptions* group = GetOptionGroups().group(chosen[i]);
        if (!group) {
            ReportCommandError("the option group %s cannot be made", TerminalSafe(chosen[i].ToUtf8()).c_str());
            return 1;
        }
        // The blank line goes between groups, so three groups have two and the output doesn't
        // start with one.
        if (i > 0)
            std::printf("\n");
        printGroup(*group);
    }
    // A failed write shows up here at the latest, since printf may only have filled its buffer.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& OptionsCommands()
{
    static const std::vector<HostCommand> commands = {
        {"options", "", {{"--group", "NAME"}},
            "Prints the designer's option groups (or only the group NAME, its registry subkey such as ReportView), "
            "each as a line [NAME] and then one line a value: NAME = VALUE (SOURCE), the value as the group reads "
            "it on first use, with its fix-ups, and SOURCE machine, user or default for where it was found. A "
            "value the group keeps under a key of its own is named KEY\\NAME. The values are read from the "
            "registry folder LUMORA_REGISTRY_DIR; nothing is written.",
            runOptions},
    };
    return commands;
}
