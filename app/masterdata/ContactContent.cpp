/*
 * Shows the current record's LINKCONTEXT either in a plain-text memo or in a browser that loads
 * nothing, picked by BODYTYPE, the editing state and the toggle button. Each change of current
 * row, reset or state of the followed data set runs followRecord, which reloads the memo; refresh
 * then picks the view. Typing in the memo goes back into the record through memoEdited. Signal
 * blockers keep the code's own changes to the memo and the button from reaching memoEdited and
 * toggled.
 */
#include "app/masterdata/ContactContent.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/masterdata/ContactRecords.h"
#include "platform/db/DataSet.h"
#include "platform/ui/RefusedResource.h"
#include "platform/ui/TextEdit.h"

namespace {

// A browser that loads nothing: images, style sheets and links of a mail
// stay where they are.
class OfflineBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;
    // Every resource a mail's HTML asks for, whatever its type, is answered with
    // ui::refusedResource instead of being fetched.
    QVariant loadResource(int type, const QUrl &) override { return ui::refusedResource(type); }
};

} // namespace

ContactContent::ContactContent(QWidget *parent)
    : QWidget(parent), DBMemo1(new ui::PlainTextEdit(this)), WbMemo(new OfflineBrowser(this)), btnView(new QToolButton)
{
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    WbMemo->setObjectName(QStringLiteral("WbMemo"));
    // With both off, clicking a link neither moves the browser nor hands the link to the desktop.
    WbMemo->setOpenLinks(false);
    WbMemo->setOpenExternalLinks(false);
    btnView->setObjectName(QStringLiteral("btnView"));
    btnView->setCheckable(true);
    btnView->setText(QStringLiteral("网页"));
    btnView->setToolTip(QStringLiteral("以网页的格式查看联系内容"));
    auto *views = new QWidget(this);
    m_views = new QStackedLayout(views);
    m_views->setContentsMargins(0, 0, 0, 0);
    // The memo goes in first, so it is the view shown until refresh picks another.
    m_views->addWidget(DBMemo1);
    m_views->addWidget(WbMemo);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(btnView, 0, Qt::AlignRight);
    layout->addWidget(views, 1);
    connect(btnView, &QToolButton::toggled, this, &ContactContent::toggled);
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, &ContactContent::memoEdited);
}

void ContactContent::setDataSet(db::DataSet *records, bool memoWhileEditing)
{
    // Only the previous data set's connections to this widget are dropped, so a switch never
    // leaves two data sets followed.
    if (m_records)
        disconnect(m_records, nullptr, this, nullptr);
    m_records = records;
    m_memoWhileEditing = memoWhileEditing;
    if (records) {
        connect(records, &db::DataSet::currentRowChanged, this, &ContactContent::followRecord);
        connect(records, &db::DataSet::resetDone, this, &ContactContent::followRecord);
        connect(records, &db::DataSet::stateChanged, this, &ContactContent::followRecord);
    }
    followRecord();
}

bool ContactContent::hasRecord() const
{
    return m_records && m_records->isActive() && (!m_records->isEmpty() || editing());
}

bool ContactContent::editing() const
{
    return m_records
        && m_records->isEditing();
}

bool ContactContent::showsBrowser() const
{
    return m_views->currentWidget() == WbMemo;
}

void ContactContent::followRecord()
{
    const QString text = hasRecord() ? ContactRecords::contentText(m_records->value(u"LINKCONTEXT")) : QString();
    if (DBMemo1->toPlainText() != text) {
        // Blocked so that loading a record's text is not taken for typing, which would put the
        // record into edit and write the same content back.
        const QSignalBlocker block(DBMemo1);
        DBMemo1->setPlainText(text);
    }
    // Without a record the memo is read-only, since memoEdited would store nothing.
    DBMemo1->setReadOnly(!hasRecord());
    refresh();
}

void ContactContent::memoEdited()
{
    if (!m_records || !hasRecord())
        return;
    // A record in browse state is put into edit first; when edit() refuses, the typed text is not
    // stored.
    if (!editing() && !m_records->edit())
        return;
    m_records->setValue(u"LINKCONTEXT", ContactRecords::contentValue(DBMemo1->toPlainText()));
}

void ContactContent::refresh()
{
    if (!m_records || !m_records->isActive() || (m_records->isEmpty() && !editing()))
        return;
    if (m_memoWhileEditing && editing())
        showMemo();
    else if (m_records->value(u"BODYTYPE").toInt() == 1 && !m_records->isNull(u"BODYTYPE"))
        showBrowser();
    else
        showMemo();
}

void ContactContent::showMemo()
{
    m_views->setCurrentWidget(DBMemo1);
    syncToggle();
}

void ContactContent::showBrowser()
{
    // The HTML is set again from the current record each time, so the browser never shows an
    // earlier record's content.
    WbMemo->setHtml(hasRecord() ? ContactRecords::contentText(m_records->value(u"LINKCONTEXT")) : QString());
    m_views->setCurrentWidget(WbMemo);
    syncToggle();
}

void ContactContent::syncToggle()
{
    // Blocked so that setting the button here does not run toggled again.
    const QSignalBlocker block(btnView);
    btnView->setChecked(showsBrowser());
}

void ContactContent::toggled(bool pressed)
{
    // Unpressing always returns to the memo. Pressing while an edited record must stay in the memo
    // also lands here, and showMemo unchecks the button again. Pressing with no record only sets
    // the button back to match the view.
    if (!pressed || (m_memoWhileEditing && editing()))
        showMemo();
    else if (hasRecord())
        showBrowser();
    else
        syncToggle();
}
