#pragma once

#include <QString>

#include "platform/win/WindowHandle.h"

// The e-mail library's four exports, linked at load time (libVelloq.so).
// Texts are zero-terminated GBK and stay the caller's.
extern "C" {
void InitVelloq();
void LoadVelloq(win::WindowHandle host);
void SendMail(win::WindowHandle host, const char *to, const char *bcc, const char *subject, const char *mode);
void DestroyVelloq();
}

// How the program calls the library: the exports, unless a test puts its own
// functions in their place.
struct VelloqApi
{
    void (*InitVelloq)() = ::InitVelloq;
    void (*LoadVelloq)(win::WindowHandle) = ::LoadVelloq;
    void (*SendMail)(win::WindowHandle, const char *, const char *, const char *, const char *) = ::SendMail;
    void (*DestroyVelloq)() = ::DestroyVelloq;
};

VelloqApi &velloq();

// A compose window of the e-mail library addressed to the comma-separated
// recipients, for the main window. The template code "L0000001" (a
// quotation) loads the mail template "biaojia"; any other code none. The
// third argument is not read.
void SendMailTo(const QString &to, const QString &bcc, const QString &unused, const QString &subject,
                const QString &templateCode);
