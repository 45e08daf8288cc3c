// Compiles the text dialog templates (platform/user/DialogTemplateText.h)
// into a C++ source of their binary layouts and RegisterDialogTemplates,
// which registers each as an RT_DIALOG resource of an instance.
//   lumora_dialogc OUTPUT.cpp TEMPLATE.dlg ...
#include "platform/base/Utf.h"
#include "platform/user/DialogTemplateText.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string resourceName(const NamedDialogTemplate& named)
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
    if (argc < 3) {
        std::cerr << "usage: lumora_dialogc OUTPUT.cpp TEMPLATE.dlg ...\n";
        return 2;
    }
    std::vector<NamedDialogTemplate> templates;
    for (int i = 2; i < argc; ++i) {
        std::ifstream input(argv[i], std::ios::binary);
        if (!input) {
            std::cerr << argv[i] << ": cannot be read\n";
            return 1;
        }
        std::ostringstream text;
        text << input.rdbuf();
        std::string error;
        if (!ParseDialogTemplateText(text.str(), templates, error)) {
            std::cerr << argv[i] << ": " << error << "\n";
            return 1;
        }
    }
    std::ostringstream out;
    out << "// Made at build time from resources/dialogs; do not edit.\n"
        << "#include \"platform/kernel/BinaryResources.h\"\n#include \"resources/ModuleResources.h\"\n\n"
        << "namespace {\n";
    std::string entries;
    for (size_t index = 0; index < templates.size(); ++index) {
        std::vector<BYTE> bytes;
        if (!WriteDialogTemplate(templates[index].description, bytes)) {
            std::cerr << "the dialog " << ToUtf8(templates[index].name) << " cannot be written\n";
            return 1;
        }
        out << "const unsigned char DialogTemplate" << index << "[] = {";
        for (BYTE byte : bytes)
            out << static_cast<unsigned>(byte) << ",";
        out << "};\n";
        entries += "    {" + resourceName(templates[index]) + ", DialogTemplate" + std::to_string(index) +
            ", sizeof DialogTemplate" + std::to_string(index) + "},\n";
    }
    out << "struct DialogEntry {\n    LPCWSTR name;\n    const unsigned char* bytes;\n    unsigned long size;\n};\n"
        << "const DialogEntry DialogTemplates[] = {\n" << entries << "};\n} // namespace\n\n"
        << "void RegisterDialogTemplates(HINSTANCE instance)\n{\n    for (const DialogEntry& entry : DialogTemplates)\n"
        << "        (void)RegisterBinaryResource(instance, RT_DIALOG, entry.name, entry.bytes, "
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
