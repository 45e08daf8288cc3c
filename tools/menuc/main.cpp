// Compiles the text menu templates (platform/user/MenuTemplateText.h) into
// a C++ source of their RT_MENU layouts and RegisterMenuTemplates, which
// registers each as an RT_MENU resource of an instance.
//   lumora_menuc OUTPUT.cpp TEMPLATE.mnu ...
#include "platform/base/Utf.h"
#include "platform/user/MenuTemplateText.h"
#include "tools/dialogc/GeneratedResources.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// Exits with 2 on a usage error and 1 when a template cannot be read, parsed or written; otherwise
// the result of WriteGeneratedSource is the exit code. Nothing is written to OUTPUT.cpp until
// every menu has its bytes, so an earlier failure leaves an existing file as it was.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: lumora_menuc OUTPUT.cpp TEMPLATE.mnu ...\n";
        return 2;
    }
    // Handed to the parse of every template, so that one generated source and one register
    // function serve them all.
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
    std::vector<GeneratedResource> resources;
    for (const NamedMenuTemplate& named : menus) {
        // The bytes start empty and WriteMenuTemplate fills them in place; the resource joins the
        // list only once that succeeds.
        GeneratedResource resource{GeneratedResourceName(named.isId, named.id, named.name), {}};
        if (!WriteMenuTemplate(named.items, resource.bytes)) {
            std::cerr << "the menu " << ToUtf8(named.name) << " cannot be written\n";
            return 1;
        }
        resources.push_back(std::move(resource));
    }
    return WriteGeneratedSource(argv[1], GeneratedResourceSource("resources/menus",
        "#include \"platform/kernel/BinaryResources.h\"\n#include \"platform/user/Menus.h\"\n"
        "#include \"resources/ModuleResources.h\"\n", "Menu", "RT_MENU", "RegisterMenuTemplates", resources));
}
