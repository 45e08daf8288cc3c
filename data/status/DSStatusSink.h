#pragma once
// The data engine's status sinks. DSStatusSink is the common base the engine
// hands to long operations; like the foundation's base it ignores every
// report. The sinks below give the reports meaning for one receiver each.
#include "foundation/utilities/CSStatusSink.h"
#include "platform/mfc/core/CString.h"

#include <initializer_list>

class MessageArgument;

class DSStatusSink : public CSStatusSink {
    DECLARE_DYNAMIC(DSStatusSink)
public:
    DSStatusSink() = default;

protected:
    ~DSStatusSink() override = default;
};

// String `id` of the table with its inserts; empty when it is missing or its
// inserts do not fit.
CString FormatStatusText(uint32_t id, std::initializer_list<MessageArgument> arguments);
// A 32-bit number in decimal, as the dialogs and the counting form show it.
CString StatusNumberText(int32_t number);
