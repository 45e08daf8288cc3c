// Reads arbitrary bytes as an answers file of lumora run --prompt --answers.
// Whatever it reads keeps the file's promises: no more answers than allowed,
// each with a name without blanks and a value, and a refusal keeps none.
#include "tools/lumora/data/PromptAnswers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<PromptAnswer> answers;
    std::string error;
    if (!ReadPromptAnswers(text, answers, error)) {
        if (!answers.empty() || error.empty())
            __builtin_trap();
        return 0;
    }
    if (answers.size() > MaximumPromptAnswers)
        __builtin_trap();
    for (const PromptAnswer& answer : answers) {
        if (answer.name.empty() || answer.value.empty() || answer.name.find(' ') != std::string::npos)
            __builtin_trap();
    }
    return 0;
}
