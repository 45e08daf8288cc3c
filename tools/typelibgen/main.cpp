// lumora_typelibgen SOURCE HEADER TABLES [TYPE...]: turns a type library
// source into C++: the library's header HEADER (included as
// "typelib/<file name>"), one header per type in the folder beside it named
// after HEADER ("typelib/<name>/<type>.h"), and the table source TABLES.
// Files whose content is unchanged are not written, so what includes them
// is not rebuilt; headers in that folder that no type makes any more are
// removed. With TYPEs (the build's list of its outputs), the run fails
// unless the source declares exactly those types, in that order. A fault
// in the source is reported as SOURCE:line: message and fails the run, so
// the build stops there.
#include "tools/typelibgen/TypeLibChecker.h"
#include "tools/typelibgen/TypeLibEmitter.h"
#include "tools/typelibgen/TypeLibParser.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>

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

// Removes the headers of `folder` that are not in `kept`, so that code can
// no longer include a type the source has dropped.
void removeStaleHeaders(const std::filesystem::path& folder, const std::set<std::string>& kept)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".h" && !kept.count(path.filename().string()))
            std::filesystem::remove(path, error);
    }
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text.empty() ? "none" : text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: lumora_typelibgen SOURCE HEADER TABLES [TYPE...]\n";
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path header = argv[2];
    const std::filesystem::path tables = argv[3];
    const std::vector<std::string> expected(argv + 4, argv + argc);
    std::string text;
    if (!readFile(source, text)) {
        std::cerr << source.string() << ": cannot be read\n";
        return 1;
    }
    try {
        typelibgen::Library library = typelibgen::ParseLibrary(text);
        typelibgen::CheckLibrary(library);
        if (!expected.empty()) {
            std::vector<std::string> declared;
            for (const typelibgen::Type& type : library.types)
                declared.push_back(type.name);
            if (declared != expected) {
                std::cerr << source.string() << ": the build expects the types " << joined(expected)
                          << " but the source declares " << joined(declared) << "; configure the build again\n";
                return 1;
            }
        }
        typelibgen::EmittedLibrary emitted = typelibgen::EmitLibrary(
            library, source.filename().string(), "typelib/" + header.filename().string());
        const std::filesystem::path typeFolder = header.parent_path() / header.stem();
        bool written = writeIfChanged(header, emitted.header) && writeIfChanged(tables, emitted.source);
        std::set<std::string> kept;
        for (const typelibgen::EmittedHeader& typeHeader : emitted.typeHeaders) {
            written = written && writeIfChanged(typeFolder / typeHeader.fileName, typeHeader.content);
            kept.insert(typeHeader.fileName);
        }
        if (!written) {
            std::cerr << source.string() << ": the generated files cannot be written\n";
            return 1;
        }
        removeStaleHeaders(typeFolder, kept);
    } catch (const typelibgen::SourceError& error) {
        std::cerr << source.string() << ":" << error.line() << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
