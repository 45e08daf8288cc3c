#pragma once
// The questions lumora puts to a user at a terminal: a password, a button
// of an engine's message box, a choice from a list. Somebody answers only
// when the standard input is a terminal; without one nothing is asked and
// the caller keeps the answer it gives without a user. A question is
// written to the stream the command shows its messages on, flushed, and
// the answer read from the standard input, one line of it.
#include "platform/base/WinTypes.h"

#include <cstdio>
#include <string>

// Whether the standard input is a terminal.
bool UserAnswersOnTerminal();

// Writes `prompt` to `shown` and reads one line (without its line end) into
// `answer`. With `hidden` the terminal does not echo what is typed, from
// before the prompt is written until the line is read, even when a signal
// ends the program meanwhile. False at the end of the input, when reading
// fails or when the line is longer than MaxAnswerLength.
bool ReadAnswer(std::FILE* shown, const std::string& prompt, bool hidden, std::string& answer);
inline constexpr size_t MaxAnswerLength = 4096;

// The button a user presses for a message box of `style` whose text is
// written already: the buttons are offered by their letters, the default's
// in capitals ("[Y/n]"); an empty line is the default, the end of the input
// too, and anything else asks again. A box with only OK is not asked.
int AskButton(std::FILE* shown, UINT style);

// The parts of AskButton that read no terminal. The letters offered for
// `style` as the prompt shows them ("[Y/n]"), and the button `answer`
// names (a letter or the button's word, in any case; empty for the
// default), or 0 when it names none.
std::string ButtonPrompt(UINT style);
int ButtonOfAnswer(UINT style, const std::string& answer);

// The entry of a list of `count` entries, numbered from 1, that `answer`
// names: its index, -1 for an empty answer, -2 for anything else.
int ChoiceOfAnswer(const std::string& answer, size_t count);
