// lumora_typelibgen SOURCE HEADER TABLES: turns a type library source into
// the C++ header HEADER (included as "typelib/<file name>") and the table
// source TABLES. A fault in the source is reported as SOURCE:line: message
// and fails the run, so the build stops there.
#include "tools/typelibgen/TypeLibChecker.h"
#include "tools/typelibgen/TypeLibEmitter.h"
#include "tools/typelibgen/TypeLibParser.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool readFile(const std::filesystem::path& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return !in.bad();
}

// Leaves an unchanged file alone so that what includes it is not rebuilt.
bool writeIfChanged(const std::filesystem::path& path, const std::string& content)
{
    std::string old;
    if (readFile(path, old) && old == content)
        return true;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: lumora_typelibgen SOURCE HEADER TABLES\n";
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path header = argv[2];
    const std::filesystem::path tables = argv[3];
    std::string text;
    if (!readFile(source, text)) {
        std::cerr << source.string() << ": cannot be read\n";
        return 1;
    }
    try {
        typelibgen::Library library = typelibgen::ParseLibrary(text);
        typelibgen::CheckLibrary(library);
        typelibgen::EmittedLibrary emitted = typelibgen::EmitLibrary(
            library, source.filename().string(), "typelib/" + header.filename().string());
        if (!writeIfChanged(header, emitted.header) || !writeIfChanged(tables, emitted.source)) {
            std::cerr << source.string() << ": the generated files cannot be written\n";
            return 1;
        }
    } catch (const typelibgen::SourceError& error) {
        std::cerr << source.string() << ":" << error.line() << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
