#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>

namespace mail {

class TAllBoxList;

// What a POP3 run needs of its account, taken on the GUI thread before the
// run starts, so that the run reads no setting and no box.
struct Pop3Snapshot
{
    QString account; // the "User.ini" section, the account's folder, the text of error notices
    QString host;
    quint16 port = 110;
    // TLS from the first byte (POP3S, port 995); otherwise STLS when offered.
    bool implicitTls = false;
    QString user;
    QString password; // deciphered; never logged or shown
    // Errors go to the mail centre as receive errors instead of the
    // progress window's list; an empty user or password still connects.
    bool background = false;
    bool delAfterRead = false; // "DelAfterRead"
    bool autoDelVirus = false; // "AutoDelVirus"
    QStringList junkRules;     // "kind:value"
    QStringList routes;        // "address=box path" ("AutoRecvTo")
    QSet<QString> knownUids;   // held by the account's boxes (AccountUids)
    QString mailRoot;
    QString cacheFolder; // where the host notice's parts are written
    // A message larger than this (by its LIST size) stays on the server.
    qint64 maxMessageBytes = qint64(256) << 20;
    std::chrono::milliseconds connectTimeout{20000};
    std::chrono::milliseconds replyTimeout{180000};

    [[nodiscard]] QString inboxPath() const { return account + QStringLiteral("\\收件箱"); }

    // The server ids held by the boxes of account, loaded or not: every box
    // folder below the account's folder on disk and every listed box of the
    // account, except the outbox and the sent box. Ids are unique per server
    // only, so other accounts' boxes are not looked at. Loads the boxes.
    [[nodiscard]] static QSet<QString> AccountUids(TAllBoxList &boxes, const QString &account);
};

} // namespace mail
