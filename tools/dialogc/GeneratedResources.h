#pragma once
// What the resource compilers of the build (lumora_dialogc, lumora_menuc)
// share: a resource's name as a C++ literal, the C++ source that holds the
// compiled resources and registers them with an instance, and writing that
// source only when it changed, so that nothing depending on it is rebuilt.
#include "platform/base/WinTypes.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// MAKEINTRESOURCEW(id) for an id, else the name as a u"" literal.
inline std::string GeneratedResourceName(bool isId, WORD id, const std::u16string& name)
{
    if (isId)
        return "MAKEINTRESOURCEW(" + std::to_string(id) + ")";
    std::string text;
    for (char16_t unit : name) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%04x", static_cast<unsigned>(unit));
        text += escaped;
    }
    return "u\"" + text + "\"";
}

struct GeneratedResource {
    std::string name;
    std::vector<BYTE> bytes;
};

// The source of the resources: `kind` names their arrays ("Dialog"), `type`
// is the resource type's expression (RT_DIALOG), `function` the registering
// function's name; `includes` are the lines the source starts with.
inline std::string GeneratedResourceSource(const std::string& origin, const std::string& includes,
                                           const std::string& kind, const std::string& type,
                                           const std::string& function,
                                           const std::vector<GeneratedResource>& resources)
{
    std::ostringstream out;
    out << "// Made at build time from " << origin << "; do not edit.\n" << includes << "\nnamespace {\n";
    std::string entries;
    for (size_t index = 0; index < resources.size(); ++index) {
        const std::string array = kind + "Template" + std::to_string(index);
        out << "const unsigned char " << array << "[] = {";
        for (BYTE byte : resources[index].bytes)
            out << static_cast<unsigned>(byte) << ",";
        out << "};\n";
        entries += "    {" + resources[index].name + ", " + array + ", sizeof " + array + "},\n";
    }
    out << "struct " << kind << "Entry {\n    LPCWSTR name;\n    const unsigned char* bytes;\n    unsigned long size;\n};\n"
        << "const " << kind << "Entry " << kind << "Templates[] = {\n" << entries << "};\n} // namespace\n\n"
        << "void " << function << "(HINSTANCE instance)\n{\n    for (const " << kind << "Entry& entry : " << kind
        << "Templates)\n"
        << "        (void)RegisterBinaryResource(instance, " << type << ", entry.name, entry.bytes, "
           "static_cast<DWORD>(entry.size));\n}\n";
    return out.str();
}

// Writes the text to the file unless it holds that text already; 0, or 1 when it cannot be written.
inline int WriteGeneratedSource(const char* path, const std::string& written)
{
    std::ifstream existing(path, std::ios::binary);
    std::ostringstream before;
    before << existing.rdbuf();
    if (existing && before.str() == written)
        return 0;
    existing.close();
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output << written;
    return output ? 0 : 1;
}
