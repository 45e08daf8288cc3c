/*
 * Decides whether two OLAP connection texts mean the same connection. Each text is cut into a head
 * before the first ";", a list of items, and a tail after the first "#" that follows the head.
 * Heads and tails must match exactly; items may differ in order, letter case and credentials.
 */
#include "report/olap/OlapConnectionEquivalence.h"

#include "report/olap/OlapConnectionCredentials.h"

#include <map>
#include <string>
#include <string_view>

namespace {

std::u16string upper(std::u16string_view text)
{
    std::u16string result(text);
    // Only a to z are changed; other letters still compare by case.
    for (char16_t& c : result)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return result;
}

// Key (upper case) to value (upper case, for comparison without case).
std::map<std::u16string, std::u16string> itemsOf(std::u16string_view rest)
{
    std::map<std::u16string, std::u16string> items;
    for (const std::u16string_view item : SplitOlapConnectionItems(rest)) {
        if (TrimOlapConnectionText(item).empty())
            continue;
        const size_t equals = item.find(u'=');
        // Without "=" the position is npos and substr takes the whole item as key, so "A" and "A="
        // both give key A with an empty value.
        const std::u16string_view key = TrimOlapConnectionText(item.substr(0, equals));
        const std::u16string_view value = equals == std::u16string_view::npos ? std::u16string_view()
                                                                               : UnquoteOlapConnectionValue(item.substr(equals + 1));
        // emplace keeps the first of repeated keys: "A=1;a=2" gives A with 1.
        items.emplace(upper(key), upper(value));
    }
    return items;
}

// Every item of `from` that is no credential is in `to` with an equal value,
// and is taken out of it.
bool coveredBy(const std::map<std::u16string, std::u16string>& from, std::map<std::u16string, std::u16string>& to)
{
    for (const auto& [key, value] : from) {
        if (IsOlapCredentialKey(key))
            continue;
        const auto found = to.find(key);
        if (found == to.end() || found->second != value)
            return false;
        to.erase(found);
    }
    return true;
}

} // namespace

bool AreOlapConnectionTextsEquivalent(const CString& first, const CString& second)
{
    const std::u16string_view one = first.view();
    const std::u16string_view two = second.view();
    const size_t oneSplit = one.find(u';');
    const size_t twoSplit = two.find(u';');
    if (one.substr(0, oneSplit) != two.substr(0, twoSplit))
        return false;
    std::u16string_view oneRest = oneSplit == std::u16string_view::npos ? std::u16string_view() : one.substr(oneSplit + 1);
    std::u16string_view twoRest = twoSplit == std::u16string_view::npos ? std::u16string_view() : two.substr(twoSplit + 1);
    const size_t oneHash = oneRest.find(u'#');
    const size_t twoHash = twoRest.find(u'#');
    // A "#" in just one text makes them differ, even with nothing after it.
    if ((oneHash == std::u16string_view::npos) != (twoHash == std::u16string_view::npos))
        return false;
    if (oneHash != std::u16string_view::npos) {
        if (oneRest.substr(oneHash + 1) != twoRest.substr(twoHash + 1))
            return false;
        oneRest = oneRest.substr(0, oneHash);
        twoRest = twoRest.substr(0, twoHash);
    }
    const auto oneItems = itemsOf(oneRest);
    auto twoItems = itemsOf(twoRest);
    // The second pass needs a full copy to take items from, since the first pass removes matches
    // only from the second text's map.
    auto oneLeft = oneItems;
    if (!coveredBy(oneItems, twoItems))
        return false;
    // What remains of the second text is its credentials and items the first lacks. With A=1
    // against A=1;B=2, B remains, is not found, and the result is false.
    return coveredBy(twoItems, oneLeft);
}
