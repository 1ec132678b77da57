#pragma once

#include <QStringList>

#include <functional>

// The SMS compose window addressed to a list of numbers, as the windows of
// other folders reach it: the messaging folder registers its opener here.
// Until one is registered the request does nothing.
class SmsToListHook
{
public:
    // The numbers and, by position, the names shown beside them.
    using Opener = std::function<void(const QStringList &phones, const QStringList &names)>;

    static void setOpener(Opener opener);
    [[nodiscard]] static bool isRegistered();
    static void ShowSendSmsToList(const QStringList &phones, const QStringList &names);
};
