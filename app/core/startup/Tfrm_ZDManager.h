#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class QStandardItemModel;
class QTableView;

// "选择账套": the account sets of the list database. OK connects to the chosen
// one and logs the operator in; Cancel ends the program. New and import run
// the administration dialogs when they are built; delete removes the entry
// (never the database file) after the administrator's password.
class Tfrm_ZDManager : public QDialog
{
    Q_OBJECT
public:
    struct Row
    {
        QString CODE;
        QString ZDNAME;
        QString DATAPATH;
        QString SERVERNAME;
    };

    explicit Tfrm_ZDManager(QWidget *owner = nullptr);

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    // Selects a row of the grid (tests, keyboard).
    void selectRow(int row);

    // "确定": connect, log in, end with OK.
    void accept() override;
    // "取消": ends the program.
    void reject() override;
    // "删除".
    void deleteAccountSet();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadRows();
    [[nodiscard]] int currentRow() const;
    // Connects the account-set connection to the row and fills the login
    // record's account-set fields; a database error is shown, false.
    bool connectRow(const Row &row);
    void runAdminDialog(const QString &className);

    QTableView *m_grid;
    QStandardItemModel *m_model;
    QPushButton *m_newButton;
    QPushButton *m_importButton;
    QList<Row> m_rows;
};
