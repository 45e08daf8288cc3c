/*
 * Splits an answers text into name and value pairs, gathered in a local list so that a refused
 * line leaves the caller's answers untouched.
 */
#include "tools/lumora/data/PromptAnswers.h"

#include <sstream>

bool ReadPromptAnswers(const std::string& text, std::vector<PromptAnswer>& answers, std::string& error)
{
    std::vector<PromptAnswer> read;
    std::istringstream lines(text);
    std::string line;
    for (size_t number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const size_t blank = line.find(' ');
        // The value keeps its further blanks: "City New York" gives "City" and "New York", while "
        // x" and "City " are refused.
        if (blank == std::string::npos || blank == 0 || blank + 1 >= line.size()) {
            error = "line " + std::to_string(number) + ": an answer is NAME VALUE";
            return false;
        }
        // Skipped lines count toward the line number but not toward the limit.
        if (read.size() >= MaximumPromptAnswers) {
            error = "line " + std::to_string(number) + ": more than " + std::to_string(MaximumPromptAnswers)
                + " answers";
            return false;
        }
        read.push_back({line.substr(0, blank), line.substr(blank + 1)});
    }
    answers = std::move(read);
    return true;
}
