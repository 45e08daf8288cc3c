#pragma once
// The answers file of `lumora run --prompt --answers`: one answer a line,
// "NAME VALUE" (the name ends at the first blank; a range "NAME LOW..HIGH"),
// blank lines and lines starting with "#" skipped, a final CR of a line
// dropped. At most MaximumPromptAnswers answers are read.
#include <cstddef>
#include <string>
#include <vector>

struct PromptAnswer {
    std::string name;
    std::string value;
};

inline constexpr size_t MaximumPromptAnswers = 1000;

// False, with "line N: ..." in `error` and no answer kept, for a line
// without a value or past the limit.
bool ReadPromptAnswers(const std::string& text, std::vector<PromptAnswer>& answers, std::string& error);
