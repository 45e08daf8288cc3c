#include "platform/storage/Element.h"

#include <utility>

namespace cfb {

Element::~Element()
{
    std::vector<std::unique_ptr<Element>> pending;
    for (auto& entry : children)
        pending.push_back(std::move(entry.second));
    children.clear();
    while (!pending.empty()) {
        std::unique_ptr<Element> element = std::move(pending.back());
        pending.pop_back();
        for (auto& entry : element->children)
            pending.push_back(std::move(entry.second));
        element->children.clear();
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
    std::vector<const Element*> pending{&top};
    while (!pending.empty()) {
        const Element* element = pending.back();
        pending.pop_back();
        visit(*element);
        for (const auto& entry : element->children)
            pending.push_back(entry.second.get());
    }
}

} // namespace cfb
