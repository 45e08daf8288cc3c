#pragma once
// Named things (variables, declarations) by name, so that finding one does
// not compare its name with every other's: a formula may declare thousands,
// and each declaration and use looks its name up.
//
// Names compare by the locale without case, so the index only narrows a
// search and the caller compares. A plain name (FoldedPlainFormulaName) is
// filed under its folded form, which every plain name equal to it shares;
// any other name may equal names of either form (a ligature, a full-width
// letter), so those are filed in one list that every search reads too, and
// a search for one of them narrows nothing.
#include "formula/names/FormulaNameTables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

template <class Named>
class FormulaNameIndex {
public:
    // Files `named` under `name`, after everything filed before it.
    void add(Named* named, const CString& name)
    {
        const Entry entry{m_added++, named};
        std::u16string key = FoldedPlainFormulaName(name.GetString());
        if (key.empty())
            m_others.push_back(entry);
        else
            m_plain[std::move(key)].push_back(entry);
    }
    // Takes out what was filed under `name`.
    void remove(const Named* named, const CString& name)
    {
        const std::u16string key = FoldedPlainFormulaName(name.GetString());
        if (key.empty()) {
            removeFrom(m_others, named);
            return;
        }
        const auto found = m_plain.find(key);
        if (found == m_plain.end())
            return;
        removeFrom(found->second, named);
        if (found->second.empty())
            m_plain.erase(found);
    }
    void clear()
    {
        m_plain.clear();
        m_others.clear();
    }
    // What may be called `name`, in the order it was filed; false when the
    // name narrows nothing and everything must be compared.
    bool candidatesFor(const CString& name, std::vector<Named*>& candidates) const
    {
        candidates.clear();
        const std::u16string key = FoldedPlainFormulaName(name.GetString());
        if (key.empty())
            return false;
        const auto found = m_plain.find(key);
        const std::vector<Entry> none;
        const std::vector<Entry>& plain = found == m_plain.end() ? none : found->second;
        // Both lists are in filing order; merged, so that the first
        // candidate that matches is the first filed that does.
        candidates.reserve(plain.size() + m_others.size());
        auto p = plain.begin();
        auto o = m_others.begin();
        while (p != plain.end() || o != m_others.end()) {
            const bool takePlain = o == m_others.end() || (p != plain.end() && p->order < o->order);
            candidates.push_back(takePlain ? (p++)->named : (o++)->named);
        }
        return true;
    }

private:
    struct Entry {
        uint64_t order;
        Named* named;
    };
    static void removeFrom(std::vector<Entry>& entries, const Named* named)
    {
        // From the back: what is taken out is mostly what came last.
        const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                        [named](const Entry& entry) { return entry.named == named; });
        if (found != entries.rend())
            entries.erase(std::next(found).base());
    }

    std::unordered_map<std::u16string, std::vector<Entry>> m_plain;
    std::vector<Entry> m_others;
    uint64_t m_added = 0;
};
