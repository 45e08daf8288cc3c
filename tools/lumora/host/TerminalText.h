#pragma once
// Text from a database, a report or the engine as lumora prints it: a name
// or value must not drive the terminal (escape sequences), turn the text
// shown around it (bidirectional overrides) or break the one-record-a-line
// output (tabs, line ends). Each such character is shown as an escape:
//
//   \a \b \t \n \v \f \r   BEL, BS, TAB, LF, VT, FF, CR
//   \e                     ESC
//   \xHH                   any other C0 control, DEL, and each byte that is
//                          not part of well-formed UTF-8
//   \uHHHH                 C1 controls (U+0080 to U+009F), the bidi
//                          embeddings, overrides and isolates (U+202A to
//                          U+202E, U+2066 to U+2069) and the marks U+200E,
//                          U+200F, U+061C
//
// with upper-case hexadecimal digits. All other text, in any script, is
// printed as it is.
#include <cstdio>
#include <string>
#include <string_view>

// How a backslash of the text is shown. Kept, it leaves a name as the user
// knows it; doubled, the shown text reads back into the text exactly (see
// UndoTerminalEscapes), as a stream path or a record value must.
enum class Backslash { Kept, Doubled };

std::string TerminalSafe(std::string_view utf8, Backslash backslash = Backslash::Kept);
// UTF-16 text; a surrogate that is not part of a pair shows as U+FFFD.
std::string TerminalSafe(std::u16string_view text, Backslash backslash = Backslash::Kept);
// The same text appended to `out`, for output built piece by piece.
void AppendTerminalSafe(std::string& out, std::string_view utf8, Backslash backslash = Backslash::Kept);

// A message of the engine on one line: the line ends and tabs that lay out
// a message box's text become spaces, the rest is shown as by TerminalSafe.
std::string TerminalSafeMessage(std::string_view utf8);

// Writes the text as TerminalSafe shows it (backslash kept) to `out`
// without allocating, for lines that must be written whatever memory is
// left: a failure for want of memory, or what a command did once it is done.
void WriteTerminalSafe(std::FILE* out, std::string_view utf8);

// The text that TerminalSafe(text, Backslash::Doubled) shows, back from
// what it shows; any other backslash stays as it is, so a path typed
// without escapes reads as typed.
std::string UndoTerminalEscapes(std::string_view shown);
