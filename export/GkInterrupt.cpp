// The process-wide stop flag; see GkInterrupt.h.
#include "export/GkInterrupt.h"

#include <atomic>

namespace {

// A signal handler may store to it only if no lock guards it.
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag must be lock-free");
std::atomic<bool> g_stop{false};

}  // namespace

void GkRequestStop()
{
    g_stop.store(true, std::memory_order_relaxed);
}

bool GkStopRequested()
{
    return g_stop.load(std::memory_order_relaxed);
}

void GkClearStop()
{
    g_stop.store(false, std::memory_order_relaxed);
}
