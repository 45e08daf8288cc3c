#pragma once
// A storage or stream of a compound file as it is held in memory. A stream
// keeps its size and the list of its sectors, in the mini stream (64-byte
// sectors) or in the file; the root keeps the mini stream's own sectors.
#include "platform/base/Guid.h"
#include "platform/storage/format/ElementName.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cfb {

class TransactionSnapshot;

struct Element {
    using Children = std::map<std::u16string, std::unique_ptr<Element>, ElementNameLess>;

    std::u16string name;
    bool isStorage = false;
    CLSID clsid;
    uint32_t stateBits = 0;
    uint64_t created = 0;
    uint64_t modified = 0;
    // Stream bytes (for the root: the mini stream).
    uint64_t size = 0;
    bool mini = false;
    std::vector<uint32_t> sectors;
    Children children;
    Element* parent = nullptr;

    // Kept on the working tree only: the open objects on this element and
    // the transacted storage open on it, if any.
    uint32_t openCount = 0;
    TransactionSnapshot* transaction = nullptr;

    Element() = default;
    // Frees the subtree without recursion, however deep it is.
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Element* child(const std::u16string& childName) const;
    // Adds `element` under its name (which must be free) and returns it.
    Element* adopt(std::unique_ptr<Element> element);
    // Whether this is `ancestor` or lies below it.
    bool within(const Element* ancestor) const;
};

// Copies the element's fields (not its open state).
void CopyElementFields(const Element& source, Element& target);

// Copies a subtree. `replacement` may give, for an element below the top,
// another subtree to copy in its place (a transaction's committed state).
std::unique_ptr<Element> CopyElementTree(const Element& source,
    const std::function<const Element*(const Element&)>& replacement = {});

// Calls `visit` for every element of the subtree, parents before children.
void ForEachElement(const Element& top, const std::function<void(const Element&)>& visit);

} // namespace cfb
