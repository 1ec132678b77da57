#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "app/core/datamodule/AccountSetOptions.h"

class BillFormatModel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

// "账套选项": the options of the open account set on seven tabs (company,
// options, decimals, backup, periods, bill-number formats, whole amounts).
// "确定" writes every tab, each tab's options as one transaction, and closes;
// "取消" closes without writing. The company tab has its own "应用" and
// "取消" (reload).
//
// Values go into the statements as bound parameters, so any text may be
// typed; option names are matched without case.
class Tfrm_sysoption : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm_sysoption(QWidget *owner = nullptr, int id = 0);
    ~Tfrm_sysoption() override;

    // Loads every tab (done when the window shows).
    void loadAll();
    // "应用" of the company tab; false when a required box is empty or the
    // database refused.
    bool applyCompany();
    // "确定": applies every tab and closes when all were written.
    void confirm();
    // "取消": closes without writing.
    void cancel();

    // The control that shows or edits an option, by option name (any case),
    // for the boxes of the company tab also "AccSetName", "Datapath" and
    // "serverName".
    [[nodiscard]] QWidget *optionControl(const QString &name) const;
    [[nodiscard]] QTabWidget *tabs() const { return m_tabs; }
    [[nodiscard]] BillFormatModel *billFormats() const { return m_formats; }
    [[nodiscard]] QTableView *billFormatGrid() const { return m_formatGrid; }
    [[nodiscard]] QTableWidget *periodGrid() const { return m_periods; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One option on a tab: its name, its control and its description (how
    // the control shows the value). Fields shown from the login record are
    // written, not read.
    struct Field
    {
        QString name;
        QWidget *control = nullptr;
        const AccountSetOptions::Option *option = nullptr;
        bool fromLogin = false;
    };
    // A field of the table's option, its control made on the page.
    Field optionField(const char16_t *name, QWidget *page);
    QWidget *buildCompanyPage();
    QWidget *buildOptionsPage();
    QWidget *buildDecimalsPage();
    QWidget *buildBackupPage();
    QWidget *buildPeriodsPage();
    QWidget *buildFormatsPage();
    QWidget *buildWholeAmountsPage();

    // The tabs in their order.
    enum Tab { CompanyTab, OptionsTab, DecimalsTab, BackupTab, PeriodsTab, FormatsTab, WholeAmountsTab, TabCount };
    // Loads a tab; false when a value could not be shown (told already).
    // Database errors pass on.
    bool loadTab(int tab);
    // Whether the tab was loaded when the window showed. A tab that was not
    // is disabled and never written, so no default of its boxes replaces
    // what the account set holds.
    [[nodiscard]] bool tabLoaded(int tab) const;

    // "取消" of the company tab.
    void reloadCompany();
    void loadCompany();
    bool loadFields(const QList<Field> &fields);
    void loadPeriods();
    // Writes the fields' values in one transaction; false (after the message)
    // when the database refused.
    bool writeFields(const QList<Field> &fields);
    bool applyDecimals();
    bool applyFormats();
    void closeWindow();

    QTabWidget *m_tabs;
    QList<Field> m_company;
    QList<Field> m_options;
    QList<Field> m_decimals;
    QList<Field> m_backup;
    QList<Field> m_wholeAmounts;
    QWidget *m_posYear = nullptr;
    QWidget *m_posMonth = nullptr;
    QTableWidget *m_periods = nullptr;
    BillFormatModel *m_formats;
    QTableView *m_formatGrid = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_companyCancel = nullptr;
    bool m_loaded = false;
    bool m_tabLoaded[TabCount] = {};
    Q_DISABLE_COPY(Tfrm_sysoption)
};
