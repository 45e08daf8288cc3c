/*
 * Runs the state of a parameter dialog without a window: values move from public fields into
 * control copies on opening, and back on a name change and on acceptance. Choosing a value type
 * rewrites the default value from a replaceable clock and the user's locale. OnInitDialog must run
 * before the controls are used, since the constructor loads only the list texts. Typing a name
 * already writes the fields, so they can change before OK.
 */
#include "database/dialogs/CSQLParameter.h"

#include "platform/nls/Locale.h"
#include "platform/user/MessageBox.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// The one clock slot of the process; the reference lets setClock write it, and null means the
// system time.
CSQLParameter::Clock& installedClock()
{
    static CSQLParameter::Clock clock = nullptr;
    return clock;
}

std::time_t currentTime()
{
    const CSQLParameter::Clock clock = installedClock();
    return clock ? clock() : std::time(nullptr);
}

enum class DateParts { DateOnly, DateAndTime, TimeOnly };

// The local time written as the user's locale writes dates and times.
CString localeDateText(std::time_t when, DateParts parts)
{
    const icu::Locale locale(LocalePosixName(GetUserDefaultLCID()).c_str());
    std::unique_ptr<icu::DateFormat> format;
    switch (parts) {
    case DateParts::DateOnly:
        format.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
        break;
    case DateParts::DateAndTime:
        format.reset(
            icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kMedium, locale));
        break;
    case DateParts::TimeOnly:
        format.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
        break;
    }
    if (!format)
        return CString();
    icu::UnicodeString text;
    // ICU counts a date in milliseconds, so the seconds are multiplied by 1000: 60 seconds become
    // 60000.0. The text comes out in ICU's default time zone.
    format->format(static_cast<UDate>(when) * 1000.0, text);
    return CString(std::u16string(text.getBuffer(), static_cast<size_t>(text.length())));
}

} // namespace

CSQLParameter::CSQLParameter()
{
    // Relies on the texts being numbered in enum order: Boolean is 20555 + 0, Time is 20555 + 6 =
    // 20561.
    for (int32_t i = 0; i < ValueTypeCount; ++i)
        m_valueTypeTexts[i].LoadString(FirstValueTypeText + static_cast<uint32_t>(i));
}

CSQLParameter::Clock CSQLParameter::setClock(Clock clock)
{
    Clock previous = installedClock();
    installedClock() = clock;
    return previous;
}

CString CSQLParameter::defaultValueFor(int32_t valueType, std::time_t now)
{
    switch (valueType) {
    case Boolean:
        return u"True";
    case Date:
        return localeDateText(now, DateParts::DateOnly);
    case DateTime:
        return localeDateText(now, DateParts::DateAndTime);
    case Time:
        return localeDateText(now, DateParts::TimeOnly);
    // Currency, Number, String and an index outside the list start with no text.
    default:
        return CString();
    }
}

void CSQLParameter::OnInitDialog()
{
    m_nameControl = m_name;
    m_promptingTextControl = m_promptingText;
    m_defaultValueControl = m_defaultValue;
    m_okEnabled = !m_name.IsEmpty();
    // A stored type outside 0 to 6 shows as -1, no selection.
    m_selectedValueType = m_valueType >= 0 && m_valueType < ValueTypeCount ? m_valueType : -1;
    m_focusControl = NameControl;
}

void CSQLParameter::setControlText(int32_t control, const CString& text)
{
    switch (control) {
    case NameControl:
        // The name takes this route so that OK follows it; the other two texts reach the fields at
        // the next exchange.
        onNameChanged(text);
        break;
    case PromptingTextControl:
        m_promptingTextControl = text;
        break;
    case DefaultValueControl:
        m_defaultValueControl = text;
        break;
    default:
        break;
    }
}

const CString& CSQLParameter::getControlText(int32_t control) const
{
    // Static because a reference is returned and must outlive the call.
    static const CString none;
    switch (control) {
    case NameControl:
        return m_nameControl;
    case PromptingTextControl:
        return m_promptingTextControl;
    case DefaultValueControl:
        return m_defaultValueControl;
    default:
        return none;
    }
}

void CSQLParameter::onNameChanged(const CString& nameText)
{
    m_nameControl = nameText;
    // Moves all three controls, not just the name, and has to come first because the OK test reads
    // m_name.
    DoDataExchange();
    m_okEnabled = !m_name.IsEmpty();
}

void CSQLParameter::onValueTypeSelected(int32_t index)
{
    if (index < 0 || index >= ValueTypeCount)
        return;
    m_selectedValueType = index;
    // The type reaches its field at once, while the new default value waits in its control for the
    // next exchange.
    m_valueType = index;
    m_defaultValueControl = defaultValueFor(index, currentTime());
    m_focusControl = DefaultValueControl;
}

bool CSQLParameter::OnOK()
{
    const auto refuse = [](uint32_t textId) {
        CString text;
        CString caption;
        text.LoadString(textId);
        caption.LoadString(NameTakenCaption);
        MessageBoxW(nullptr, text, caption, MB_OK);
        return false;
    };
    // A brace in a name would end or start a mark inside the command's text.
    if (m_nameControl.Find(u'{') >= 0 || m_nameControl.Find(u'}') >= 0)
        return refuse(BracedNameText);
    // A refusal returns before the exchange below. With "Region" taken, "region" is refused too.
    for (int32_t i = 0; i < m_takenNames.getSize(); ++i) {
        if (m_nameControl.CompareNoCase(m_takenNames.getAt(i)) == 0)
            return refuse(NameTakenText);
    }
    m_valueType = m_selectedValueType;
    DoDataExchange();
    return true;
}

void CSQLParameter::DoDataExchange()
{
    m_name = m_nameControl;
    m_promptingText = m_promptingTextControl;
    m_defaultValue = m_defaultValueControl;
}
