#pragma once
// `lumora design --dialog word-options`: the completion popup on the
// words of the formula editor's trees that begin with "Ro"; on OK it
// prints the word taken.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunWordOptionsDesignDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
