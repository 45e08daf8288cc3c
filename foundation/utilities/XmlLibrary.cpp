/*
 * Binds libxml2 at run time through one shared table, whose resolver pairs each pointer of the
 * structure with the name the library exports it under. Both public functions ask that same table
 * and differ in how they meet an absent library, so code that can go on without XML takes the
 * pointer and tests it.
 */
#include "foundation/utilities/XmlLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

// The compiler checks the type of a pointer but not the quoted name, so a new function needs its
// exact exported spelling here.
void resolveXmlLibrary(SystemLibrary& library, XmlLibrary& functions)
{
    library.resolve(functions.xmlAddChild, "xmlAddChild");
    library.resolve(functions.xmlDocDumpFormatMemoryEnc, "xmlDocDumpFormatMemoryEnc");
    library.resolve(functions.xmlDocDumpMemoryEnc, "xmlDocDumpMemoryEnc");
    library.resolve(functions.xmlDocGetRootElement, "xmlDocGetRootElement");
    library.resolve(functions.xmlDocSetRootElement, "xmlDocSetRootElement");
    library.resolve(functions.xmlFree, "xmlFree");
    library.resolve(functions.xmlFreeDoc, "xmlFreeDoc");
    library.resolve(functions.xmlFreeNode, "xmlFreeNode");
    library.resolve(functions.xmlGetProp, "xmlGetProp");
    library.resolve(functions.xmlNewChild, "xmlNewChild");
    library.resolve(functions.xmlNewDoc, "xmlNewDoc");
    library.resolve(functions.xmlNewDocNode, "xmlNewDocNode");
    library.resolve(functions.xmlNewProp, "xmlNewProp");
    library.resolve(functions.xmlNewTextChild, "xmlNewTextChild");
    library.resolve(functions.xmlNodeAddContent, "xmlNodeAddContent");
    library.resolve(functions.xmlNodeGetContent, "xmlNodeGetContent");
    library.resolve(functions.xmlReadFile, "xmlReadFile");
    library.resolve(functions.xmlReadMemory, "xmlReadMemory");
    library.resolve(functions.xmlSetProp, "xmlSetProp");
    library.resolve(functions.xmlStrcmp, "xmlStrcmp");
}

const SystemLibraryTable<XmlLibrary>& xmlLibraryTable()
{
    // Built on the first call, and once even when several threads arrive together, as C++
    // guarantees for a local static.
    static const SystemLibraryTable<XmlLibrary> table("libxml2.so.2", resolveXmlLibrary);
    return table;
}

} // namespace

const XmlLibrary* LoadXmlLibrary()
{
    return xmlLibraryTable().functions();
}

const XmlLibrary& Xml()
{
    return xmlLibraryTable().required("XML texts need libxml2");
}
