#include "app/core/bases/EditRoutines.h"

#include <QAbstractSpinBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidget>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/core/datamodule/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"
#include "platform/ui/EnterMovesOn.h"

namespace {

QWidget *dialogParent()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return appContext().mainWidget();
}

QString editText(const QWidget *edit)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(edit))
        return e->text();
    if (const auto *e = qobject_cast<const QComboBox *>(edit))
        return e->currentText();
    if (const auto *e = qobject_cast<const QTextEdit *>(edit))
        return e->toPlainText();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(edit))
        return e->toPlainText();
    if (const auto *e = qobject_cast<const QAbstractSpinBox *>(edit))
        return e->text();
    return edit ? edit->property("text").toString() : QString();
}

} // namespace

ui::DialogService::Button AppMessageBox(const QString &text, const QString &caption,
                                        ui::DialogService::Buttons buttons, ui::DialogService::Icon icon,
                                        ui::DialogService::Button defaultButton)
{
    const QString shown = caption.isEmpty() ? appContext().appTitle() : caption;
    return ui::dialogs().messageBox(dialogParent(), shown, text, buttons, icon, defaultButton);
}

QString PromptText(const QString &caption, const QString &prompt, const QString &initialText)
{
    return ui::dialogs().prompt(dialogParent(), caption, prompt, initialText, true).value_or(QString());
}

QString DecimalFormat(int decimals)
{
    return QStringLiteral("#.") + QString(qMax(decimals, 0), QLatin1Char('#'));
}

QString TextBeforeBar(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : text.left(bar).trimmed();
}

int CheckRequiredEdits(const QStringList &labels, const QList<QWidget *> &edits)
{
    if (labels.size() != edits.size())
        return -1;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        if (!editText(edits[i]).isEmpty())
            continue;
        TryFocus(edits[i]);
        AppMessageBox(labels[i] + QStringLiteral("不能为空"), {}, ui::DialogService::OkOnly,
                      ui::DialogService::Icon::Error);
        return 0;
    }
    return 1;
}

void TryFocus(QWidget *control)
{
    if (control && control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
}

void PopupUnder(QMenu *menu, QWidget *control)
{
    menu->popup(control->mapToGlobal(QPoint(0, control->height())));
}

bool EnterToNext(QWidget *form, const QKeyEvent *key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (QWidget *focus = form->focusWidget(); focus && form->isAncestorOf(focus))
        ui::EnterMovesOn::moveFrom(focus);
    return true;
}

void LoadWareTypeTree(QTreeWidget *tree)
{
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, {QStringLiteral("所有类型")});
    Tfrm_Base0003 *dm = appContext().dataModule();
    db::Transaction &tr = dm->trSpeedRead();
    struct Type
    {
        int id;
        QVariant parent;
        QString text;
    };
    QList<Type> types;
    try {
        tr.start();
        db::Statement st(tr, QStringLiteral("SELECT GDTYPEID, NAME, CODE, PARENTID FROM BAS_WARETYPE ORDER BY CODE"));
        st.execute();
        while (st.fetch())
            types.append({st.value(0).toInt(), st.isNull(3) ? QVariant() : QVariant(st.value(3).toInt()),
                          st.value(2).toString() + QLatin1Char('|') + st.value(1).toString()});
        tr.commit();
    } catch (const db::DbError &) {
        if (tr.isActive())
            tr.rollback();
        tree->expandAll();
        throw;
    }
    // Parents before children, whatever the order of the codes.
    QHash<int, QTreeWidgetItem *> items;
    QList<Type> waiting = types;
    for (bool added = true; added && !waiting.isEmpty();) {
        added = false;
        QList<Type> later;
        for (const Type &t : std::as_const(waiting)) {
            QTreeWidgetItem *parent = t.parent.isNull() ? root : items.value(t.parent.toInt());
            if (!parent) {
                later << t;
                continue;
            }
            auto *item = new QTreeWidgetItem(parent, {t.text});
            item->setData(0, Qt::UserRole, t.id);
            items.insert(t.id, item);
            added = true;
        }
        waiting = later;
    }
    tree->expandAll();
}

bool LoadPictureField(QLabel *image, const db::Value &field)
{
    image->clear();
    if (field.isNull())
        return true;
    const QByteArray bytes = field.toByteArray();
    QPixmap picture;
    if (!picture.loadFromData(bytes, "JPEG") && !picture.loadFromData(bytes, "BMP"))
        return false;
    image->setPixmap(picture);
    return true;
}
