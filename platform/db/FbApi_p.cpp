/*
 * Gives the rest of the layer the Firebird client's master, util and dispatcher interfaces as
 * lazily made singletons, turns failed status vectors into DbError, builds parameter blocks and
 * converts dates and times. For SIGTERM and SIGINT, the handler only records the first signal and
 * posts a semaphore. A detached thread waiting on it runs fb_shutdown, whose finish callback,
 * registered in master(), re-raises the signal. provider() and util() go through master(), so that
 * callback is registered before they are first used.
 */
#include "platform/db/FbApi_p.h"

#include <QtCore/QStringList>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <semaphore.h>
#include <signal.h>

namespace db::fb {

namespace {

constexpr qint64 JulianDayOfFirebirdEpoch = 2400001; // 1858-11-17

QString formatStatus(Firebird::IStatus *status)
{
    // The client writes the text into a fixed 4096-byte buffer; it is cut to the returned length,
    // never past the buffer, and trailing NULs are dropped.
    QByteArray buffer(4096, '\0');
    const unsigned n = util()->formatStatus(buffer.data(), unsigned(buffer.size()), status);
    buffer.truncate(qMin<qsizetype>(n, buffer.size()));
    while (buffer.endsWith('\0'))
        buffer.chop(1);
    // The client starts every line after the first with "-".
    QStringList lines = QString::fromUtf8(buffer).split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1Char('-')))
            lines[i].remove(0, 1);
    }
    return lines.join(QLatin1Char('\n'));
}

// The termination signal caught, 0 before one comes.
std::atomic<int> caughtSignal{0};

sem_t &signalSemaphore()
{
    static sem_t semaphore;
    // sem_init runs once through this static; routeTerminationSignals() calls this before
    // installing the handler, so the handler never runs the initialization.
    static const bool made = (sem_init(&semaphore, 0, 0), true);
    Q_UNUSED(made);
    return semaphore;
}

// Default action, then re-raise, so the exit status shows the signal; should raise() return, the
// exit code is 128 + signal, e.g. 143 for SIGTERM (15).
[[noreturn]] void endAsSignalled()
{
    const int signal = caughtSignal.load();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

// Once the attachments are closed, the signal ends the process as it would
// without the library.
int endAfterSignal(const int reason, const int, void *)
{
    if (reason == fb_shutrsn_signal && caughtSignal.load() != 0)
        endAsSignalled();
    return 0;
}

// Only what is safe in a signal handler: the thread below does the work.
extern "C" void onTerminationSignal(int signal)
{
    int none = 0;
    // The exchange succeeds only while caughtSignal is 0, so only the first signal is recorded and
    // posted.
    if (caughtSignal.compare_exchange_strong(none, signal))
        sem_post(&signalSemaphore());
}

void closeDatabasesOnSignal()
{
    // A failed wait, such as one interrupted by a signal, is retried.
    while (sem_wait(&signalSemaphore()) != 0) {
    }
    // Closes every attachment (the callback above ends the process at its
    // finish); a shutdown that does not finish in time ends it all the same.
    fb_shutdown(10000, fb_shutrsn_signal);
    endAsSignalled();
}

} // namespace

Firebird::IMaster *master()
{
    static Firebird::IMaster *const m = [] {
        Firebird::IMaster *master = Firebird::fb_get_master_interface();
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, endAfterSignal, fb_shut_finish, nullptr);
        return master;
    }();
    return m;
}

void routeTerminationSignals()
{
    static const bool started = [] {
        signalSemaphore();
        std::thread(closeDatabasesOnSignal).detach();
        return true;
    }();
    Q_UNUSED(started);
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        // Any other handler, the client's included, is replaced; SA_RESTART lets interrupted
        // system calls resume rather than fail.
        if (current.sa_handler == onTerminationSignal)
            continue;
        struct sigaction ours {};
        ours.sa_handler = onTerminationSignal;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART;
        sigaction(signal, &ours, nullptr);
    }
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *const u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *provider()
{
    static Firebird::IProvider *const p = master()->getDispatcher();
    return p;
}

DbError toDbError(Firebird::IStatus *status)
{
    const intptr_t *v = status->getErrors();
    QList<qint64> codes;
    QString exceptionName;
    QString exceptionText;
    bool inException = false;
    int stringsAfterException = 0;
    // The vector holds pairs of kind and argument up to isc_arg_end, but isc_arg_cstring takes
    // three words (kind, length, pointer). After isc_except the first string is the exception name
    // and the second its text; later ones are skipped.
    for (const intptr_t *p = v; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        const intptr_t arg = *p++;
        switch (kind) {
        case isc_arg_gds:
            codes.append(qint64(arg));
            if (arg == isc_except)
                inException = true;
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
            // An exception raised in PSQL: its name, then its text, then where.
            if (inException) {
                const QString s = QString::fromUtf8(reinterpret_cast<const char *>(arg));
                if (stringsAfterException == 0)
                    exceptionName = s;
                else if (stringsAfterException == 1)
                    exceptionText = s;
                ++stringsAfterException;
            }
            break;
        case isc_arg_cstring:
            ++p; // length, then the pointer
            break;
        default:
            break;
        }
    }
    DbError e(isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(v)), codes, formatStatus(status));
    if (inException)
        e.setExceptionDetails(exceptionName, exceptionText);
    return e;
}

void Status::raise(LostSink *sink)
{
    DbError e = toDbError(this);
    // The sink hears of the loss before the throw, even if the caller catches the error.
    if (sink && e.isLostConnection())
        sink->connectionLost(e);
    throw e;
}

Xpb::Xpb(unsigned kind)
{
    // Each builder call checks its own Status without a sink, so a failure throws DbError but is
    // not reported as a lost connection.
    Status st;
    m_builder = util()->getXpbBuilder(&st, kind, nullptr, 0);
    st.check();
}

Xpb::~Xpb()
{
    if (m_builder)
        m_builder->dispose();
}

Xpb &Xpb::tag(unsigned char t)
{
    Status st;
    m_builder->insertTag(&st, t);
    st.check();
    return *this;
}

Xpb &Xpb::add(unsigned char t, int value)
{
    Status st;
    m_builder->insertInt(&st, t, value);
    st.check();
    return *this;
}

Xpb &Xpb::add(unsigned char t, const QByteArray &value)
{
    Status st;
    m_builder->insertBytes(&st, t, value.constData(), unsigned(value.size()));
    st.check();
    return *this;
}

unsigned Xpb::length()
{
    Status st;
    const unsigned n = m_builder->getBufferLength(&st);
    st.check();
    return n;
}

const unsigned char *Xpb::buffer()
{
    Status st;
    const unsigned char *b = m_builder->getBuffer(&st);
    st.check();
    return b;
}

ISC_DATE encodeDate(QDate d)
{
    // The epoch date encodes as 0, the day after it as 1.
    return ISC_DATE(d.toJulianDay() - JulianDayOfFirebirdEpoch);
}

QDate decodeDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + JulianDayOfFirebirdEpoch);
}

ISC_TIME encodeTime(QTime t)
{
    // Milliseconds times ten: 00:00:01.500 is 1500 ms, encoded as 15000.
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

QTime decodeTime(ISC_TIME t)
{
    // Integer division drops the last digit: 15009 decodes to 1500 ms.
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

} // namespace db::fb
