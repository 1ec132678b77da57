/*
 * Records database statements while tracing is on. An observer registered with db::Trace turns
 * each event into a line and appends it, under a mutex, to a shared Buffer, whatever thread the
 * event comes from. A 100 ms timer moves the buffered lines into the memo on the window's thread.
 * The observer holds only a weak pointer to the buffer, so events that come after the buffer is
 * gone are dropped. Save writes the memo as GBK text with CRLF line ends.
 */
#include "app/core/admin/Tfrm_sqlMonitor.h"

#include <QFile>
#include <QHBoxLayout>
#include <QMutex>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/Trace.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TextEdit.h"
#include "platform/win/Gbk.h"

TARVO_REGISTER_WINDOW(Tfrm_sqlMonitor)

// Lines traced on any thread, waiting for the window's thread.
struct Tfrm_sqlMonitor::Buffer
{
    QMutex mutex;
    QStringList lines;
};

namespace {

// Null shows as NULL, text is put in single quotes, and bytes show only their count, so a 3-byte
// value gives "<3字节>". Every other type uses its own toString.
QString valueText(const db::Value &value)
{
    switch (value.type()) {
    case db::Value::Type::Null:
        return QStringLiteral("NULL");
    case db::Value::Type::Text:
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    case db::Value::Type::Bytes:
        return QStringLiteral("<%1字节>").arg(value.toByteArray().size());
    default:
        return value.toString();
    }
}

// Statements that read or write an operator's passwords (OPPASSWORD, and
// DESCRIPT, his price authorisation password) carry them, or their hashes,
// in their bound values.
bool carriesPassword(const QString &sql)
{
    // This is a case-insensitive substring test, so any statement that names either column
    // anywhere, e.g. "select opPassword, OPNAME ...", masks all of its values, the name included.
    return sql.contains(QLatin1String("OPPASSWORD"), Qt::CaseInsensitive)
           || sql.contains(QLatin1String("DESCRIPT"), Qt::CaseInsensitive);
}

} // namespace

Tfrm_sqlMonitor::Tfrm_sqlMonitor(QWidget *owner, int)
    : QWidget(owner), m_buffer(std::make_shared<Buffer>()), m_memo(new ui::PlainTextEdit(this)),
      m_start(new QPushButton(QStringLiteral("开始"), this)),
      m_clear(new QPushButton(QStringLiteral("清空记录"), this)), m_save(new QPushButton(QStringLiteral("保存"), this)),
      m_flush(new QTimer(this))
{
    setObjectName(QStringLiteral("frm_sqlMonitor"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_save);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);

    m_flush->setInterval(100);
    connect(m_flush, &QTimer::timeout, this, &Tfrm_sqlMonitor::flushTrace);
    connect(m_start, &QPushButton::clicked, this, &Tfrm_sqlMonitor::startOrStop);
    connect(m_clear, &QPushButton::clicked, m_memo, &QPlainTextEdit::clear);
    connect(m_save, &QPushButton::clicked, this, &Tfrm_sqlMonitor::save);
}

Tfrm_sqlMonitor::~Tfrm_sqlMonitor()
{
    // Stops the tracing only if this window had started it, because setTracing returns at once
    // when the state is unchanged.
    setTracing(false);
}

QString Tfrm_sqlMonitor::eventLine(const db::TraceEvent &event)
{
    // Each statement once, as it runs, with the values bound to it; the
    // layer's other events (prepare, fetch, transactions) are no statements.
    if (event.kind != db::TraceEvent::Kind::Execute)
        return {};
    // simplified() turns runs of whitespace and line breaks into single spaces, so a statement
    // spread over several lines fits on one memo line.
    QString line = event.text.simplified();
    if (!event.values.isEmpty()) {
        QStringList values;
        // Masking applies to the whole statement: with three bound values, the line ends in "[***,
        // ***, ***]".
        const bool mask = carriesPassword(event.text);
        for (const db::Value &v : event.values)
            values << (mask ? QStringLiteral("***") : valueText(v));
        // For example "update T set A=? where B=?" bound to 1 and x becomes "update T set A=?
        // where B=?  [1, 'x']".
        line += QStringLiteral("  [") + values.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return line;
}

void Tfrm_sqlMonitor::flushTrace()
{
    QStringList lines;
    {
        // The mutex is held only for the swap, and the memo is filled after the lock is released,
        // so tracing threads do not wait on the UI.
        QMutexLocker lock(&m_buffer->mutex);
        lines.swap(m_buffer->lines);
    }
    for (const QString &line : std::as_const(lines))
        m_memo->appendPlainText(line);
}

void Tfrm_sqlMonitor::startOrStop()
{
    setTracing(!m_tracing);
}

void Tfrm_sqlMonitor::setTracing(bool on)
{
    // A repeated state does nothing. Because of this, the destructor never clears an observer when
    // this window never started tracing.
    if (on == m_tracing)
        return;
    m_tracing = on;
    if (on) {
        // A weak pointer, so the observer does not keep the buffer alive after the window's shared
        // pointer is released.
        std::weak_ptr<Buffer> buffer = m_buffer;
        db::Trace::setObserver([buffer](const db::TraceEvent &event) {
            if (const std::shared_ptr<Buffer> b = buffer.lock()) {
                // eventLine is static, so the observer touches no window state, only the buffer.
                const QString line = eventLine(event);
                if (line.isEmpty())
                    return;
                QMutexLocker lock(&b->mutex);
                b->lines << line;
            }
        });
        m_flush->start();
    } else {
        // An empty observer takes this window's observer out of the trace layer.
        db::Trace::setObserver({});
        m_flush->stop();
        // A final flush brings in the lines buffered since the timer's last tick.
        flushTrace();
    }
    m_start->setText(on ? QStringLiteral("停止") : QStringLiteral("开始"));
}

void Tfrm_sqlMonitor::save()
{
    const QString path = ui::dialogs().saveFileName(this, QStringLiteral("保存"),
                                                    QStringLiteral("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*"),
                                                    QString(), QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // Truncate empties an existing file. If the file cannot be opened, the user is told the path
    // and the error, and nothing is written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        AppMessageBox(QStringLiteral("无法写入文件 ") + path + QStringLiteral("：") + file.errorString(), {},
                      ui::DialogService::OkOnly, ui::DialogService::Icon::Error);
        return;
    }
    QString text = m_memo->toPlainText();
    // A final line break is added first so the last line ends too; then each \n becomes \r\n, so
    // "a\nb" is written as "a\r\nb\r\n".
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    file.write(win::Gbk::fromUnicode(text));
}
