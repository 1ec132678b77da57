#pragma once

#include <QDialog>
#include <QStringList>

class QTableWidget;

// The template picker "新增模板选择": the window's templates (column "模板")
// with "确定&S" and "取消&C"; a new template copies the chosen one.
class Tfrm_RepotCustAdditon : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_RepotCustAdditon(const QStringList &names, QWidget *parent = nullptr);

    [[nodiscard]] QTableWidget *list() const { return m_list; }
    // The chosen name; empty when none is chosen.
    [[nodiscard]] QString chosenName() const;

private:
    QTableWidget *m_list;
};
