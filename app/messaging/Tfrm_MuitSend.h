#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QLineEdit;
class QListWidget;

namespace db {
class DataSet;
class DataSetModel;
} // namespace db
namespace grid {
class DataGrid;
}

// The bulk recipient picker: traders' mobile numbers for an SMS, or their
// e-mail addresses for a mail, collected into a send list of "name-value"
// entries and handed to the SMS compose window or the mail library.
class Tfrm_MuitSend : public QDialog
{
    Q_OBJECT
public:
    Tfrm_MuitSend(QWidget *owner, bool mail);
    ~Tfrm_MuitSend() override;

    // The filter of the two quick-search boxes, the typed texts kept as
    // plain characters; empty when both are empty.
    [[nodiscard]] static QString QuickFilter(const QString &name, const QString &code);
    // An entry's name and value read back from its text, split at its last
    // "-" (a name may hold one, a number or an address does not), both
    // trimmed. Entries the picker lists carry both beside the text.
    static void SplitEntry(const QString &entry, QString *name, QString *value);

    void applyQuickSearch();
    void btnFilterClick();
    void addCurrent();
    void addAll();
    void removeSelected();
    void clearList();
    void btnAddClick();
    void btnSendClick();

    // Whether an entry of the send list has that value.
    [[nodiscard]] bool isListed(const QString &value) const;
    [[nodiscard]] QStringList entries() const;

    QLineEdit *edtName;
    QLineEdit *edtCode;
    QLineEdit *edtEntry;
    QListWidget *lstSend;
    grid::DataGrid *DBGridEh1;
    [[nodiscard]] db::DataSet &qryCompany() { return *m_company; }

private:
    void openList();
    // One recipient of an entry, from the data beside its text.
    struct Entry
    {
        QString name;
        QString value;
        int traderId = 0; // 0: typed in
    };
    [[nodiscard]] Entry entryAt(int row) const;
    void append(const QString &name, const QString &value, int traderId);
    [[nodiscard]] QString valueField() const;

    bool m_mail;
    std::unique_ptr<db::DataSet> m_company;
    db::DataSetModel *m_model;
};

// Makes the picker (mail: e-mail addresses, else mobile numbers), shows it
// modally and frees it.
void ShowMuitSend(bool mail);
