// The four entry points through which the main program starts, uses and stops
// the e-mail library. Nothing may throw across them.
#include <cstdint>

#define VELLOQ_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::uintptr_t g_hostWindow = 0;
}

VELLOQ_EXPORT void InitVelloq() {}

VELLOQ_EXPORT void LoadVelloq(std::uintptr_t host)
{
    g_hostWindow = host;
}

VELLOQ_EXPORT void SendMail(std::uintptr_t host, const char *, const char *, const char *, const char *)
{
    g_hostWindow = host;
}

VELLOQ_EXPORT void DestroyVelloq()
{
    g_hostWindow = 0;
}
