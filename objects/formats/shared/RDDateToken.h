#pragma once
// The tokens a date picture is split into (objects/formats/DatePictureParser.h):
// a day, month, year, era or day-of-week element with the value it gives
// its option (dayType, monthType, yearType, eraType, dayOfWeekType), or a
// literal text. `RDDateTokenArray` owns its tokens: removing one deletes
// it, and so does the array's end.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

class RDDateToken : public CSObject {
    DECLARE_DYNAMIC(RDDateToken)
public:
    enum Kind : int32_t { Literal = 0, Day = 1, Month = 2, Year = 3, Era = 4, DayOfWeek = 5 };

    int32_t getKind() const { return m_kind; }
    // Day, month and year tokens are the date's elements.
    bool isDateElement() const { return m_kind == Day || m_kind == Month || m_kind == Year; }

protected:
    explicit RDDateToken(int32_t kind) : m_kind(kind) {}

private:
    int32_t m_kind;
};

// An element token and its option value.
class RDDateElementToken : public RDDateToken {
    DECLARE_DYNAMIC(RDDateElementToken)
public:
    int32_t getValue() const { return m_value; }

protected:
    RDDateElementToken(int32_t kind, int32_t value) : RDDateToken(kind), m_value(value) {}

private:
    int32_t m_value;
};

class RDDayToken : public RDDateElementToken {
    DECLARE_DYNAMIC(RDDayToken)
public:
    explicit RDDayToken(int32_t dayType) : RDDateElementToken(Day, dayType) {}
};

class RDMonthToken : public RDDateElementToken {
    DECLARE_DYNAMIC(RDMonthToken)
public:
    explicit RDMonthToken(int32_t monthType) : RDDateElementToken(Month, monthType) {}
};

class RDYearToken : public RDDateElementToken {
    DECLARE_DYNAMIC(RDYearToken)
public:
    explicit RDYearToken(int32_t yearType) : RDDateElementToken(Year, yearType) {}
};

class RDEraToken : public RDDateElementToken {
    DECLARE_DYNAMIC(RDEraToken)
public:
    explicit RDEraToken(int32_t eraType) : RDDateElementToken(Era, eraType) {}
};

class RDDayOfWeekToken : public RDDateElementToken {
    DECLARE_DYNAMIC(RDDayOfWeekToken)
public:
    explicit RDDayOfWeekToken(int32_t dayOfWeekType) : RDDateElementToken(DayOfWeek, dayOfWeekType) {}
};

class RDLiteralToken : public RDDateToken {
    DECLARE_DYNAMIC(RDLiteralToken)
public:
    explicit RDLiteralToken(const CString& text) : RDDateToken(Literal), m_text(text) {}

    const CString& getText() const { return m_text; }
    void setText(const CString& text) { m_text = text; }

private:
    CString m_text;
};

class RDDateTokenArray : public CSObjectArray {
    DECLARE_DYNAMIC(RDDateTokenArray)
public:
    RDDateTokenArray() = default;
    ~RDDateTokenArray() override;

    RDDateToken* tokenAt(int32_t index) const { return static_cast<RDDateToken*>(getAt(index)); }
    // The literal at `index`; none for another kind or an index outside.
    RDLiteralToken* literalAt(int32_t index) const;
    // Deletes the tokens from `first` to `last`, both included.
    void deleteRange(int32_t first, int32_t last);
};
