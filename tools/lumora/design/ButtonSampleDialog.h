#pragma once
// `lumora design --dialog button-sample`: the image buttons in each style
// of their style strings, the chart layouts a latching picker of four.
#include "tools/lumora/design/DesignDialogs.h"

// Runs the sample; on OK the layout picked last ("layout: 3"), or none.
int RunButtonSample(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
