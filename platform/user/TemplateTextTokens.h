#pragma once
// The words of a line of the resources' text forms (dialog and menu
// templates): words are split at blanks, tabs and carriage returns; a text
// in double quotes is one token, kept with its leading quote to tell it
// from a word, with \" \\ \t and \n standing for a quote, a backslash, a tab and
// a line break.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// None for a line whose quoted text is not closed.
std::optional<std::vector<std::string>> TemplateTextTokens(std::string_view line);
