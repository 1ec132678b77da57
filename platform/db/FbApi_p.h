#pragma once

// Private to platform/db: the Firebird client interface and the one place
// where a failed call becomes a DbError. Included by .cpp files of this folder
// only; public headers never see firebird/Interface.h.

#include "platform/db/DbError.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>

#include <firebird/Interface.h>
#include <ibase.h>

namespace db::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();
// The dispatcher, which routes an attachment to the embedded engine or to the
// network client by the configuration passed with it.
Firebird::IProvider *provider();

// Makes SIGTERM and SIGINT close every attachment (rolling back what was not
// committed) and then end the process as the signal would. The client
// library installs a handler of its own with its first attachment, whose
// signal can be lost while its shutdown thread is not yet waiting; this puts
// ours in its place (again, should the library have reinstalled it). Called
// after each attachment is made.
void routeTerminationSignals();

// Told when a call fails because the connection is gone.
class LostSink
{
public:
    virtual void connectionLost(const DbError &error) = 0;

protected:
    ~LostSink() = default;
};

// A status for one or a few calls. check() turns a failure into a DbError,
// reporting a lost connection to the sink first: the single wrapper point of
// the layer.
class Status : public Firebird::CheckStatusWrapper
{
public:
    Status() : CheckStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    [[nodiscard]] bool failed() const { return (getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void check(LostSink *sink = nullptr)
    {
        if (failed())
            raise(sink);
    }
    [[noreturn]] void raise(LostSink *sink);
};

// The DbError for a failed status vector.
DbError toDbError(Firebird::IStatus *status);

// A parameter block (DPB, TPB, SPB) built through the client's builder.
class Xpb
{
public:
    explicit Xpb(unsigned kind);
    ~Xpb();
    Xpb(const Xpb &) = delete;
    Xpb &operator=(const Xpb &) = delete;

    Xpb &tag(unsigned char t);
    Xpb &add(unsigned char t, int value);
    Xpb &add(unsigned char t, const QByteArray &value);
    Xpb &add(unsigned char t, const QString &value) { return add(t, value.toUtf8()); }
    [[nodiscard]] unsigned length();
    [[nodiscard]] const unsigned char *buffer();

private:
    Firebird::IXpbBuilder *m_builder = nullptr;
};

// Firebird dates count days from 1858-11-17; times count 1/10000 seconds.
ISC_DATE encodeDate(QDate d);
QDate decodeDate(ISC_DATE d);
ISC_TIME encodeTime(QTime t);
QTime decodeTime(ISC_TIME t);

} // namespace db::fb
