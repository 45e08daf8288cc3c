#pragma once
// The one check every lumora command that writes a file makes of its
// output before it runs (runCommand makes it, from the command's
// CommandOutput). Whatever stands at the output's name is kept unless it is
// a regular file the command may replace: a folder, a FIFO, a device or a
// socket is refused with its kind named, and so is a symbolic link to
// nothing (a file made where it points could be anywhere). A link to a file
// is followed: the file it names is written, the link stays. An output that
// is a file the command reads, by the same name or another (a hard link, a
// link, another path), is refused, so the input is never lost.
#include <string>
#include <vector>

struct HostCommand;
class CommandArguments;
class RDReportDocument;

// What is wrong with `out` as the output of a run that reads `inputs`
// ("not a regular file but a FIFO", "is a folder", "a symbolic link to
// nothing; nothing was written", "the same file as IN, which the command
// reads; nothing was written"); empty when it may be written. `written` is
// the file to write: `out`, or the file a link at `out` names.
std::string OutputFileProblem(const std::string& out, const std::vector<std::string>& inputs, std::string& written);

// Checks the output `command` declares in `arguments`, writing
// "lumora: COMMAND: OUT: problem" when it may not be written; a link at the
// output is replaced in `arguments` by the file it names. False when
// refused.
bool CheckCommandOutput(const HostCommand& command, CommandArguments& arguments);

// The file the running command writes, as CheckCommandOutput let it
// through; empty when it writes none.
const std::string& RunningCommandOutput();

// The file the running command writes must be none of the database files
// the opened report reads: writing it would replace the user's data.
// Writes "lumora: COMMAND: OUT: ..." and answers false when it is one.
bool CheckOutputIsNoDatabaseOf(const RDReportDocument& document);
