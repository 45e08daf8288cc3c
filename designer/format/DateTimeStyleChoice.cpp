/*
 * Keeps a list of style entries in step with the four formats being edited. After setup has taken
 * the formats, fillStyleList builds the entries, and selectMatchingStyle then looks for the one
 * that equals the formats or adds the custom entry. onStyleChanged goes the other way and writes
 * the chosen entry into the formats. Two lists run in parallel, entry texts and catalogue indexes,
 * and the custom entry is the one text without an index.
 */
#include "designer/format/DateTimeStyleChoice.h"

DateTimeStyleChoice::DateTimeStyleChoice(const VDefaultFieldFormatSettings* settings)
    : m_settings(settings), m_styles(settings)
{
}

void DateTimeStyleChoice::setup(RDCommonFieldFormat* common, RDDateTimeFieldFormat* dateTime,
    RDDateFieldFormat* date, RDTimeFieldFormat* time, int32_t valueType)
{
    m_common = common;
    m_dateTime = dateTime;
    m_date = date;
    m_time = time;
    m_valueType = valueType;
    // Copies through all four pointers, so none may be null here.
    keepCustomCopies();
    m_hadFormulas = DateTimeStyleInfo::hasConditionFormulas(dateTime, date, time);
}

void DateTimeStyleChoice::keepCustomCopies()
{
    m_savedCommon = *m_common;
    m_savedDateTime = *m_dateTime;
    m_savedDate = *m_date;
    m_savedTime = *m_time;
}

void DateTimeStyleChoice::fillStyleList()
{
    m_entries.clear();
    m_styleOfEntry.clear();
    m_selected = -1;
    bool systemTimeListed = false;
    for (int32_t i = 0; i < m_styles.getStyleCount(); ++i) {
        const int32_t type = m_styles.getValueType(i);
        // Several system default rows would look alike to a time field, so the first stands for
        // them and the rest are skipped.
        if (m_valueType == 10 && type == DateTimeStyleInfo::SystemDefaultType) {
            if (!systemTimeListed) {
                CString text;
                text.LoadString(SystemDefaultTimeTextId);
                m_entries.push_back(text);
                m_styleOfEntry.push_back(i);
                systemTimeListed = true;
            }
            continue;
        }
        if (m_valueType == 15 || type == m_valueType
            || (type == DateTimeStyleInfo::SystemDefaultType && m_valueType != 10)) {
            m_entries.push_back(m_styles.getStyleName(i));
            m_styleOfEntry.push_back(i);
        }
    }
}

int32_t DateTimeStyleChoice::findMatch() const
{
    switch (m_valueType) {
    case 9:
        return m_styles.findMatchingStyle(m_common, nullptr, m_date, nullptr);
    case 10:
        return m_styles.findMatchingStyle(m_common, nullptr, nullptr, m_time);
    default:
        return m_styles.findMatchingStyle(m_common, m_dateTime, m_date, m_time);
    }
}

void DateTimeStyleChoice::selectMatchingStyle()
{
    const int32_t match = findMatch();
    int32_t listed = -1;
    // The match is a catalogue index and must be turned into a list position: with listed styles
    // 2, 5 and 7, match 5 gives position 1.
    for (size_t k = 0; match >= 0 && k < m_styleOfEntry.size() && listed < 0; ++k) {
        if (m_styleOfEntry[k] == match)
            listed = static_cast<int32_t>(k);
    }
    if (listed >= 0) {
        m_selected = listed;
        // A match means the formulas checked are gone by now, while the flag still tells that they
        // were there.
        if (m_hadFormulas)
            m_formulasWillBeLost = true;
        return;
    }
    // No style, or one the list does not show: the formats are a style of
    // their own.
    if (!customListed()) {
        CString text;
        text.LoadString(CustomStyleTextId);
        m_entries.push_back(text);
    }
    m_selected = static_cast<int32_t>(m_entries.size()) - 1;
    // The copies are renewed so that choosing the custom entry later returns to the present
    // formats, not to those given to setup.
    keepCustomCopies();
    m_hadFormulas = DateTimeStyleInfo::hasConditionFormulas(m_dateTime, m_date, m_time);
    m_formulasWillBeLost = false;
}

void DateTimeStyleChoice::onStyleChanged(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_entries.size()))
        return;
    m_selected = index;
    // Indexes below the style count have a style; with 6 styles, index 6 is the custom entry and
    // falls through to the restore below.
    if (index < shownStyleCount()) {
        const int32_t style = styleAt(index);
        const int32_t kind = m_styles.getWindowsDefaultKind(style);
        if (kind == DateTimeStyleInfo::CustomKind)
            (void)m_styles.applyStyle(style, m_common, m_dateTime, m_date, m_time);
        else
            (void)DateTimeStyleInfo::applyWindowsDefaultStyle(m_settings, kind == DateTimeStyleInfo::WindowsDefaultLong,
                m_common, m_dateTime, m_date, m_time);
        if (m_hadFormulas)
            m_formulasWillBeLost = true;
        return;
    }
    *m_common = m_savedCommon;
    *m_dateTime = m_savedDateTime;
    *m_date = m_savedDate;
    *m_time = m_savedTime;
    m_formulasWillBeLost = false;
}
