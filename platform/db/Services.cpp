/*
 * Runs backup and restore through the Firebird service manager. run() attaches to the manager that
 * the connection string names, sending the user and, for a server, the password. It lets the
 * caller's builder fill the start block, starts the action, and passes the verbose output on line
 * by line through readLines. It then polls until the service no longer reports running, and only
 * then detaches. backup() and restore() supply the action tag and its parameters through that
 * builder.
 */
#include "platform/db/Services.h"

#include "platform/db/FbApi_p.h"
#include "platform/db/Trace.h"

#include <QThread>

namespace db {

// The start block of one service action.
class ServiceRequest : public fb::Xpb
{
public:
    ServiceRequest() : fb::Xpb(Firebird::IXpbBuilder::SPB_START) {}
};

namespace {

// The path as the service manager reads it: the local file for the embedded
// engine, the path or alias as the server knows it otherwise.
QString servicePath(const ConnectionString &cs)
{
    return cs.isEmbedded() ? cs.clientTarget() : cs.database();
}

// Reads the service's output until it ends, line by line.
void readLines(Firebird::IService *svc, const Services::Progress &progress)
{
    const unsigned char items[] = {isc_info_svc_line};
    QByteArray buffer(16384, '\0');
    for (;;) {
        fb::Status st;
        svc->query(&st, 0, nullptr, sizeof items, items, unsigned(buffer.size()),
                   reinterpret_cast<unsigned char *>(buffer.data()));
        st.check();
        const auto *p = reinterpret_cast<const unsigned char *>(buffer.constData());
        const auto *end = p + buffer.size();
        bool finished = false;
        bool gotLine = false;
        // A reply is a run of items ending in isc_info_end. A line item carries a two-byte length
        // and that many bytes of UTF-8 text, and a zero length marks the end of the output.
        // Truncated, not-ready and timeout items lead to another query; any other item stops
        // parsing this reply.
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_line) {
                const auto len = unsigned(isc_portable_integer(p, 2));
                p += 2;
                if (len == 0) {
                    finished = true;
                } else {
                    gotLine = true;
                    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(p), int(len));
                    if (progress)
                        progress(line);
                }
                p += len;
            } else if (item == isc_info_truncated || item == isc_info_data_not_ready
                       || item == isc_info_svc_timeout) {
                // Ask again.
            } else {
                break;
            }
        }
        // The loop returns only on a reply that marks the end and carried no line. A reply holding
        // both lines and the end mark is followed by one more query.
        if (finished && !gotLine)
            return;
    }
}

// Waits until the service has really ended. Its output can end before its
// last step: a restore brings the new database online after its last line,
// and an attach in that moment finds it shut down.
void waitUntilDone(Firebird::IService *svc)
{
    const unsigned char items[] = {isc_info_svc_running};
    unsigned char buffer[64];
    // Polls every 10 ms for at most 6000 rounds, about a minute. The service counts as done when
    // the reply lacks the running item or its 4-byte value is 0. After the last round the function
    // returns without an error.
    for (int i = 0; i < 6000; ++i) {
        fb::Status st;
        svc->query(&st, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        st.check();
        if (buffer[0] != isc_info_svc_running || isc_portable_integer(buffer + 1, 4) == 0)
            return;
        QThread::msleep(10);
    }
}

} // namespace

Services::Services(const ConnectionString &database, const Credentials &credentials)
    : m_database(database), m_credentials(credentials)
{
}

void Services::run(const QString &action, const std::function<void(ServiceRequest &)> &build,
                   const Progress &progress) const
{
    Trace::emitEvent(TraceEvent::Kind::Service, action);
    fb::Xpb spb(Firebird::IXpbBuilder::SPB_ATTACH);
    spb.add(isc_spb_user_name, m_credentials.user);
    // The embedded engine gets no password. The config item picks the Engine12 provider for the
    // embedded case and the Remote provider otherwise.
    if (!m_database.isEmbedded())
        spb.add(isc_spb_password, m_credentials.password);
    spb.add(isc_spb_config, m_database.isEmbedded() ? QByteArrayLiteral("Providers=Engine12")
                                                    : QByteArrayLiteral("Providers=Remote"));
    // isc_spb_utf8_filename tells the manager to read the names in the blocks as UTF-8.
    spb.tag(isc_spb_utf8_filename);
    const QByteArray manager = m_database.serviceManager().toUtf8();
    fb::Status st;
    Firebird::IService *svc =
        fb::provider()->attachServiceManager(&st, manager.constData(), spb.length(), spb.buffer());
    st.check();
    try {
        ServiceRequest request;
        build(request);
        svc->start(&st, request.length(), request.buffer());
        st.check();
        readLines(svc, progress);
        waitUntilDone(svc);
    } catch (const DbError &e) {
        Trace::emitEvent(TraceEvent::Kind::Error, e.message());
        fb::Status ignored;
        svc->detach(&ignored);
        if (ignored.failed())
            svc->release();
        throw;
    }
    // The normal path follows the same rule: detach, and release only if the detach fails.
    svc->detach(&st);
    if (st.failed())
        svc->release();
}

void Services::backup(const QString &backupFile, const Progress &progress) const
{
    run(QStringLiteral("backup %1 -> %2").arg(m_database.text(), backupFile),
        [&](ServiceRequest &r) {
            r.tag(isc_action_svc_backup);
            r.add(isc_spb_dbname, servicePath(m_database));
            r.add(isc_spb_bkp_file, backupFile);
            r.tag(isc_spb_verbose);
        },
        progress);
}

void Services::restore(const QString &backupFile, const RestoreOptions &options, const Progress &progress) const
{
    run(QStringLiteral("restore %1 -> %2").arg(backupFile, m_database.text()),
        [&](ServiceRequest &r) {
            r.tag(isc_action_svc_restore);
            r.add(isc_spb_bkp_file, backupFile);
            r.add(isc_spb_dbname, servicePath(m_database));
            r.add(isc_spb_res_page_size, options.pageSize);
            // replace selects the replace option, which overwrites an existing database; otherwise
            // the create option is sent. Without options, pages are 4096 bytes.
            r.add(isc_spb_options, options.replace ? isc_spb_res_replace : isc_spb_res_create);
            r.tag(isc_spb_verbose);
        },
        progress);
}

} // namespace db
