/*
 * Address card dialog with two tab pages built from the field tables; each control is tagged with
 * its field index plus one. The show and OK handlers walk every tagged control to copy values
 * between it and the record. In "EDIT" mode the record's values fill the controls on the first
 * show, and on OK every tagged control is written back into the record whatever the mode. The
 * note's line breaks are kept in the record as one character, and the group edit is read-only.
 */
#include "mail/client/TFormAddr.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mail/client/TFormSelectAddress.h"
#include "platform/ui/TextEdit.h"
#include "platform/win/Gbk.h"

namespace {

using Field = mail::TAddrList::Field;

// How the address book stores a line break of the note: the byte 0xFF.
const QChar NoteBreak = win::Gbk::rawByte(0xFF);

// One control of a card: its object name, its row label and the record field it edits.
struct CardField
{
    const char *control;
    const char16_t *label;
    int field;
};

constexpr CardField PersonalFields[] = {
    {"EditName", u"姓名", Field::Name},
    {"ComboBoxSex", u"性别", Field::Sex},
    {"EditBirthday", u"生日", Field::Birthday},
    {"EditEmail", u"电子信箱", Field::Email},
    {"EditPersonPage", u"个人主页", Field::HomePage},
    {"EditHomeAddr", u"住址", Field::HomeAddress},
    {"EditHomePostcode", u"邮政编码", Field::HomePostcode},
    {"EditHandset", u"手机", Field::Mobile},
    {"EditHomeTel", u"家庭电话", Field::HomePhone},
    {"EditImId", u"Lirrat", Field::Lirrat},
    {"EditOICQ", u"QQ", Field::QQ},
    {"EditGroup", u"所属组", Field::Group},
    {"MemoNote", u"备注", Field::Remark},
};

constexpr CardField CompanyFields[] = {
    {"EditCompany", u"公司", Field::Company},
    {"EditCompAddr", u"地址", Field::CompanyAddress},
    {"EditOffice", u"职务", Field::Position},
    {"EditCompPostcode", u"邮政编码", Field::CompanyPostcode},
    {"EditCompTel", u"电话", Field::CompanyPhone},
    {"EditFax", u"传真", Field::CompanyFax},
    {"EditCompPage", u"网址", Field::CompanyWeb},
};

// Tag of a control; a control without the property reads as 0.
int tagOf(const QWidget *control)
{
    return control->property("tag").toInt();
}

} // namespace

TFormAddr::TFormAddr(QWidget *owner, const QString &mode, mail::AddrRecord *record)
    : TMailDialog(owner, "FormAddr", QStringLiteral("新建地址")), m_mode(mode), m_record(record)
{
    auto *pages = new QTabWidget(this);
    const auto page = [&](const QString &title, std::span<const CardField> fields) {
        auto *widget = new QWidget(pages);
        auto *form = new QFormLayout(widget);
        for (const CardField &f : fields) {
            QWidget *control = nullptr;
            // Sex and remark get their own kinds of control; every other field is a one-line edit.
            if (f.field == Field::Sex) {
                auto *combo = new QComboBox(widget);
                combo->addItems({QStringLiteral("男"), QStringLiteral("女")});
                control = combo;
            } else if (f.field == Field::Remark) {
                auto *memo = new ui::PlainTextEdit(widget);
                memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                // The filter lets eventFilter handle Ctrl+A in the memo.
                memo->installEventFilter(this);
                control = memo;
            } else {
                control = new QLineEdit(widget);
            }
            control->setObjectName(QLatin1String(f.control));
            // Stored as field + 1 so that 0, what an unset property gives, means no field.
            control->setProperty("tag", f.field + 1);
            // The group row gets the "..." button beside its edit; the button starts disabled.
            if (f.field == Field::Group) {
                auto *row = new QHBoxLayout;
                row->addWidget(control);
                ButtonGroup = new QPushButton(QStringLiteral("..."), widget);
                ButtonGroup->setObjectName(QStringLiteral("ButtonGroup"));
                ButtonGroup->setEnabled(false);
                ButtonGroup->setFixedWidth(28);
                row->addWidget(ButtonGroup);
                form->addRow(QString::fromUtf16(f.label), row);
            } else {
                form->addRow(QString::fromUtf16(f.label), control);
            }
        }
        pages->addTab(widget, title);
    };
    page(QStringLiteral("个人"), PersonalFields);
    page(QStringLiteral("单位"), CompanyFields);

    // Found by the object names set from the tables.
    EditName = findChild<QLineEdit *>(QStringLiteral("EditName"));
    ComboBoxSex = findChild<QComboBox *>(QStringLiteral("ComboBoxSex"));
    EditEmail = findChild<QLineEdit *>(QStringLiteral("EditEmail"));
    EditGroup = findChild<QLineEdit *>(QStringLiteral("EditGroup"));
    EditGroup->setReadOnly(true);
    MemoNote = findChild<QPlainTextEdit *>(QStringLiteral("MemoNote"));
    ComboBoxSex->setCurrentIndex(0);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    layout->addLayout(buttons);
    BitBtnOK = addOkCancel(buttons, "BitBtnOK", "BitBtnCancel");
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormAddr::BitBtnOKClick);
    connect(ButtonGroup, &QPushButton::clicked, this, &TFormAddr::ButtonGroupClick);
    resize(465, 327);
}

QList<QWidget *> TFormAddr::taggedControls() const
{
    QList<QWidget *> result;
    for (QWidget *control : findChildren<QWidget *>())
        if (tagOf(control) > 0)
            result << control;
    return result;
}

void TFormAddr::showEvent(QShowEvent *event)
{
    TMailDialog::showEvent(event);
    // Fills the controls only on the first show, and only when editing a given record.
    if (m_shown || m_mode != QLatin1String("EDIT") || !m_record)
        return;
    m_shown = true;
    for (QWidget *control : taggedControls()) {
        const QString value = m_record->value(tagOf(control) - 1);
        if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setCurrentIndex(value.contains(u'女') ? 1 : 0);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            memo->setPlainText(QString(value).replace(NoteBreak, u'\n'));
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(value);
    }
    // The title becomes the card's name.
    setWindowTitle(m_record->value(Field::Name));
}

void TFormAddr::BitBtnOKClick()
{
    if (m_record) {
        // A short record is padded with empty fields so every tag's index can be written.
        while (m_record->size() < Field::FieldCount)
            m_record->append(QString());
        for (QWidget *control : taggedControls()) {
            QString value;
            if (auto *combo = qobject_cast<QComboBox *>(control))
                value = combo->currentText();
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
                value = memo->toPlainText().replace(u'\n', NoteBreak);
            else if (auto *edit = qobject_cast<QLineEdit *>(control))
                value = edit->text();
            (*m_record)[tagOf(control) - 1] = value;
        }
    }
    accept();
}

void TFormAddr::ButtonGroupClick()
{
    // Modal picker; the group changes only when the picker is accepted.
    TFormSelectAddress picker(this, TFormSelectAddress::SelectGroupMode);
    if (picker.exec() == QDialog::Accepted)
        EditGroup->setText(picker.SelectedGroup());
}

bool TFormAddr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MemoNote && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl alone counts, so Ctrl+Shift+A is passed on; the handled press is consumed.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            MemoNote->selectAll();
            return true;
        }
    }
    return TMailDialog::eventFilter(watched, event);
}
