#pragma once

#include <QHash>
#include <QString>

// While alive, a duplicate key that the error presenter reports names its
// columns by these labels (column name in upper case -> label), as the window
// that saves shows them. Scopes nest; the innermost label of a column wins.
class DbErrorLabels
{
public:
    explicit DbErrorLabels(QHash<QString, QString> labels);
    ~DbErrorLabels();
    DbErrorLabels(const DbErrorLabels &) = delete;
    DbErrorLabels &operator=(const DbErrorLabels &) = delete;

    // The label of a column in the scopes alive, empty when none names it.
    [[nodiscard]] static QString label(const QString &column);

private:
    QHash<QString, QString> m_labels;
    const DbErrorLabels *m_outer;
};
