// The libxml2 functions the saved connections and the OLAP parts call,
// opened from libxml2 on their first use: the build needs libxml2's
// development files, so the library is there.
#include "foundation/utilities/XmlLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the table of functions as a whole, so that a missing one shows up here and not as a call
// through a null pointer.
TEST(XmlLibraryTest, OpensOnceWithEveryFunction)
{
    const XmlLibrary* xml = LoadXmlLibrary();
    ASSERT_NE(xml, nullptr);
    // The same address on a second call, and from Xml(), shows that there is one shared table.
    EXPECT_EQ(LoadXmlLibrary(), xml);
    EXPECT_EQ(&Xml(), xml);
    // The casts let functions of different types stand in one array. The list is kept by hand, so
    // a function added to the table has to be added here to be checked.
    const void* const functions[] = {reinterpret_cast<const void*>(xml->xmlAddChild),
        reinterpret_cast<const void*>(xml->xmlDocDumpFormatMemoryEnc),
        reinterpret_cast<const void*>(xml->xmlDocDumpMemoryEnc),
        reinterpret_cast<const void*>(xml->xmlDocGetRootElement),
        reinterpret_cast<const void*>(xml->xmlDocSetRootElement), reinterpret_cast<const void*>(xml->xmlFree),
        reinterpret_cast<const void*>(xml->xmlFreeDoc), reinterpret_cast<const void*>(xml->xmlFreeNode),
        reinterpret_cast<const void*>(xml->xmlGetProp), reinterpret_cast<const void*>(xml->xmlNewChild),
        reinterpret_cast<const void*>(xml->xmlNewDoc), reinterpret_cast<const void*>(xml->xmlNewDocNode),
        reinterpret_cast<const void*>(xml->xmlNewProp), reinterpret_cast<const void*>(xml->xmlNewTextChild),
        reinterpret_cast<const void*>(xml->xmlNodeAddContent),
        reinterpret_cast<const void*>(xml->xmlNodeGetContent), reinterpret_cast<const void*>(xml->xmlReadFile),
        reinterpret_cast<const void*>(xml->xmlReadMemory), reinterpret_cast<const void*>(xml->xmlSetProp),
        reinterpret_cast<const void*>(xml->xmlStrcmp)};
    for (const void* function : functions)
        EXPECT_NE(function, nullptr);
    // xmlFree is the library's variable holding its free function.
    EXPECT_NE(*xml->xmlFree, nullptr);
}

// Only changes the pointer's type, as xmlChar is an unsigned char. The text is not copied and must
// already be UTF-8.
const xmlChar* text(const char* value)
{
    return reinterpret_cast<const xmlChar*>(value);
}

// A document made, written and read back by the library's functions, and
// what it handed out given back through its own free function (a wrong
// one the sanitizers would report).
TEST(XmlLibraryTest, ADocumentWrittenIsReadBackAndItsMemoryFreed)
{
    const XmlLibrary& xml = Xml();
    xmlDoc* document = xml.xmlNewDoc(text("1.0"));
    ASSERT_NE(document, nullptr);
    xmlNode* root = xml.xmlNewDocNode(document, nullptr, text("cube"), nullptr);
    ASSERT_NE(root, nullptr);
    // From here the document owns the root and all that is added below it, so xmlFreeDoc releases
    // the whole tree.
    xml.xmlDocSetRootElement(document, root);
    ASSERT_NE(xml.xmlNewProp(root, text("name"), text("Sales & more")), nullptr);
    // Takes the content as plain text and escapes it when writing: "Year <1>" becomes "Year
    // &lt;1&gt;". xmlNewChild would read an ampersand in its content as the start of an entity.
    xmlNode* level = xml.xmlNewTextChild(root, nullptr, text("level"), text("Year <1>"));
    ASSERT_NE(level, nullptr);
    xmlChar* bytes = nullptr;
    int size = 0;
    // The library allocates the buffer apart from the document, so each needs its own release.
    xml.xmlDocDumpMemoryEnc(document, &bytes, &size, "UTF-8");
    ASSERT_NE(bytes, nullptr);
    // Copied before the buffer is freed, because the text is read again below.
    const std::string written(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    XmlFree(bytes);
    xml.xmlFreeDoc(document);
    EXPECT_NE(written.find("Sales &amp; more"), std::string::npos) << written;

    // The options forbid network access and keep parser messages off the error output. A document
    // that can't be read shows as a null result.
    xmlDoc* read = xml.xmlReadMemory(written.data(), static_cast<int>(written.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(read, nullptr);
    // The root still belongs to the document and must not be freed or used after it.
    const xmlNode* readRoot = xml.xmlDocGetRootElement(read);
    ASSERT_NE(readRoot, nullptr);
    EXPECT_EQ(xml.xmlStrcmp(readRoot->name, text("cube")), 0);
    // Returns a copy with the escapes resolved, which the caller frees.
    xmlChar* name = xml.xmlGetProp(readRoot, text("name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name)), "Sales & more");
    XmlFree(name);
    const xmlNode* child = readRoot->children;
    // Skips nodes such as white space between elements, so the check doesn't depend on how the
    // document was laid out.
    while (child && child->type != XML_ELEMENT_NODE)
        child = child->next;
    ASSERT_NE(child, nullptr);
    xmlChar* content = xml.xmlNodeGetContent(child);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(content)), "Year <1>");
    XmlFree(content);
    xml.xmlFreeDoc(read);
}

} // namespace
