// The module's generated string table finds every string of the file it is
// made from, by its id, with the file's text, and no id the file lacks.
#include "platform/base/Utf.h"
#include "platform/kernel/Module.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

// The text of a C string literal as the string file writes it (between its
// quotes): the escapes \" \\ \n \r \t and octal ones.
std::string unescaped(const std::string& literal)
{
    std::string text;
    for (size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 == literal.size()) {
            text += literal[i];
            continue;
        }
        const char escape = literal[++i];
        if (escape >= '0' && escape <= '7') {
            int value = 0;
            size_t digits = 0;
            for (; digits < 3 && i < literal.size() && literal[i] >= '0' && literal[i] <= '7'; ++digits, ++i)
                value = value * 8 + (literal[i] - '0');
            --i;
            text += static_cast<char>(value);
        } else {
            text += escape == 'n' ? '\n' : escape == 'r' ? '\r' : escape == 't' ? '\t' : escape;
        }
    }
    return text;
}

// The strings of the file by id.
std::map<UINT, std::string> fileStrings()
{
    std::map<UINT, std::string> strings;
    std::ifstream file(LUMORA_MODULE_STRINGS);
    std::string line;
    while (std::getline(file, line)) {
        const size_t open = line.find('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos)
            continue;
        strings[static_cast<UINT>(std::stoul(line.substr(0, open)))]
            = unescaped(line.substr(open + 1, line.rfind('"') - open - 1));
    }
    return strings;
}

TEST(ModuleStringTableTest, EveryStringOfTheFileIsFoundWithItsText)
{
    const std::map<UINT, std::string> strings = fileStrings();
    ASSERT_GT(strings.size(), 1000u);
    HMODULE image = RegisterModuleImage(u"/opt/lumora/strings/liblumdesign.so", ModuleStringTable());
    for (const auto& [id, text] : strings) {
        const char16_t* found = FindStringResource(image, id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(ToUtf8(found), text) << id;
    }
    // The ids around each string's, and the ends of the range, where the
    // file has none.
    for (UINT id : {0u, 65535u, 65536u}) {
        if (!strings.count(id)) {
            EXPECT_EQ(FindStringResource(image, id), nullptr) << id;
        }
    }
    for (const auto& entry : strings) {
        for (UINT id : {entry.first - 1, entry.first + 1}) {
            if (!strings.count(id)) {
                EXPECT_EQ(FindStringResource(image, id), nullptr) << id;
            }
        }
    }
}

} // namespace
