#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Attachment;
class Transaction;
}

// One print template: a row of REPORT.
struct ReportTemplateRow
{
    int type = 0;          // RPTTYPE
    QString windowName;    // WINDOWSNAME as stored
    QString name;          // RPTNAME
    bool isDefault = false;
    QByteArray document;   // ACRPTDOC, byte for byte
    bool stored = true;    // false: the default of a window without templates, in memory only
};

// The print templates of one window and report type in REPORT, read and
// written in a transaction of its own with bound values only. Window and
// template names are compared in upper case, as every reader of REPORT
// does. Each change is committed at once; a failing one is rolled back and
// its db::DbError passed on.
class ReportTemplateStore
{
public:
    ReportTemplateStore(db::Attachment &attachment, int type, const QString &windowName);
    ~ReportTemplateStore();

    [[nodiscard]] int type() const { return m_type; }
    [[nodiscard]] const QString &windowName() const { return m_windowName; }

    // The window's templates, the default first.
    [[nodiscard]] QList<ReportTemplateRow> list();
    [[nodiscard]] std::optional<ReportTemplateRow> find(const QString &name);
    [[nodiscard]] bool exists(const QString &name) { return find(name).has_value(); }

    void insert(const QString &name, const QByteArray &document);
    void setDocument(const ReportTemplateRow &row, const QByteArray &document);
    void rename(const ReportTemplateRow &row, const QString &newName);
    void remove(const ReportTemplateRow &row);
    // ISDEFAULT 1 on the template and 0 on every other of the window and type.
    void setDefault(const QString &name);

private:
    template<typename F>
    void write(F &&f);

    int m_type;
    QString m_windowName;
    std::unique_ptr<db::Transaction> m_tr;
};
