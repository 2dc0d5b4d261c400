/*
 * Keeps the installed progress sink, and substitutes a do-nothing one whenever null is installed.
 */
#include "platform/base/progress.h"

namespace {
ProgressSink g_silent;
ProgressSink* g_sink = &g_silent;
}  // namespace

ProgressSink& Progress() { return *g_sink; }

void SetProgressSink(ProgressSink* sink) { g_sink = sink ? sink : &g_silent; }
