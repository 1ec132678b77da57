#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include <array>

#include "app/core/datamodule/AccountSetOptions.h"
#include "app/core/zdadmin/AccountSetAdmin.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class ServiceJob;

// "新建账套向导": makes a new account set from the template backup in six
// pages (company, parameters, decimals, backup, period, create). Each page's
// "下一步>>" checks and records its options; "创建" restores the template on
// the server typed on the company page, writes the options and adds the
// account set to the list. A failed creation removes the half-made database
// and adds nothing to the list.
//
// Opened from the account-set choice, the choice lists the new account set
// afterwards; opened from the main menu, the account-set choice follows.
class Tfrm_NewZD : public QDialog
{
    Q_OBJECT
public:
    enum Page { CompanyPage, ParameterPage, DecimalPage, BackupPage, PeriodPage, CreatePage, PageCount };

    Tfrm_NewZD(QWidget *owner, int id);
    ~Tfrm_NewZD() override;

    [[nodiscard]] int currentPage() const;
    // "下一步>>": checks and records the page, then shows the next one.
    bool nextPage();
    // "<<上一步": the previous page, without checks.
    void previousPage();
    // "创建"; true when the account set was made. The wizard closes either way.
    bool createAccountSet();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *makeCompanyPage();
    QWidget *makeParameterPage();
    QWidget *makeDecimalPage();
    QWidget *makeBackupPage();
    QWidget *makePeriodPage();
    QWidget *makeCreatePage();
    // An option's control and the table's description of it.
    struct OptionControl
    {
        const AccountSetOptions::Option *option;
        QWidget *control;
    };
    QWidget *optionControl(const AccountSetOptions::Option &option);
    static AccountSetAdmin::Options optionValues(const QList<OptionControl> &controls);

    bool recordCompanyPage();
    void recordParameterPage();
    void recordDecimalPage();
    void recordBackupPage();
    void recordPeriodPage();
    void showPage(int page);
    void browseDataFile();
    void listPeriods();
    // Makes the database and writes the options; throws DbError.
    void makeAccountSet(const db::ConnectionString &database);
    void setBusy(bool busy);
    void addProgress(int step);

    QStackedWidget *m_pages;
    QPushButton *m_previous;
    QPushButton *m_next;
    QPushButton *m_cancel;
    QPushButton *m_create;

    // The company page's edits by the option they fill.
    QHash<QString, QLineEdit *> m_companyEdits;
    QLineEdit *m_code;
    QLineEdit *m_dataFile;
    QComboBox *m_server;
    QLabel *m_serverLabel;
    QList<OptionControl> m_parameters;
    QList<OptionControl> m_decimals;
    QButtonGroup *m_backupMode;
    QSpinBox *m_year;
    QSpinBox *m_month;
    QTableWidget *m_periods;
    QLabel *m_creating;
    QProgressBar *m_progress;
    QPlainTextEdit *m_log;
    ServiceJob *m_job;

    // The options each page recorded, in page order, and the list entry.
    std::array<AccountSetAdmin::Options, 5> m_options;
    AccountSetAdmin::ListEntry m_entry;
    bool m_fromChoice = false;
    bool m_initialised = false;
    bool m_busy = false;
    bool m_createdDatabase = false; // the restore of this run created the database
};
