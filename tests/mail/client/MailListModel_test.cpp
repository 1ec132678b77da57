/*
 * Tests MailListModel on its own, without a window. The box() helper builds a TMailBox in a
 * temporary folder from Mail descriptions, adds its messages and hands it to the model. Each test
 * then reads cell text, header captions or role data, or clicks columns, and checks size
 * formatting, sort order and arrows, tie-breaking by date, the address column in outgoing boxes,
 * and how state, importance and priority are shown.
 */
#include "mail/client/MailListModel.h"

#include <QColor>
#include <QFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"

namespace {

// One message to build: defaults are a 1000-byte unread message from "a".
struct Mail
{
    QString subject;
    QString date;
    qint64 size = 1000;
    bool read = false;
    QString from = QStringLiteral("a");
};

class MailListModelTest : public ::testing::Test
{
protected:
    // Each call replaces the previous box, so a loop of cases can rebuild the model from scratch.
    mail::TMailBox &box(const QString &path, const std::vector<Mail> &mails)
    {
        m_box = std::make_unique<mail::TMailBox>(m_dir.path() + u'/');
        m_box->setPath(path);
        for (const Mail &m : mails) {
            auto message = std::make_unique<mail::TMailMessage>();
            message->setSubject(m.subject);
            message->setDate(m.date);
            message->setSize(m.size);
            message->setFromName(m.from);
            message->setTo({QStringLiteral("to@example.com")});
            // Only the read flag varies here; the other two flags are passed as false.
            message->SetFlags(m.read, false, false);
            m_box->AddMessage(std::move(message));
        }
        model.setBox(m_box.get());
        return *m_box;
    }

    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out.append(model.cellText(r, c));
        return out;
    }

    QString caption(int c) const { return model.headerData(c, Qt::Horizontal).toString(); }

    QTemporaryDir m_dir;
    std::unique_ptr<mail::TMailBox> m_box;
    MailListModel model;
};

TEST_F(MailListModelTest, SizesShowInKilobytes)
{
    const std::pair<qint64, const char *> cases[] = {
        {500, "0.5K"}, {1024, "1K"}, {2048, "2K"}, {1536, "2K"}, {1536000, "1,500K"}, {0, "0K"}};
    for (const auto &[bytes, text] : cases) {
        box(QStringLiteral("a\\收件箱"), {{QStringLiteral("s"), QStringLiteral("2026-01-01 00:00:00"), bytes}});
        EXPECT_EQ(model.cellText(0, MailListModel::SizeColumn), QString::fromUtf8(text)) << bytes;
    }
}

// A fill sorts by date descending; the same column flips, a new column
// starts descending, and the arrow follows the sorted column.
TEST_F(MailListModelTest, ColumnClicksSortAndMoveTheArrow)
{
    box(QStringLiteral("a\\收件箱"), {{QStringLiteral("b"), QStringLiteral("2026-01-02 00:00:00")},
                                      {QStringLiteral("C"), QStringLiteral("2026-01-01 00:00:00")},
                                      {QStringLiteral("a"), QStringLiteral("2026-01-03 00:00:00")}});
    // With direction 1, clicking the date column gives descending order, newest first.
    model.setSortDirection(1);
    model.ColumnClick(MailListModel::DateColumn);
    EXPECT_EQ(caption(MailListModel::DateColumn), QStringLiteral("日期 ▼"));
    EXPECT_EQ(column(MailListModel::SubjectColumn), (QStringList{"a", "b", "C"}));

    model.ColumnClick(MailListModel::DateColumn);
    EXPECT_EQ(caption(MailListModel::DateColumn), QStringLiteral("日期 ▲"));
    EXPECT_EQ(column(MailListModel::SubjectColumn), (QStringList{"C", "b", "a"}));

    model.ColumnClick(MailListModel::SubjectColumn);
    EXPECT_EQ(caption(MailListModel::DateColumn), QStringLiteral("日期"));
    EXPECT_EQ(caption(MailListModel::SubjectColumn), QStringLiteral("主题 ▼"));
    // The sort ignores case, so "C" sorts after "b" when descending.
    EXPECT_EQ(column(MailListModel::SubjectColumn), (QStringList{"C", "b", "a"})); // without case
}

// Equal sizes and equal read states fall to the date; a sort of many equal
// sizes stays in range and ordered.
TEST_F(MailListModelTest, TiesSortByDate)
{
    std::vector<Mail> mails;
    for (int i = 0; i < 30; ++i)
        mails.push_back({QString::number(i), QStringLiteral("2026-01-01 00:00:%1").arg((i * 7) % 30, 2, 10, QChar(u'0')),
                         4096, i % 2 == 0});
    box(QStringLiteral("a\\收件箱"), mails);
    for (int c : {MailListModel::SizeColumn, MailListModel::StateColumn}) {
        model.ColumnClick(c);
        ASSERT_EQ(model.sortDirection(), -1);
        for (int r = 1; r < model.rowCount(); ++r) {
            // compareRows must keep the sorted rows in order; with sizes all equal, the date
            // decides and runs strictly descending.
            EXPECT_LE(model.compareRows(r - 1, r), 0) << c << " row " << r;
            if (c == MailListModel::SizeColumn)
                EXPECT_GT(model.cellText(r - 1, MailListModel::DateColumn), model.cellText(r, MailListModel::DateColumn));
        }
    }
    // State: descending puts the unread first.
    EXPECT_FALSE(model.messageAt(0)->GetRead());
    EXPECT_TRUE(model.messageAt(model.rowCount() - 1)->GetRead());
}

TEST_F(MailListModelTest, OutgoingBoxesShowTheRecipient)
{
    // The sent box, and a folder under the outbox, show the recipient; the inbox and other folders
    // show the sender.
    const std::pair<const char *, const char *> cases[] = {
        {"a\\收件箱", "发件人"}, {"a\\已发邮件", "收件人"}, {"a\\发件箱\\x", "收件人"}, {"a\\客户", "发件人"}};
    for (const auto &[path, title] : cases) {
        box(QString::fromUtf8(path), {{QStringLiteral("s"), QStringLiteral("d"), 1, false, QStringLiteral("张三")}});
        EXPECT_EQ(caption(MailListModel::AddressColumn), QString::fromUtf8(title)) << path;
        EXPECT_EQ(model.cellText(0, MailListModel::AddressColumn),
                  model.isOutgoing() ? QStringLiteral("to@example.com") : QStringLiteral("张三"));
    }
}

TEST_F(MailListModelTest, RowsShowStateImportanceAndPriority)
{
    mail::TMailBox &b = box(QStringLiteral("a\\收件箱"), {{QStringLiteral("unread"), QStringLiteral("1")},
                                                          {QStringLiteral("read"), QStringLiteral("2"), 1, true},
                                                          {QStringLiteral("important"), QStringLiteral("3"), 1, true}});
    // Row 2 is made important and row 1 replied, with row 0 left unread, so each display rule has
    // its own row.
    b.MessageAt(2)->SetImportance(true);
    b.MessageAt(1)->MarkReplied();
    const auto at = [this](int row, int role) { return model.data(model.index(row, 0), role); };
    EXPECT_TRUE(at(0, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(at(0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(at(0, MailListModel::StateImageRole).toInt(), 0);
    EXPECT_EQ(at(0, MailListModel::ItemImageRole).toInt(), -1);
    EXPECT_FALSE(at(1, Qt::ForegroundRole).isValid());
    EXPECT_EQ(at(1, MailListModel::StateImageRole).toInt(), 1);
    EXPECT_EQ(at(1, MailListModel::ItemImageRole).toInt(), 3);
    EXPECT_EQ(at(2, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

} // namespace
