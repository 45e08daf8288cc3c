#include "platform/user/TemplateTextTokens.h"

namespace {

bool templateTextBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

std::optional<std::vector<std::string>> TemplateTextTokens(std::string_view line)
{
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < line.size()) {
        if (templateTextBlank(line[at])) {
            ++at;
            continue;
        }
        std::string token;
        if (line[at] == '"') {
            token = "\"";
            for (++at;; ++at) {
                if (at >= line.size())
                    return std::nullopt;
                if (line[at] == '"')
                    break;
                if (line[at] == '\\' && at + 1 < line.size()) {
                    ++at;
                    token += line[at] == 't' ? '\t' : line[at] == 'n' ? '\n' : line[at];
                    continue;
                }
                token += line[at];
            }
            ++at;
        } else {
            while (at < line.size() && !templateTextBlank(line[at]))
                token += line[at++];
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}
