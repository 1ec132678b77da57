#pragma once

#include <QWidget>

#include <memory>

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace db {
struct TraceEvent;
}

// "sql监视器": while started, every event of the database layer (connect,
// transaction, prepare, execute, fetch, service, error) is appended to the
// memo as one line. Values bound to a statement that touches an operator's
// password are shown masked.
class Tfrm_sqlMonitor : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm_sqlMonitor(QWidget *owner = nullptr, int id = 0);
    // Switches tracing off when this window had it on.
    ~Tfrm_sqlMonitor() override;

    [[nodiscard]] QPlainTextEdit *memo() const { return m_memo; }
    [[nodiscard]] QPushButton *btnStart() const { return m_start; }
    [[nodiscard]] QPushButton *btnClear() const { return m_clear; }
    [[nodiscard]] QPushButton *btnSave() const { return m_save; }
    [[nodiscard]] bool isTracing() const { return m_tracing; }

    // The memo line of an event: a statement run, with its bound values
    // (passwords masked); empty for the layer's other events.
    [[nodiscard]] static QString eventLine(const db::TraceEvent &event);

    // Takes the lines traced so far into the memo (a timer does it while
    // tracing).
    void flushTrace();

private:
    void startOrStop();
    void setTracing(bool on);
    void save();

    struct Buffer;
    std::shared_ptr<Buffer> m_buffer;
    QPlainTextEdit *m_memo;
    QPushButton *m_start;
    QPushButton *m_clear;
    QPushButton *m_save;
    QTimer *m_flush;
    bool m_tracing = false;
    Q_DISABLE_COPY(Tfrm_sqlMonitor)
};
