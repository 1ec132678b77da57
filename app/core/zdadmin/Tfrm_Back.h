#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class ServiceJob;

// The backup ("数据备份") and restore ("数据恢复") of the open account set
// through the service manager of its server. The service runs on a worker
// thread; its output lines show in the window as they come, and the window
// cannot be closed until the service has ended.
//
// A restore never destroys the live database when it fails: the backup is
// first restored beside it, and only that copy replaces it.
class Tfrm_Back : public QDialog
{
    Q_OBJECT
public:
    // id 1 backs up, 2 restores when the window is run (exec()); 0 waits for a
    // call.
    Tfrm_Back(QWidget *owner, int id);
    ~Tfrm_Back() override;

    // Asks for the file and backs the open account set up into it; the
    // window closes afterwards. True on success.
    bool BackupAccountSet();
    // Asks for a backup and restores it over the open account set, which is
    // closed meanwhile and opened again afterwards. True on success.
    bool RestoreAccountSet();

    // With id 1 or 2: asks for the file, then shows while the service runs.
    int exec() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The account-set code and today's date in the "DataBack" folder.
    [[nodiscard]] static QString defaultBackupFile();
    [[nodiscard]] QWidget *fileDialogParent() const;
    void startWork(const QString &status);
    void endWork();

    QLabel *m_status;
    QProgressBar *m_animation;
    QPlainTextEdit *m_log;
    ServiceJob *m_job;
    int m_mode;
    bool m_started = false;
    bool m_busy = false;
};
