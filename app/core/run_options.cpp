// The run-wide option record.

#include "app/core/run_options.h"

namespace {
RunOptions g_run_options;
}

RunOptions& run_options() { return g_run_options; }

void ResetRunOptions() { g_run_options = RunOptions{}; }
