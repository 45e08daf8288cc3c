#include "platform/controls/StringItems.h"

#include "platform/nls/Locale.h"
#include "platform/nls/StringComparison.h"

#include <algorithm>

namespace {

int compareItemTexts(std::u16string_view a, std::u16string_view b)
{
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size()));
}

} // namespace

int StringItems::add(std::u16string text, bool sorted)
{
    size_t index = m_items.size();
    if (sorted) {
        index = 0;
        while (index < m_items.size() && compareItemTexts(m_items[index], text) != CSTR_GREATER_THAN)
            ++index;
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
    return static_cast<int>(index);
}

int StringItems::insert(int index, std::u16string text)
{
    if (index < -1 || index > count())
        return -1;
    if (index == -1)
        index = count();
    m_items.insert(m_items.begin() + index, std::move(text));
    return index;
}

bool StringItems::remove(int index)
{
    if (index < 0 || index >= count())
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

const std::u16string* StringItems::at(int index) const
{
    return index >= 0 && index < count() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

int StringItems::find(int after, std::u16string_view text, bool exact) const
{
    int total = count();
    int start = after < -1 || after >= total ? -1 : after;
    for (int step = 1; step <= total; ++step) {
        int index = (start + step) % total;
        std::u16string_view item = m_items[static_cast<size_t>(index)];
        if (!exact && item.size() >= text.size())
            item = item.substr(0, text.size());
        if (compareItemTexts(item, text) == CSTR_EQUAL)
            return index;
    }
    return -1;
}

LRESULT AnswerItemRequest(StringItems& items, int& selected, ItemRequest request, WPARAM wParam, LPARAM lParam,
                          bool sorted)
{
    auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
    auto text = reinterpret_cast<LPCWSTR>(lParam);
    // Only the requests that take a text read it: for the others lParam is
    // a buffer to fill or nothing, whose bytes hold no text to measure.
    auto given = [text] { return text ? std::u16string_view(text) : std::u16string_view(); };
    switch (request) {
    case ItemRequest::Add:
        return items.add(std::u16string(given()), sorted);
    case ItemRequest::Insert:
        return items.insert(index, std::u16string(given()));
    case ItemRequest::Delete:
        if (!items.remove(index))
            return -1;
        selected = selected == index ? -1 : selected > index ? selected - 1 : selected;
        return items.count();
    case ItemRequest::Reset:
        items.clear();
        selected = -1;
        return 0;
    case ItemRequest::SetSelection:
        selected = items.at(index) ? index : -1;
        return selected == index ? index : -1;
    case ItemRequest::GetSelection:
        return selected;
    case ItemRequest::GetText: {
        const std::u16string* item = items.at(index);
        if (!item || !text)
            return -1;
        std::copy(item->begin(), item->end(), reinterpret_cast<LPWSTR>(lParam));
        reinterpret_cast<LPWSTR>(lParam)[item->size()] = 0;
        return static_cast<LRESULT>(item->size());
    }
    case ItemRequest::GetTextLength: {
        const std::u16string* item = items.at(index);
        return item ? static_cast<LRESULT>(item->size()) : -1;
    }
    case ItemRequest::Count:
        return items.count();
    case ItemRequest::Find:
    case ItemRequest::FindExact:
        return items.find(index, given(), request == ItemRequest::FindExact);
    case ItemRequest::Select: {
        int found = items.find(index, given(), false);
        if (found >= 0)
            selected = found;
        return found;
    }
    }
    return -1;
}
