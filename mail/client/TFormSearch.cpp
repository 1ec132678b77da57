/*
 * Builds the search dialog and turns its fields into a MailSearchCriteria; it runs no search
 * itself. The owner fills the scope list with FillScope, listens for startRequested and
 * stopRequested, and reads scopePath() and criteria(). StartClick trims and lowercases the four
 * text fields before it emits, so criteria() read afterwards returns the normalised text. The
 * dialog deletes itself when closed, and its destructor emits stopRequested, so a search still
 * tied to it is asked to stop.
 */
#include "mail/client/TFormSearch.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormSearch::TFormSearch(QWidget *owner)
    : QDialog(owner), ComboBoxExMailBox(new QComboBox(this)), EditFrom(new QLineEdit(this)),
      EditTo(new QLineEdit(this)), EditSubject(new QLineEdit(this)), EditBody(new QLineEdit(this)),
      EditDays(new QLineEdit(QStringLiteral("1"), this)), RadioButtonDays(new QRadioButton(QStringLiteral("前"), this)),
      RadioButtonTimes(new QRadioButton(QStringLiteral("从"), this)), DateTimePickerStart(new QDateTimeEdit(this)),
      DateTimePickerEnd(new QDateTimeEdit(this))
{
    setObjectName(QStringLiteral("FormSearch"));
    setWindowTitle(QStringLiteral("查找"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const std::pair<QWidget *, const char *> names[] = {
        {ComboBoxExMailBox, "ComboBoxExMailBox"}, {EditFrom, "EditFrom"},       {EditTo, "EditTo"},
        {EditSubject, "EditSubject"},             {EditBody, "EditBody"},       {EditDays, "EditDays"},
        {RadioButtonDays, "RadioButtonDays"},     {RadioButtonTimes, "RadioButtonTimes"},
        {DateTimePickerStart, "DateTimePickerStart"}, {DateTimePickerEnd, "DateTimePickerEnd"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("搜索范围"), ComboBoxExMailBox);
    form->addRow(QStringLiteral("发件人"), EditFrom);
    form->addRow(QStringLiteral("收件人"), EditTo);
    form->addRow(QStringLiteral("主题"), EditSubject);
    form->addRow(QStringLiteral("正文"), EditBody);

    // Neither rule is chosen at first: the radio buttons may both be off.
    auto *rules = new QButtonGroup(this);
    // With the group not exclusive and auto-exclusion off, a click on a checked button unchecks
    // it, so both may be off; the lambda below then keeps at most one on, since checking one
    // unchecks the other.
    rules->setExclusive(false);
    for (QRadioButton *rule : {RadioButtonDays, RadioButtonTimes}) {
        rules->addButton(rule);
        rule->setAutoExclusive(false);
        connect(rule, &QRadioButton::toggled, this, [this, rule](bool on) {
            if (on)
                (rule == RadioButtonDays ? RadioButtonTimes : RadioButtonDays)->setChecked(false);
        });
    }
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePickerEnd->setDateTime(now);
    // The default range is the last 30 days; the pickers show only the date, but each keeps the
    // current time of day, so the start is exactly 30 days before now.
    DateTimePickerStart->setDateTime(now.addDays(-30));
    for (QDateTimeEdit *picker : {DateTimePickerStart, DateTimePickerEnd}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
    }
    auto *dates = new QGroupBox(QStringLiteral("日期"), this);
    auto *dateRows = new QVBoxLayout(dates);
    auto *daysRow = new QHBoxLayout;
    daysRow->addWidget(RadioButtonDays);
    EditDays->setMaximumWidth(50);
    daysRow->addWidget(EditDays);
    daysRow->addWidget(new QLabel(QStringLiteral("天"), dates));
    daysRow->addStretch();
    auto *betweenRow = new QHBoxLayout;
    betweenRow->addWidget(RadioButtonTimes);
    betweenRow->addWidget(DateTimePickerStart);
    betweenRow->addWidget(new QLabel(QStringLiteral("至"), dates));
    betweenRow->addWidget(DateTimePickerEnd);
    dateRows->addLayout(daysRow);
    dateRows->addLayout(betweenRow);

    ButtonStart = new QPushButton(QStringLiteral("开始查找"), this);
    ButtonStart->setObjectName(QStringLiteral("ButtonStart"));
    ButtonStart->setDefault(true);
    ButtonStop = new QPushButton(QStringLiteral("停止查找"), this);
    ButtonStop->setObjectName(QStringLiteral("ButtonStop"));
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ButtonStart);
    buttons->addWidget(ButtonStop);
    buttons->addWidget(close);
    buttons->addStretch();
    connect(ButtonStart, &QPushButton::clicked, this, &TFormSearch::StartClick);
    connect(ButtonStop, &QPushButton::clicked, this, &TFormSearch::stopRequested);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(dates);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
}

TFormSearch::~TFormSearch()
{
    // Emitted when the dialog is deleted on close, so a running search started from it is told to
    // stop.
    emit stopRequested();
}

void TFormSearch::FillScope(const QList<ScopeEntry> &entries, const QString &selectPath)
{
    ComboBoxExMailBox->clear();
    for (const ScopeEntry &entry : entries)
        ComboBoxExMailBox->addItem(entry.icon, QString(entry.level * 2, u' ') + entry.caption, entry.path);
    // An empty path leaves nothing selected, and so does a path not in the list, since findData
    // then gives -1.
    ComboBoxExMailBox->setCurrentIndex(selectPath.isEmpty() ? -1 : ComboBoxExMailBox->findData(selectPath));
}

QString TFormSearch::scopePath() const
{
    // Nothing selected gives an empty path.
    return ComboBoxExMailBox->currentIndex() < 0 ? QString() : ComboBoxExMailBox->currentData().toString();
}

MailSearchCriteria TFormSearch::criteria() const
{
    MailSearchCriteria c;
    c.from = EditFrom->text();
    c.to = EditTo->text();
    c.subject = EditSubject->text();
    c.body = EditBody->text();
    // Days wins when checked; with neither checked dateRule keeps the default from
    // MailSearchCriteria. EditDays " 7 " gives 7 days.
    if (RadioButtonDays->isChecked()) {
        c.dateRule = MailSearchCriteria::DateRule::LastDays;
        c.days = EditDays->text().trimmed().toInt(); // not a number counts as 0
    } else if (RadioButtonTimes->isChecked()) {
        c.dateRule = MailSearchCriteria::DateRule::Between;
        c.start = DateTimePickerStart->dateTime();
        c.end = DateTimePickerEnd->dateTime();
    }
    return c;
}

void TFormSearch::StartClick()
{
    // The fields themselves are rewritten, so the user sees the text that is matched: " Hello "
    // becomes "hello".
    for (QLineEdit *edit : {EditFrom, EditTo, EditSubject, EditBody})
        edit->setText(edit->text().trimmed().toLower());
    emit startRequested();
}

void TFormSearch::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through close(), so the dialog is closed and deleted the same way as with "关闭".
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
