// SPDX-License-Identifier: MIT
#pragma once

namespace orrelin {

// With ORRELIN_TRACE_STARTUP set in the environment, prints on standard error how many
// milliseconds after main() began each stage of start-up was reached (the first time only), so
// the time to the first picture can be taken apart stage by stage. Costs one test of a flag
// otherwise. The first line also gives the process's age at main(), counted by the kernel in
// ticks (10 ms), which is what the dynamic loader and the static constructors took.
void TraceStartup(const char *stage);

} // namespace orrelin
