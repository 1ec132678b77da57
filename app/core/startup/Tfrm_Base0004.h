#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

// "连接向导": asks for the database server of the account-set list when the
// configured one cannot be reached. OK writes the name, as typed, to
// "INIFile\Connect.Ini".
class Tfrm_Base0004 : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Base0004(QWidget *owner = nullptr);

    [[nodiscard]] QComboBox *edtServerName() const { return m_server; }
    // The server name as typed.
    [[nodiscard]] QString serverName() const;
    // Why the last connection failed, shown above the server box (nothing
    // when empty).
    void setFailure(const QString &reason);
    [[nodiscard]] QLabel *lblFailure() const { return m_failure; }

    // The computers of the network neighbourhood. Linux has no such
    // enumeration: the list stays empty and the name is typed.
    static void EnumServers(QStringList &list);

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *m_server;
    QLabel *m_failure;
};
