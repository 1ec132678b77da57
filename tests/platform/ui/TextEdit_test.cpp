#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>

#include <functional>
#include <memory>

#include "platform/ui/TextEdit.h"
#include "support/PasteProbe.h"

using testsupport::PasteRoute;

namespace {

// Clipboard data from an owner that answers only while it is there: formats()
// answers `answers` times and then lists nothing, a format's data is given
// as long as the owner is there; every question is counted.
class CountingMimeData : public QMimeData
{
public:
    CountingMimeData(QHash<QString, QByteArray> data, int answers) : m_data(std::move(data)), m_answers(answers) {}
    [[nodiscard]] QStringList formats() const override
    {
        ++formatQuestions;
        return m_answers-- > 0 ? m_data.keys() : QStringList();
    }
    mutable int formatQuestions = 0;
    mutable QHash<QString, int> reads;

protected:
    [[nodiscard]] QVariant retrieveData(const QString &format, QMetaType) const override
    {
        ++reads[format];
        return m_answers >= 0 && m_data.contains(format) ? QVariant(m_data.value(format)) : QVariant();
    }

private:
    QHash<QString, QByteArray> m_data;
    mutable int m_answers;
};

struct FieldKind
{
    const char *name;
    std::function<std::unique_ptr<QWidget>()> make;
};

const FieldKind Kinds[] = {
    {"ui::TextEdit", [] { return std::make_unique<ui::TextEdit>(); }},
    {"ui::TextEdit without rich text",
     [] {
         auto edit = std::make_unique<ui::TextEdit>();
         edit->setAcceptRichText(false);
         return std::unique_ptr<QWidget>(std::move(edit));
     }},
    {"ui::PlainTextEdit", [] { return std::make_unique<ui::PlainTextEdit>(); }},
};

} // namespace

// By Ctrl+V, Shift+Insert, the context menu and a drop: data with no
// formats, or with formats that give nothing, leaves the text and its
// selection as they were (a bare Qt field ends the program on the first);
// readable text and HTML still go in.
TEST(TextEditTest, EveryKindIgnoresUnreadablePastesAndTakesReadableOnes)
{
    for (const FieldKind &kind : Kinds) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<QWidget> field = kind.make();
        field->show();
        if (auto *edit = qobject_cast<QTextEdit *>(field.get()))
            edit->setPlainText(QStringLiteral("原有的字 kept"));
        else
            qobject_cast<QPlainTextEdit *>(field.get())->setPlainText(QStringLiteral("原有的字 kept"));
        testsupport::expectUnreadablePastesIgnored(field.get());
        testsupport::expectReadablePastesInserted(field.get());
    }
}

// The paste asks the clipboard for its formats once and reads each format at
// most once, so an owner that answers once (and then quits) still gives its
// text, inserted once; a read-only field asks nothing.
TEST(TextEditTest, APasteAsksTheClipboardOnceAndInsertsWhatThatGave)
{
    const struct
    {
        const char *name;
        QHash<QString, QByteArray> data;
        bool readOnly;
        const char *result;
    } cases[] = {
        {"text", {{"text/plain", "once"}}, false, "once"},
        {"HTML and text", {{"text/html", "<i>html</i>"}, {"text/plain", "plain"}}, false, "html"},
        {"a read-only field", {{"text/plain", "once"}}, true, "keep"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::TextEdit edit;
        edit.setPlainText(QStringLiteral("keep"));
        edit.setReadOnly(c.readOnly);
        edit.selectAll();
        auto *data = new CountingMimeData(c.data, 1);
        QApplication::clipboard()->setMimeData(data);
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&edit, &paste);
        EXPECT_EQ(edit.toPlainText(), c.result);
        EXPECT_EQ(data->formatQuestions, c.readOnly ? 0 : 1);
        for (auto it = data->reads.cbegin(); it != data->reads.cend(); ++it)
            EXPECT_LE(it.value(), c.readOnly ? 0 : 1) << it.key().toStdString();
        QApplication::clipboard()->clear();
    }
}
