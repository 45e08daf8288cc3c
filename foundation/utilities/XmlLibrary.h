#pragma once
// The functions of libxml2 that the saved connections, the OLAP cubes and
// the OLAP objects' persistence call, from libxml2 opened on the first XML
// text read or written instead of at every start: linked, libxml2 brings
// liblzma into every process, one that reads no XML included.
#include <libxml/parser.h>
#include <libxml/tree.h>

struct XmlLibrary {
    decltype(&::xmlAddChild) xmlAddChild;
    decltype(&::xmlDocDumpFormatMemoryEnc) xmlDocDumpFormatMemoryEnc;
    decltype(&::xmlDocDumpMemoryEnc) xmlDocDumpMemoryEnc;
    decltype(&::xmlDocGetRootElement) xmlDocGetRootElement;
    decltype(&::xmlDocSetRootElement) xmlDocSetRootElement;
    // The library's variable that holds its free function (XmlFree calls it).
    decltype(&::xmlFree) xmlFree;
    decltype(&::xmlFreeDoc) xmlFreeDoc;
    decltype(&::xmlFreeNode) xmlFreeNode;
    decltype(&::xmlGetProp) xmlGetProp;
    decltype(&::xmlNewChild) xmlNewChild;
    decltype(&::xmlNewDoc) xmlNewDoc;
    decltype(&::xmlNewDocNode) xmlNewDocNode;
    decltype(&::xmlNewProp) xmlNewProp;
    decltype(&::xmlNewTextChild) xmlNewTextChild;
    decltype(&::xmlNodeAddContent) xmlNodeAddContent;
    decltype(&::xmlNodeGetContent) xmlNodeGetContent;
    decltype(&::xmlReadFile) xmlReadFile;
    decltype(&::xmlReadMemory) xmlReadMemory;
    decltype(&::xmlSetProp) xmlSetProp;
    decltype(&::xmlStrcmp) xmlStrcmp;
};

// The functions, resolved on the first call; null when libxml2.so.2 or one
// of them is missing.
const XmlLibrary* LoadXmlLibrary();
// The functions; without them the process ends with the loader's message
// and what needed the library, as a missing linked library ended it at
// the start.
const XmlLibrary& Xml();

// Gives back memory that libxml2 handed out (a dumped document, a property
// or a node's content) through the library's own free function.
inline void XmlFree(void* memory)
{
    (*Xml().xmlFree)(memory);
}
