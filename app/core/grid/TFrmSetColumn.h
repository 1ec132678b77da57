#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace grid {
class DataGrid;
}

// "设置表格列属性": the column chooser of a grid. The operator ticks the
// columns to show and renames their titles; "应用" applies to the grid,
// "确认" applies and closes, "取消" closes; with "自动存盘" the layout is
// stored at once. A child window of the main window; it frees itself when
// closed and never frees the grid (which belongs to the calling window).
class TFrmSetColumn : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmSetColumn(QWidget *owner = nullptr, int id = 0);

    // The grid and the caller's caption; fills the three lists and the check
    // list from the grid's columns, in their order.
    void setGrid(grid::DataGrid *grid, const QString &callerCaption);

    [[nodiscard]] QListWidget *checkList() const { return m_list; }
    [[nodiscard]] QLineEdit *titleEdit() const { return m_title; }
    [[nodiscard]] QCheckBox *autoSave() const { return m_autoSave; }
    [[nodiscard]] QPushButton *okButton() const { return m_ok; }
    [[nodiscard]] QPushButton *applyButton() const { return m_apply; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }

    // Field names, title captions and field names in upper case, in the
    // grid's column order at opening.
    QStringList FieldNames;
    QStringList Captions;
    QStringList UpperFields;

    void apply();
    void confirm();

private:
    void setChanged(bool changed);
    void titleEdited();

    QPointer<grid::DataGrid> m_grid;
    QString m_callerCaption;
    QListWidget *m_list;
    QLineEdit *m_title;
    QCheckBox *m_autoSave;
    QPushButton *m_ok;
    QPushButton *m_apply;
    QPushButton *m_cancel;
    bool m_titleTyped = false;
};
