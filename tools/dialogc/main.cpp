// Compiles the text dialog templates (platform/user/DialogTemplateText.h)
// into a C++ source of their binary layouts and RegisterDialogTemplates,
// which registers each as an RT_DIALOG resource of an instance.
//   lumora_dialogc OUTPUT.cpp TEMPLATE.dlg ...
#include "platform/base/Utf.h"
#include "platform/user/DialogTemplateText.h"
#include "tools/dialogc/GeneratedResources.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    // The program's name, the output and at least one template make three. A wrong call gives 2, a
    // failure 1.
    if (argc < 3) {
        std::cerr << "usage: lumora_dialogc OUTPUT.cpp TEMPLATE.dlg ...\n";
        return 2;
    }
    // Filled from all the files, in the order of the arguments, before anything is written; a
    // template that fails to parse therefore leaves the output file as it was.
    std::vector<NamedDialogTemplate> templates;
    for (int i = 2; i < argc; ++i) {
        // Binary mode hands the bytes to the parser unchanged, line ends included.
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
    std::vector<GeneratedResource> resources;
    for (const NamedDialogTemplate& named : templates) {
        GeneratedResource resource{GeneratedResourceName(named.isId, named.id, named.name), {}};
        // The binary layout goes straight into the resource's still empty byte vector.
        if (!WriteDialogTemplate(named.description, resource.bytes)) {
            std::cerr << "the dialog " << ToUtf8(named.name) << " cannot be written\n";
            return 1;
        }
        resources.push_back(std::move(resource));
    }
    // The writer's result, 0 or 1, becomes the exit code.
    return WriteGeneratedSource(argv[1], GeneratedResourceSource("resources/dialogs",
        "#include \"platform/kernel/BinaryResources.h\"\n#include \"resources/ModuleResources.h\"\n", "Dialog",
        "RT_DIALOG", "RegisterDialogTemplates", resources));
}
