// SPDX-License-Identifier: MIT
#include "platform/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace orrelin {

namespace {

using Clock = std::chrono::steady_clock;

// The process's age now in milliseconds, from its start time in /proc (ticks since boot), or -1.
double ProcessAgeMs()
{
    std::FILE *file = std::fopen("/proc/self/stat", "r");
    if (!file)
        return -1;
    char text[1024] = {};
    const std::size_t read = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[read] = 0;
    // The command name may hold spaces and parentheses: the fields are counted after its last ')'.
    const char *p = std::strrchr(text, ')');
    if (!p)
        return -1;
    unsigned long long startTicks = 0;
    // p stands on the ')' that ends field 2 and each space begins the next field, so after twenty
    // spaces p is at the first digit of field 22, the start time.
    int field = 2;
    for (; *p && field < 22; ++p) {
        if (*p == ' ')
            ++field;
    }
    if (field != 22 || std::sscanf(p, "%llu", &startTicks) != 1)
        return -1;
    // Counted since boot with time asleep included, like the start ticks. At 100 ticks a second,
    // 5000 ticks are 50000 ms.
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs = double(boot.tv_sec) * 1000.0 + double(boot.tv_nsec) / 1e6;
    return nowMs - double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Built on the first TraceStartup call, so Start is the moment of that call. Done keeps the
// pointers, not copies: stage names must stay valid, as string literals do.
struct Trace {
    bool On = std::getenv("ORRELIN_TRACE_STARTUP") != nullptr;
    Clock::time_point Start = Clock::now();
    std::mutex Lock;
    std::vector<const char *> Done;
};

Trace &TheTrace()
{
    static Trace trace;
    return trace;
}

} // namespace

void TraceStartup(const char *stage)
{
    Trace &trace = TheTrace();
    if (!trace.On)
        return;
    // Taken before the lock, so waiting for another thread is not counted as start-up time.
    const Clock::time_point now = Clock::now();
    // Held over the search and the insertion, so two threads reaching one stage print it once.
    const std::lock_guard lock(trace.Lock);
    for (const char *done : trace.Done)
        if (std::strcmp(done, stage) == 0)
            return;
    if (trace.Done.empty())
        std::fprintf(stderr, "startup: process age at main() %.0f ms (10 ms ticks)\n", ProcessAgeMs());
    trace.Done.push_back(stage);
    std::fprintf(stderr, "startup: %8.1f ms  %s\n",
                 std::chrono::duration<double, std::milli>(now - trace.Start).count(), stage);
}

} // namespace orrelin
