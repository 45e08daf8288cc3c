// Compiles the text menu templates (platform/user/MenuTemplateText.h) into
// a C++ source of their RT_MENU layouts and RegisterMenuTemplates, which
// registers each as an RT_MENU resource of an instance.
//   lumora_menuc OUTPUT.cpp TEMPLATE.mnu ...
#include "platform/base/Utf.h"
#include "platform/user/MenuTemplateText.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string menuResourceName(const NamedMenuTemplate& named)
{
    if (named.isId)
        return "MAKEINTRESOURCEW(" + std::to_string(named.id) + ")";
    std::string text;
    for (char16_t unit : named.name) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%04x", static_cast<unsigned>(unit));
        text += escaped;
    }
    return "u\"" + text + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: lumora_menuc OUTPUT.cpp TEMPLATE.mnu ...\n";
        return 2;
    }
    std::vector<NamedMenuTemplate> menus;
    for (int i = 2; i < argc; ++i) {
        std::ifstream input(argv[i], std::ios::binary);
        if (!input) {
            std::cerr << argv[i] << ": cannot be read\n";
            return 1;
        }
        std::ostringstream text;
        text << input.rdbuf();
        std::string error;
        if (!ParseMenuTemplateText(text.str(), menus, error)) {
            std::cerr << argv[i] << ": " << error << "\n";
            return 1;
        }
    }
    std::ostringstream out;
    out << "// Made at build time from resources/menus; do not edit.\n"
        << "#include \"platform/kernel/BinaryResources.h\"\n#include \"platform/user/Menus.h\"\n"
        << "#include \"resources/ModuleResources.h\"\n\nnamespace {\n";
    std::string entries;
    for (size_t index = 0; index < menus.size(); ++index) {
        std::vector<BYTE> bytes;
        if (!WriteMenuTemplate(menus[index].items, bytes)) {
            std::cerr << "the menu " << ToUtf8(menus[index].name) << " cannot be written\n";
            return 1;
        }
        out << "const unsigned char MenuTemplate" << index << "[] = {";
        for (BYTE byte : bytes)
            out << static_cast<unsigned>(byte) << ",";
        out << "};\n";
        entries += "    {" + menuResourceName(menus[index]) + ", MenuTemplate" + std::to_string(index) +
            ", sizeof MenuTemplate" + std::to_string(index) + "},\n";
    }
    out << "struct MenuEntry {\n    LPCWSTR name;\n    const unsigned char* bytes;\n    unsigned long size;\n};\n"
        << "const MenuEntry MenuTemplates[] = {\n" << entries << "};\n} // namespace\n\n"
        << "void RegisterMenuTemplates(HINSTANCE instance)\n{\n    for (const MenuEntry& entry : MenuTemplates)\n"
        << "        (void)RegisterBinaryResource(instance, RT_MENU, entry.name, entry.bytes, "
           "static_cast<DWORD>(entry.size));\n}\n";
    std::string written = out.str();
    std::ifstream existing(argv[1], std::ios::binary);
    std::ostringstream before;
    before << existing.rdbuf();
    // Left alone when unchanged, so that nothing depending on it is rebuilt.
    if (existing && before.str() == written)
        return 0;
    existing.close();
    std::ofstream output(argv[1], std::ios::binary | std::ios::trunc);
    output << written;
    return output ? 0 : 1;
}
