/*
 * Turns the list of name and value pairs into an XML document and back through libxml2. Saving
 * builds the tree in memory, serialises it to one byte string and hands that to a
 * write-then-rename step, so an XML failure never touches the disk. Loading empties the bag first,
 * checks the size before parsing, then appends one pair for each property element under the root.
 */
#include "database/explorer/ConnectionPropertyBag.h"

#include "foundation/utilities/XmlLibrary.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

constexpr const char* RootElement = "connection";
constexpr const char* PropertyElement = "property";
constexpr const char* NameAttribute = "name";

// Frees the whole tree with its nodes, so the early returns in save and load need no cleanup of
// their own.
struct DocumentDeleter {
    void operator()(xmlDoc* document) const { Xml().xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

// The text without the characters XML cannot hold (controls other than
// tab, line feed and carriage return, and U+FFFE and U+FFFF), in UTF-8.
std::string xmlText(const CString& text)
{
    std::u16string kept;
    kept.reserve(static_cast<size_t>(text.GetLength()));
    for (char16_t c : text.view()) {
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        if (!control && c != 0xFFFE && c != 0xFFFF)
            kept.push_back(c);
    }
    return CString(std::move(kept)).ToUtf8();
}

const xmlChar* asXml(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// A missing attribute comes back from libxml2 as null and is read here as empty text.
std::string textOf(const xmlChar* text)
{
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Writes all of `bytes` to a new private file beside `path`, then puts it
// in place.
bool replaceFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::path scratch = path;
    scratch += ".new";
    // O_NOFOLLOW makes the open fail when the scratch name is a symbolic link, and O_TRUNC
    // discards what an earlier, interrupted save left there.
    const int file = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return false;
    size_t written = 0;
    // A write may take fewer bytes than asked, so the loop goes on from where the last one
    // stopped; an error or a zero count ends it and leaves `written` short.
    while (written < bytes.size()) {
        const ssize_t now = ::write(file, bytes.data() + written, bytes.size() - written);
        if (now <= 0)
            break;
        written += static_cast<size_t>(now);
    }
    // The bytes are flushed before the rename; otherwise a crash could leave the final name on a
    // file whose contents never reached the disk.
    const bool complete = written == bytes.size() && ::fsync(file) == 0;
    // The close comes first in the condition so that the descriptor is released after a failed
    // write too.
    if (::close(file) != 0 || !complete) {
        ::unlink(scratch.c_str());
        return false;
    }
    std::error_code failure;
    std::filesystem::rename(scratch, path, failure);
    if (failure) {
        ::unlink(scratch.c_str());
        return false;
    }
    return true;
}

} // namespace

bool ConnectionPropertyBag::save(const CString& path) const
{
    Document document(Xml().xmlNewDoc(asXml("1.0")));
    if (!document)
        return false;
    xmlNode* root = Xml().xmlNewDocNode(document.get(), nullptr, asXml(RootElement), nullptr);
    if (!root)
        return false;
    // From here the document owns the root and what is added below it, so the returns inside the
    // loop free everything.
    Xml().xmlDocSetRootElement(document.get(), root);
    for (const auto& [name, value] : m_properties) {
        // xmlNewTextChild escapes the value; the attribute is escaped by
        // the serialiser.
        xmlNode* property = Xml().xmlNewTextChild(root, nullptr, asXml(PropertyElement), nullptr);
        if (!property || !Xml().xmlNewProp(property, asXml(NameAttribute), asXml(xmlText(name))))
            return false;
        Xml().xmlNodeAddContent(property, asXml(xmlText(value)));
    }
    xmlChar* bytes = nullptr;
    int length = 0;
    Xml().xmlDocDumpFormatMemoryEnc(document.get(), &bytes, &length, "UTF-8", 1);
    if (!bytes)
        return false;
    // The copy takes the length libxml2 reported, and lets its buffer be freed before the file is
    // written.
    const std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    XmlFree(bytes);
    return replaceFile(std::filesystem::path(path.ToUtf8()), text);
}

bool ConnectionPropertyBag::load(const CString& path)
{
    m_properties.clear();
    const std::filesystem::path file(path.ToUtf8());
    std::error_code failure;
    const uintmax_t size = std::filesystem::file_size(file, failure);
    if (failure || size > MaximumFileBytes)
        return false;
    Document document(
        Xml().xmlReadFile(file.c_str(), "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!document)
        return false;
    const xmlNode* root = Xml().xmlDocGetRootElement(document.get());
    if (!root || textOf(root->name) != RootElement)
        return false;
    // The indentation that save asks for comes back as text nodes between the properties; the type
    // test passes over them.
    for (const xmlNode* node = root->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || textOf(node->name) != PropertyElement)
            continue;
        // Both calls return allocated strings that must be released with XmlFree once copied into
        // the bag.
        xmlChar* name = Xml().xmlGetProp(node, asXml(NameAttribute));
        xmlChar* value = Xml().xmlNodeGetContent(node);
        m_properties.emplace_back(CString::FromUtf8(textOf(name)), CString::FromUtf8(textOf(value)));
        XmlFree(name);
        XmlFree(value);
    }
    return true;
}
