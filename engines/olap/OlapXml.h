#pragma once
// libxml2 helpers shared by the stand-in's readers and writers.
#include "foundation/utilities/XmlLibrary.h"

#include <memory>
#include <string>

namespace olap::xml {

struct DocumentFree {
    void operator()(xmlDoc* document) const { Xml().xmlFreeDoc(document); }
};
using DocumentPtr = std::unique_ptr<xmlDoc, DocumentFree>;

inline const xmlChar* text(const char* value) { return reinterpret_cast<const xmlChar*>(value); }

inline bool isNamed(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && Xml().xmlStrcmp(node->name, text(name)) == 0;
}

// The attribute's text, empty when absent.
inline std::string attribute(const xmlNode* node, const char* name)
{
    xmlChar* value = Xml().xmlGetProp(node, text(name));
    if (!value)
        return {};
    std::string result(reinterpret_cast<const char*>(value));
    XmlFree(value);
    return result;
}

} // namespace olap::xml
