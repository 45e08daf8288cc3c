#pragma once
// What the Time page of the field format sheets edits, apart from its
// window: the time part of a field format (clock, AM/PM place and texts,
// hour, minute and second kinds, the two separators) and the common
// format's Use System Default Format. Over a selection a value that
// differs is mixed: -1 for the indexes, 2 for the check box, an empty text
// for the strings; an empty string of the format itself is shown as "None".
//
// The page writes every change straight back into the formats it was
// given (store), setting the set-mask bit of each value it holds and
// clearing the bit of each mixed one.
#include "designer/format/ConditionFormulaButton.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDCommonFieldFormat;
class RDTimeFieldFormat;

class TimeFieldFormatValues {
public:
    static constexpr int32_t Mixed = -1;
    static constexpr int32_t MixedCheck = 2;
    // "None", the text shown for an empty AM, PM or separator string.
    static constexpr UINT NoneTextId = 26001;

    using Formula = ConditionFormulaButton;
    static constexpr int FormulaCount = 9;
    static const Formula Formulas[FormulaCount];

    // The members from the formats; the first call also remembers the
    // format's strings (those it holds) as the ones the combos offer.
    void load(const RDCommonFieldFormat& common, const RDTimeFieldFormat& time);
    void rememberInitialStrings(const RDTimeFieldFormat& time);
    void store(RDCommonFieldFormat& common, RDTimeFieldFormat& time) const;

    // The AM/PM controls apply to a 12-hour clock only.
    bool amPmEnabled() const { return timeBase == 0; }

    // The handlers' rules: a changed clock, a text or an index chosen by the
    // user leave the system default behind.
    void clockChosen(int32_t base);
    void valueChosen() { useSystemDefault = 0; }
    // Use System Default ticked: the time values are the defaults of the
    // value type (the formulas stay); false when there are no defaults, and
    // then nothing but the box changes.
    bool takeSystemDefaults(RDTimeFieldFormat& time, int32_t valueType);

    int32_t symbolPosition = Mixed;
    int32_t hour = Mixed;
    int32_t minute = Mixed;
    int32_t second = Mixed;
    int32_t timeBase = Mixed;
    int32_t useSystemDefault = MixedCheck;
    CString amString;
    CString pmString;
    CString hourMinuteSeparator;
    CString minuteSecondSeparator;
    CString initialAmString;
    CString initialPmString;
    CString initialHourMinuteSeparator;
    CString initialMinuteSecondSeparator;
};

// "None" from the string table.
CString TimeFormatNoneText();
