#include "platform/storage/format/Element.h"

#include <utility>

namespace cfb {

Element::~Element()
{
    // The descendants wait in one multimap, their map nodes moved over
    // rather than copied: moving nodes allocates nothing, so freeing a tree
    // however deep works when memory has run out.
    std::multimap<std::u16string, std::unique_ptr<Element>, ElementNameLess> pending;
    pending.merge(children);
    while (!pending.empty()) {
        auto node = pending.extract(pending.begin());
        pending.merge(node.mapped()->children);
    }
}

Element* Element::child(const std::u16string& childName) const
{
    auto found = children.find(childName);
    return found == children.end() ? nullptr : found->second.get();
}

Element* Element::adopt(std::unique_ptr<Element> element)
{
    element->parent = this;
    Element* adopted = element.get();
    children.emplace(adopted->name, std::move(element));
    return adopted;
}

bool Element::within(const Element* ancestor) const
{
    for (const Element* element = this; element; element = element->parent) {
        if (element == ancestor)
            return true;
    }
    return false;
}

void CopyElementFields(const Element& source, Element& target)
{
    target.name = source.name;
    target.isStorage = source.isStorage;
    target.clsid = source.clsid;
    target.stateBits = source.stateBits;
    target.created = source.created;
    target.modified = source.modified;
    target.size = source.size;
    target.mini = source.mini;
    target.sectors = source.sectors;
}

std::unique_ptr<Element> CopyElementTree(const Element& source,
    const std::function<const Element*(const Element&)>& replacement)
{
    auto top = std::make_unique<Element>();
    CopyElementFields(source, *top);
    std::vector<std::pair<const Element*, Element*>> pending{{&source, top.get()}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        for (const auto& entry : from->children) {
            const Element* original = entry.second.get();
            if (replacement) {
                if (const Element* replaced = replacement(*original))
                    original = replaced;
            }
            auto copy = std::make_unique<Element>();
            CopyElementFields(*original, *copy);
            Element* added = to->adopt(std::move(copy));
            if (!original->children.empty())
                pending.emplace_back(original, added);
        }
    }
    return top;
}

void ForEachElement(const Element& top, const std::function<void(const Element&)>& visit)
{
    // Walked through the parent links rather than a list of its own, so it
    // needs no memory: a tree's sectors are released this way in
    // destructors, also when memory has run out.
    const Element* element = &top;
    for (;;) {
        visit(*element);
        if (!element->children.empty()) {
            element = element->children.begin()->second.get();
            continue;
        }
        // Up to the nearest element that has a next sibling, below `top`.
        for (;;) {
            if (element == &top)
                return;
            const Element::Children& siblings = element->parent->children;
            const auto next = siblings.upper_bound(element->name);
            if (next != siblings.end()) {
                element = next->second.get();
                break;
            }
            element = element->parent;
        }
    }
}

} // namespace cfb
