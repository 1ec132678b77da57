/*
 * Builds and runs a modal add/edit dialog from a field table. The constructor lays out Panel1's
 * form from the Descriptor's fields, puts the five buttons in Panel2 and binds each editor to its
 * field through the DataBinder. Once an opener calls bindDataSet, and bindHooks if it wants them,
 * the data set's signals drive RefreshEditorStates and the picture rows, and the hooks route
 * before-post, after-scroll and after-insert into the virtual Data* methods. The buttons go
 * through move, saveRecord and CancelWithConfirm; saveRecord validates, posts and commits, then
 * announces the record through SavedRows. Accept, reject and the window's close button all reach
 * done, which runs CloseDialog inside the command boundary and keeps the dialog open when a save
 * on the way out fails.
 */
#include "app/core/bases/Tfrm_baseabcAddtion.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/RecordChanges.h"
#include "app/core/bases/SavedRows.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorLabels.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/EnterMovesOn.h"
#include "platform/ui/LengthLimit.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/TextEdit.h"

namespace {

// An unset optional string of the table (nullptr) reads as an empty QString, so callers never test
// for null themselves.
QString text(const char16_t *s)
{
    return s ? QString::fromUtf16(s) : QString();
}

// A line for a number: digits with an optional sign and, when decimals is
// not 0, up to that many decimals (-1: any number of them).
QLineEdit *numberLine(QWidget *parent, int decimals)
{
    auto *edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // For example, decimals 2 builds "-?\d*(\.\d{0,2})?", which takes "-12.34" but refuses
    // "1.234"; decimals 0 leaves no fraction part, so only whole numbers pass; -1 lets any number
    // of decimals through.
    const QString fraction = decimals < 0 ? QStringLiteral("(\\.\\d*)?")
                             : decimals == 0 ? QString()
                                             : QStringLiteral("(\\.\\d{0,%1})?").arg(decimals);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*") + fraction), edit));
    return edit;
}

// The values of the current record, field by field.
} // namespace

// With an empty Descriptor the form has no rows, and the dialog has no key table, key field or
// select.
Tfrm_baseabcAddtion::Tfrm_baseabcAddtion(QWidget *owner) : Tfrm_baseabcAddtion(owner, Descriptor{}) {}

// Members are initialised in their declaration order, and m_form is declared after m_panel1, so
// the panel already exists when the form layout is made on it.
Tfrm_baseabcAddtion::Tfrm_baseabcAddtion(QWidget *owner, const Descriptor &descriptor)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), m_descriptor(descriptor),
      m_binder(new grid::DataBinder(this)), m_panel1(new QWidget(this)), m_panel2(new QWidget(this)),
      m_form(new QFormLayout(m_panel1))
{
    btnPrior = new QPushButton(QStringLiteral("上一条&U"), m_panel2);
    btnNext = new QPushButton(QStringLiteral("下一条&X"), m_panel2);
    btnSaveClose = new QPushButton(QStringLiteral("保存退出&S"), m_panel2);
    btnCancelClose = new QPushButton(QStringLiteral("取消退出&C"), m_panel2);
    btnSaveNew = new QPushButton(QStringLiteral("保存新增&N"), m_panel2);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    auto *buttons = new QVBoxLayout(m_panel2);
    for (QPushButton *b : {btnPrior, btnNext, btnSaveClose, btnCancelClose, btnSaveNew}) {
        // Without autoDefault, a focused button does not become the dialog's default, so Enter in
        // an editor is left to EnterMovesOn and enterFrom.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    // Stretch 1 gives the form all the extra width; the button column keeps its own size.
    layout->addWidget(m_panel1, 1);
    layout->addWidget(m_panel2);

    // Each button runs through onCommand, so an error thrown by a click ends at the command
    // boundary.
    onCommand(btnPrior, &QPushButton::clicked, [this] { priorClick(); });
    onCommand(btnNext, &QPushButton::clicked, [this] { nextClick(); });
    onCommand(btnSaveClose, &QPushButton::clicked, [this] { saveCloseClick(); });
    onCommand(btnCancelClose, &QPushButton::clicked, [this] { cancelCloseClick(); });
    onCommand(btnSaveNew, &QPushButton::clicked, [this] { saveNewClick(); });
    ui::EnterMovesOn::install(this);
    // Seen before the general Enter rule, which watches the application too.
    qApp->installEventFilter(this);
    // Built in the constructor, so a subclass constructor can already use editor() and
    // placeEditor() on the rows.
    buildForm();
}

// The base answers false, so Enter always falls through to the general rule; a subclass returns
// true once it has moved the focus itself.
bool Tfrm_baseabcAddtion::enterFrom(QWidget *) { return false; }

bool Tfrm_baseabcAddtion::eventFilter(QObject *watched, QEvent *event)
{
    // Shown with nothing focused in the form (a record inserted before the
    // dialog showed): the first field takes the typing.
    if (watched == this && event->type() == QEvent::Show) {
        QWidget *focus = focusWidget();
        if (!focus || !m_panel1->isAncestorOf(focus))
            QMetaObject::invokeMethod(this, [this] { focusFirstEditor(); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *control = qobject_cast<QWidget *>(watched);
        // Only a bare Return or Enter, and only on a widget inside this dialog, because the
        // application-wide filter also sees other windows' keys; true swallows the key before
        // EnterMovesOn sees it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && control && isAncestorOf(control) && enterFrom(control))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_baseabcAddtion::buildForm()
{
    // Each Row keeps a pointer into m_descriptor.fields, and the lambdas below capture f by
    // reference, so the field table the span points to must outlive the dialog.
    for (const Field &f : m_descriptor.fields) {
        const QString label = text(f.label);
        QWidget *editor = nullptr;
        db::DataSet *list = nullptr;
        switch (f.kind) {
        case FieldKind::Text:
            editor = new QLineEdit(m_panel1);
            break;
        case FieldKind::Number:
            editor = numberLine(m_panel1, -1);
            break;
        case FieldKind::Money:
            // The number of decimals comes from the log-in settings; AmountDecimal 2 allows at
            // most two decimals.
            editor = numberLine(m_panel1, appContext().logInfo().AmountDecimal);
            break;
        case FieldKind::Date: {
            editor = new ui::DateBox(m_panel1);
            break;
        }
        case FieldKind::Flag:
            editor = new QCheckBox(label, m_panel1);
            break;
        case FieldKind::Lookup: {
            auto *box = new ui::LookupComboBox(m_panel1);
            // Each lookup gets its own DataSet on dbDemo, opened here, so its query runs when the
            // dialog is built, before any record is bound.
            list = new db::DataSet(appContext().dataModule()->dbDemo(), this);
            list->setSelectSql(text(f.lookupSql));
            list->open();
            auto *model = new db::DataSetModel(list, this);
            box->setList(model, 0, 1);
            QList<int> shown;
            // Every column but the key is listed: a three-column select shows columns 1 and 2.
            for (int c = 1; c < model->columnCount(); ++c)
                shown << c;
            box->setListColumns(shown);
            editor = box;
            break;
        }
        case FieldKind::Memo:
            editor = new ui::PlainTextEdit(m_panel1);
            break;
        case FieldKind::Picture: {
            auto *picture = new QLabel(m_panel1);
            picture->setFrameShape(QFrame::StyledPanel);
            picture->setScaledContents(true);
            picture->setMinimumSize(120, 90);
            editor = picture;
            break;
        }
        case FieldKind::Radio:
        case FieldKind::DropDown:
            editor = choiceEditor(f);
            break;
        case FieldKind::Own:
            // A stand-in until the dialog places its editor.
            editor = new QWidget(m_panel1);
            editor->setFocusPolicy(Qt::NoFocus);
            break;
        }
        // Named after the field, or after the label when there is none, so the editor can be found
        // by that name.
        editor->setObjectName(f.field ? text(f.field) : label);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            if (f.maxLength > 0)
                ui::setLengthLimit(line, f.maxLength);
            line->setReadOnly(f.readOnly);
        } else if (f.readOnly && f.kind != FieldKind::Own) {
            editor->setEnabled(false);
        }
        // A check box and a radio group carry the label themselves (caption or group title), so
        // they span the row without a separate label.
        if (f.kind == FieldKind::Flag || f.kind == FieldKind::Radio)
            formFor(f)->addRow(editor);
        else
            formFor(f)->addRow(label, editor);
        if (f.kind == FieldKind::Radio) {
            if (f.field) {
                QList<QWidget *> buttons;
                QList<QVariant> values;
                for (std::size_t i = 0; i < f.choices.size(); ++i) {
                    // Relies on findChildren returning the buttons in the order choiceEditor made
                    // them, so button i matches choice i.
                    buttons << editor->findChildren<QRadioButton *>().at(qsizetype(i));
                    // A choice without a value stores its caption; "1" is stored as the integer 1,
                    // while "A" stays a string.
                    const QString value = f.choices[i].value ? text(f.choices[i].value) : text(f.choices[i].text);
                    bool whole = false;
                    const int number = value.toInt(&whole);
                    values << (whole ? QVariant(number) : QVariant(value));
                }
                m_binder->bindRadio(buttons, values, text(f.field));
            }
        } else if (f.field && f.kind != FieldKind::Own && f.kind != FieldKind::Picture) {
            m_binder->bind(editor, text(f.field));
        }
        if (f.kind == FieldKind::DropDown && f.field) {
            // Typed text is the field's value as well as a chosen line.
            auto *box = static_cast<QComboBox *>(editor);
            connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, &f](const QString &typed) {
                // Typing into a browsed, non-empty record first puts it into edit; on an empty
                // set, or when edit() fails, the typed text is not written.
                if (m_dataSet && (isEditing() || (!m_dataSet->isEmpty() && m_dataSet->edit())))
                    m_dataSet->setValue(text(f.field), typed);
            });
        }
        // Only a lookup with both a field and an addDialog offers the add path.
        if (f.kind == FieldKind::Lookup && f.field && f.addDialog)
            onCommand(static_cast<ui::LookupComboBox *>(editor), &ui::LookupComboBox::addRequested,
                      [this, &f] { addToLookup(text(f.field), text(f.addDialog), text(f.addCaption)); });
        // The list is kept with the row so that reloadLookup can run its query again.
        m_rows.append({&f, editor, list});
    }
    // Set once all rows exist, since the order chains every focusable editor of the table.
    chainEnterOrder();
}

QFormLayout *Tfrm_baseabcAddtion::formFor(const Field &f)
{
    // A row without a page goes into the top form; the first paged row puts the tab widget into
    // m_form as a row at that point.
    if (!f.page)
        return m_form;
    if (!m_pages) {
        m_pages = new QTabWidget(m_panel1);
        m_pages->setObjectName(QStringLiteral("pages"));
        m_form->addRow(m_pages);
    }
    const QString title = text(f.page);
    // Tabs are matched by title, so rows naming the same page share one tab even when they are not
    // adjacent in the table.
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->tabText(i) == title)
            return static_cast<QFormLayout *>(m_pages->widget(i)->layout());
    }
    auto *page = new QWidget(m_pages);
    auto *form = new QFormLayout(page);
    m_pages->addTab(page, title);
    return form;
}

QWidget *Tfrm_baseabcAddtion::choiceEditor(const Field &f)
{
    if (f.kind == FieldKind::DropDown) {
        auto *box = new QComboBox(m_panel1);
        // Typed text is never added to the list, and index -1 starts the box blank rather than on
        // the first choice.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const Choice &c : f.choices)
            box->addItem(text(c.text));
        box->setCurrentIndex(-1);
        return box;
    }
    auto *group = new QGroupBox(text(f.label), m_panel1);
    auto *grid = new QGridLayout(group);
    auto *exclusive = new QButtonGroup(group);
    // At least one column; five choices in 2 columns go to (0,0), (0,1), (1,0), (1,1) and (2,0).
    const int columns = std::max(1, f.columns);
    int i = 0;
    for (const Choice &c : f.choices) {
        auto *button = new QRadioButton(text(c.text), group);
        exclusive->addButton(button);
        grid->addWidget(button, i / columns, i % columns);
        ++i;
    }
    return group;
}

const Tfrm_baseabcAddtion::Row *Tfrm_baseabcAddtion::row(QStringView fieldOrLabel) const
{
    for (const Row &r : m_rows) {
        // A row with a field matches by field only, never by its label; the first match in table
        // order wins.
        if (r.field->field ? fieldOrLabel == text(r.field->field) : fieldOrLabel == text(r.field->label))
            return &r;
    }
    return nullptr;
}

QWidget *Tfrm_baseabcAddtion::editor(QStringView fieldOrLabel) const
{
    const Row *r = row(fieldOrLabel);
    return r ? r->editor : nullptr;
}

void Tfrm_baseabcAddtion::placeEditor(QStringView fieldOrLabel, QWidget *editor)
{
    // row() hands back a const pointer into m_rows; the cast lets this method replace that row's
    // editor in place.
    auto *r = const_cast<Row *>(row(fieldOrLabel));
    Q_ASSERT_X(r && r->field->kind == FieldKind::Own, "placeEditor", "no own row of that name");
    if (!r || r->field->kind != FieldKind::Own)
        return;
    QWidget *holder = r->editor->parentWidget();
    editor->setParent(holder);
    delete holder->layout()->replaceWidget(r->editor, editor);
    delete r->editor;
    r->editor = editor;
    // buildForm skipped binding Own rows, so the binding happens here.
    if (r->field->field)
        m_binder->bind(editor, text(r->field->field));
    chainEnterOrder();
}

void Tfrm_baseabcAddtion::chainEnterOrder()
{
    QWidget *previous = nullptr;
    for (const Row &r : std::as_const(m_rows)) {
        if (r.editor->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, r.editor);
        previous = r.editor;
    }
}

void Tfrm_baseabcAddtion::reloadLookup(QStringView field)
{
    const Row *r = row(field);
    if (!r || !r->list)
        return;
    // Closing and opening again reruns the select, so a row added since then appears in the list.
    r->list->close();
    r->list->open();
    static_cast<ui::LookupComboBox *>(r->editor)->reload();
}

qint64 Tfrm_baseabcAddtion::addToLookup(QStringView field, const QString &dialogClass, const QString &caption)
{
    return addToLookup(field, [&] { return ShowAddDialog(dialogClass, 1, caption); });
}

qint64 Tfrm_baseabcAddtion::addToLookup(QStringView field, const std::function<qint64()> &add)
{
    // Outside an edit nothing runs and 0 is returned, without opening the add dialog.
    if (!isEditing())
        return 0;
    if (auto *box = editor<ui::LookupComboBox>(field))
        box->hidePopup();
    const qint64 key = add();
    if (key == 0)
        return 0;
    reloadLookup(field);
    // Checked again after the add dialog and the reload, which ran in between: the key goes into
    // the field only while the record is still being edited.
    if (!isEditing())
        return 0;
    m_dataSet->setValue(field.toString(), db::Value(key));
    // Refreshing the editors makes the lookup show the new key straight away.
    m_binder->refresh();
    return key;
}

void Tfrm_baseabcAddtion::showPictures()
{
    // Without an active, non-empty data set, each picture row is given a null value.
    const bool hasRow = m_dataSet && m_dataSet->isActive() && !m_dataSet->isEmpty();
    for (const Row &r : std::as_const(m_rows)) {
        if (r.field->kind == FieldKind::Picture && r.field->field)
            LoadPictureField(static_cast<QLabel *>(r.editor), hasRow ? m_dataSet->value(text(r.field->field)) : db::Value());
    }
}

Tfrm_baseabcAddtion::~Tfrm_baseabcAddtion()
{
    // Whatever way the dialog ended, the data set keeps no hook into it,
    // and its own data set, closed as a child below, signals nothing here.
    unbindHooks();
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    // The binder is detached last, after the hooks and the signal connections.
    m_binder->setDataSet(nullptr);
}

db::DataSet *Tfrm_baseabcAddtion::qryMaster()
{
    // Made on the first call as a child of the dialog; every later call returns the same set.
    if (!m_own) {
        m_own = new db::DataSet(appContext().dataModule()->dbDemo(), this);
        m_own->setObjectName(QStringLiteral("qryMaster"));
        m_own->setCachedUpdates(true);
        if (m_descriptor.selectSql)
            m_own->setSelectSql(QString::fromUtf16(m_descriptor.selectSql));
    }
    return m_own;
}

void Tfrm_baseabcAddtion::openDataSet(db::DataSet *ds)
{
    if (ds->isActive())
        return;
    // Statements are generated only for the dialog's own set, only while it has no insert
    // statement and only when both the key table and the key field are given; an opener's set is
    // opened as it is.
    if (ds == m_own && ds->insertSql().isEmpty() && m_descriptor.keyTable && m_descriptor.keyField)
        ds->generateStatements(QString::fromUtf16(m_descriptor.keyTable), {QString::fromUtf16(m_descriptor.keyField)});
    if (!ds->isActive())
        ds->open();
}

void Tfrm_baseabcAddtion::bindDataSet(db::DataSet *dataSet)
{
    // Every connection of the old set to this dialog is dropped, picture ones included, so only
    // one data set drives the refreshes.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    m_binder->setDataSet(dataSet);
    if (dataSet) {
        // After the binder's own connections, so that the editors show the
        // record first.
        connect(dataSet, &db::DataSet::currentRowChanged, this, &Tfrm_baseabcAddtion::RefreshEditorStates);
        connect(dataSet, &db::DataSet::stateChanged, this, &Tfrm_baseabcAddtion::RefreshEditorStates);
        connect(dataSet, &db::DataSet::resetDone, this, &Tfrm_baseabcAddtion::RefreshEditorStates);
        connect(dataSet, &db::DataSet::valueChanged, this, &Tfrm_baseabcAddtion::RefreshEditorStates);
        RefreshEditorStates();
    }
    // The picture signals are connected only when the table has a Picture row; showPictures also
    // runs for a null set, which clears the pictures.
    if (std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &r) { return r.field->kind == FieldKind::Picture; })) {
        if (dataSet) {
            connect(dataSet, &db::DataSet::currentRowChanged, this, &Tfrm_baseabcAddtion::showPictures);
            connect(dataSet, &db::DataSet::rowChanged, this, &Tfrm_baseabcAddtion::showPictures);
            connect(dataSet, &db::DataSet::resetDone, this, &Tfrm_baseabcAddtion::showPictures);
        }
        showPictures();
    }
}

void Tfrm_baseabcAddtion::bindHooks(db::DataSet *ds)
{
    unbindHooks();
    if (!ds)
        return;
    m_hooked = ds;
    // The hooks live on the data set, which may outlive the dialog; each lambda checks the guarded
    // pointer before calling into it.
    QPointer<Tfrm_baseabcAddtion> self(this);
    ds->setBeforePost([self](db::DataSet &d) {
        if (self)
            self->DataBeforePost(d);
        // Always true, so DataBeforePost cannot stop the post by a return value.
        return true;
    });
    ds->setAfterScroll([self](db::DataSet &d) {
        if (self)
            self->DataAfterScroll(d);
    });
    ds->setAfterInsert([self](db::DataSet &d) {
        if (!self)
            return;
        self->DataAfterInsert(d);
        // What the operator has not touched yet: closing then asks nothing.
        self->m_untouched = RecordValues(d);
    });
}

void Tfrm_baseabcAddtion::unbindHooks()
{
    if (!m_hooked)
        return;
    m_hooked->setBeforePost({});
    m_hooked->setAfterScroll({});
    m_hooked->setAfterInsert({});
    m_hooked.clear();
}

bool Tfrm_baseabcAddtion::isEditing() const
{
    return m_dataSet && m_dataSet->isEditing();
}

bool Tfrm_baseabcAddtion::ValidateRecord()
{
    if (!m_dataSet)
        return true;
    // A key is drawn only when both the key table and the key field are given and the field is
    // still null.
    if (m_descriptor.keyField && m_descriptor.keyTable) {
        const QString keyField = QString::fromUtf16(m_descriptor.keyField);
        if (m_dataSet->value(keyField).isNull())
            m_dataSet->setValue(keyField, appContext().dataModule()->GetNewKey(QString(), QString::fromUtf16(m_descriptor.keyTable)));
    }
    for (const Row &r : std::as_const(m_rows)) {
        if (!r.field->required)
            continue;
        const QString message = r.field->requiredMessage ? text(r.field->requiredMessage)
                                                         : text(r.field->label) + QStringLiteral("不能为空");
        // The first empty required editor stops the check, so later required fields are not
        // examined.
        if (!CheckRequiredEdit(r.editor, message))
            return false;
    }
    return true;
}

void Tfrm_baseabcAddtion::DataBeforePost(db::DataSet &) {}
void Tfrm_baseabcAddtion::RefreshEditorStates() {}

void Tfrm_baseabcAddtion::DataAfterSave(db::DataSet &) {}

void Tfrm_baseabcAddtion::setLocked(QLineEdit *edit, bool locked)
{
    edit->setReadOnly(locked);
    edit->setEnabled(!locked);
    QPalette p = edit->palette();
    // The colours come from the application palette, so a locked line looks like a button face.
    p.setColor(QPalette::Base, QApplication::palette().color(locked ? QPalette::Button : QPalette::Base));
    edit->setPalette(p);
}
void Tfrm_baseabcAddtion::DataAfterScroll(db::DataSet &) {}
void Tfrm_baseabcAddtion::DataAfterInsert(db::DataSet &)
{
    // A new record starts at its first field.
    focusFirstEditor();
}

void Tfrm_baseabcAddtion::focusFirstEditor()
{
    for (const Row &r : std::as_const(m_rows)) {
        // The first editor that takes focus, is enabled and would be visible in the dialog,
        // skipping read-only lines.
        if (r.editor->focusPolicy() != Qt::NoFocus && r.editor->isEnabled() && r.editor->isVisibleTo(this)) {
            if (auto *line = qobject_cast<QLineEdit *>(r.editor); line && line->isReadOnly())
                continue;
            r.editor->setFocus();
            return;
        }
    }
}

bool Tfrm_baseabcAddtion::saveRecord()
{
    if (!isEditing())
        return true;
    if (!ValidateRecord())
        return false;
    // A duplicate key is named by the labels of this form.
    QHash<QString, QString> labels;
    for (const Row &r : std::as_const(m_rows)) {
        if (r.field->field && r.field->label) {
            QString label = text(r.field->label);
            while (label.endsWith(QStringLiteral("：")) || label.endsWith(QLatin1Char(':')))
                label.chop(1);
            labels.insert(text(r.field->field).toUpper(), label.trimmed());
        }
    }
    // The labels stay in force until the method returns, which covers PostAndCommit.
    const DbErrorLabels named(std::move(labels));
    // Any result but Done returns false before DataAfterSave runs, leaving the record in the set.
    if (appContext().dataModule()->PostAndCommit(*m_dataSet) != RecordResult::Done)
        return false;
    DataAfterSave(*m_dataSet);
    // Falls back to KeyFieldName when the descriptor names no key field.
    const QString keyField = m_descriptor.keyField ? text(m_descriptor.keyField) : KeyFieldName;
    // Tag changes only when the column exists and holds a value.
    if (!keyField.isEmpty() && m_dataSet->fieldIndex(keyField) >= 0 && !m_dataSet->value(keyField).isNull())
        Tag = m_dataSet->value(keyField).toLongLong();
    // The lists and trees that show the table read the record again now, the
    // list of the data set first of all, before the dialog moves on.
    SavedRows::tellRecord(*m_dataSet, text(m_descriptor.keyTable), keyField.isEmpty() ? QStringList() : QStringList{keyField});
    return true;
}

void Tfrm_baseabcAddtion::move(bool forward)
{
    if (!m_dataSet)
        return;
    // When the answer is Save and the record is still being edited, a failed save stops the move;
    // other answers move on.
    if (AskSaveRecord(*m_dataSet) == RecordResult::Save && isEditing() && !saveRecord())
        return;
    // With recNo 4 and 5 rows: when all are fetched, 5 < 5 fails and the record stays; when not
    // all are fetched, 5 < 6 holds and next() fetches further.
    if (forward && m_dataSet->recNo() + 1 < m_dataSet->rowCount() + (m_dataSet->isAllFetched() ? 0 : 1))
        m_dataSet->next();
    else if (!forward && m_dataSet->recNo() > 0)
        m_dataSet->prior();
}

void Tfrm_baseabcAddtion::priorClick() { move(false); }
void Tfrm_baseabcAddtion::nextClick() { move(true); }

void Tfrm_baseabcAddtion::saveCloseClick()
{
    if (saveRecord())
        accept();
}

void Tfrm_baseabcAddtion::saveNewClick()
{
    if (!m_dataSet)
        return;
    // A browsed, non-empty record is put into edit so that saveRecord posts it; on an empty
    // browsed set nothing is saved or inserted.
    if (m_dataSet->state() == db::DataSet::State::Browse && !m_dataSet->isEmpty())
        m_dataSet->edit();
    if (isEditing() && saveRecord())
        m_dataSet->insert();
}

void Tfrm_baseabcAddtion::cancelCloseClick()
{
    // Without a data set the dialog closes at once; otherwise only when the cancel is done.
    if (!m_dataSet || CancelWithConfirm(*m_dataSet) == RecordResult::Done)
        reject();
}

void Tfrm_baseabcAddtion::CloseDialog()
{
    // Tag takes the current record's key first, so a record left without a save still reports its
    // key.
    if (m_dataSet && m_descriptor.keyField && !m_dataSet->isEmpty() && m_dataSet->state() != db::DataSet::State::Inactive) {
        const db::Value key = m_dataSet->value(QString::fromUtf16(m_descriptor.keyField));
        if (!key.isNull())
            Tag = key.toLongLong();
    }
    // A new record left as it was inserted is dropped without a question.
    if (m_dataSet && m_dataSet->state() == db::DataSet::State::Insert && !m_untouched.isEmpty()
        && RecordValues(*m_dataSet) == m_untouched)
        m_dataSet->cancel();
    if (m_dataSet && AskSaveRecord(*m_dataSet) == RecordResult::Save) {
        if (!saveRecord()) {
            // done reads m_keepOpen and leaves the dialog open with its record.
            m_keepOpen = true;
            return;
        }
        m_savedOnClose = true; // Tag is the key saveRecord saved
    }
    if (m_own) {
        // Errors of the rollback and close are swallowed so that closing carries on.
        try {
            if (m_own->transaction().isActive())
                m_own->transaction().rollback();
            m_own->close();
        } catch (const db::DbError &) {
        }
    }
    unbindHooks();
    // Disconnects the set, detaches the binder and clears any pictures.
    bindDataSet(nullptr);
}

void Tfrm_baseabcAddtion::done(int result)
{
    // A done reached while CloseDialog runs closes directly instead of running CloseDialog again.
    if (m_closing) {
        QDialog::done(result);
        return;
    }
    m_closing = true;
    m_keepOpen = false;
    m_savedOnClose = false;
    // A failed save on the way out keeps the dialog open with its record.
    if (!CommandBoundary::run([this] { CloseDialog(); }))
        m_keepOpen = true;
    m_closing = false;
    if (m_keepOpen)
        return;
    // A save on the way out turns any close into Accepted, even a close that began as a reject.
    QDialog::done(m_savedOnClose ? int(Accepted) : result);
}
