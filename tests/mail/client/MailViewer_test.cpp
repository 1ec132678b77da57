/*
 * Tests MailViewer, a text view that renders parsed messages: text bodies get their image
 * attachments appended, and HTML bodies have script, remote pictures and outside files kept out.
 * Before each test the fixture points the viewer at a temporary cache folder. It parses raw source
 * into a message it keeps alive and checks what the viewer's document holds as an image resource.
 * Rendering goes through RenderMessage, PicturesHtml and Navigate, and the results are read back
 * as plain text, HTML, drawn pixels and the current source.
 */
#include "mail/client/MailViewer.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include "TestMessages.h"
#include "mail/engine/TMailMessage.h"

namespace {

class MailViewerTest : public ::testing::Test
{
protected:
    // The cache folder is set before any render, because picture paths are built under it.
    void SetUp() override { viewer.setCacheFolder(m_cache.path()); }

    mail::TMailMessage &parsed(const QByteArray &source)
    {
        // Replacing the held message keeps the returned reference valid until the next call or the
        // end of the test.
        m_message = std::make_unique<mail::TMailMessage>();
        m_message->setSource(source);
        m_message->Parse(false);
        return *m_message;
    }

    bool imageLoaded(const QString &src) const
    {
        // Asks the document for the resource as the viewer would load it; an unknown url gives an
        // invalid QVariant, which falls through to empty bytes and counts as not loaded.
        const QVariant r = viewer.document()->resource(QTextDocument::ImageResource, QUrl(src));
        // A refused picture is answered with one blank pixel.
        if (r.userType() == QMetaType::QImage)
            return r.value<QImage>().width() > 1;
        // A pixmap counts when it is non-null; anything else counts when it converts to non-empty
        // bytes.
        if (r.userType() == QMetaType::QPixmap)
            return !r.value<QPixmap>().isNull();
        return !r.toByteArray().isEmpty();
    }

    QTemporaryDir m_cache;
    std::unique_ptr<mail::TMailMessage> m_message;
    // Declared last, so the viewer is destroyed before the message and the cache folder.
    MailViewer viewer;
};

// A text body shows with the pictures among the attachments below it, each
// under its name (escaped); other attachments are not shown.
TEST_F(MailViewerTest, TextMessageShowsItsPicturesBelowTheText)
{
    mail::TMailMessage &m = parsed(testmessages::message(
        "s", "hello there", {},
        {{"a.png", "image/png", testmessages::pngBytes()}, {"b.doc", "application/msword", "doc"},
         {"x&y.png", "image/png", testmessages::pngBytes()}}));
    // PicturesHtml builds markup only for the image attachments: two breaks, the escaped name, a
    // break and an img tag whose src points into the cache folder.
    const QString pictures = viewer.PicturesHtml(m);
    EXPECT_TRUE(pictures.startsWith(QStringLiteral("<br><br>a.png<br><img src=\"") + m_cache.path()));
    // Entries are joined with CRLF, and the "&" in a name becomes "&amp;".
    EXPECT_TRUE(pictures.contains(QStringLiteral("/a.png\">\r\n<br><br>x&amp;y.png<br><img src=\"")));
    EXPECT_FALSE(pictures.contains(QStringLiteral("b.doc")));

    viewer.RenderMessage(m, false);
    const QString shown = viewer.toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("hello there")));
    EXPECT_TRUE(shown.indexOf(QStringLiteral("a.png")) > shown.indexOf(QStringLiteral("hello there")));
    EXPECT_TRUE(shown.contains(QStringLiteral("x&y.png")));
    // 10 is the length of <img src=", so src starts just after the opening quote and the slice
    // runs up to the closing one.
    const qsizetype src = viewer.toHtml().indexOf(QStringLiteral("<img src=\"")) + 10;
    const QString picture = viewer.toHtml().mid(src, viewer.toHtml().indexOf(u'"', src) - src);
    EXPECT_TRUE(imageLoaded(picture)) << picture.toStdString();
}

// Script, remote pictures and local files outside the message's cache stay
// out: the text shows, the listener is never reached, nothing else loads.
TEST_F(MailViewerTest, HtmlMailRunsNothingAndLoadsNothingFromOutside)
{
    QTcpServer listener;
    // Port 0 lets the system choose a free port, read back through serverPort for the remote url.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] { ++connections; });
    QTemporaryDir outside;
    // A red picture: drawn anywhere, its pixels would show in the window.
    QFile secret(outside.filePath("secret.png"));
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(secret.fileName(), "PNG"));
    // The remote url points at the local listener, so any fetch would show up as a connection.
    const QByteArray remote = "http://127.0.0.1:" + QByteArray::number(listener.serverPort()) + "/p.png";
    const QByteArray html = "<html><body><script>document.write('RAN')</script><p>visible text</p>"
                            "<img src=\"" + remote + "\"><img src=\"file:///etc/hostname\">"
                            "<img src=\"" + QFile::encodeName(secret.fileName()) + "\">"
                            "<a href=\"http://example.com/\">link</a></body></html>";
    mail::TMailMessage &m = parsed(testmessages::message("s", {}, html));
    viewer.RenderMessage(m, false);
    // Events are processed so that any request the render started would reach the listener before
    // connections are counted.
    QCoreApplication::processEvents();

    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("visible text")));
    EXPECT_FALSE(viewer.toPlainText().contains(QStringLiteral("RAN")));
    EXPECT_EQ(connections, 0);
    EXPECT_FALSE(imageLoaded(QString::fromLatin1(remote)));
    EXPECT_FALSE(imageLoaded(QStringLiteral("file:///etc/hostname")));
    EXPECT_FALSE(imageLoaded(secret.fileName()));
    // A bare path is not opened by the drawing either: nothing red is drawn.
    viewer.resize(400, 300);
    // The grab is converted to RGB32 so each pixel compares directly with pure red.
    const QImage drawn = viewer.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int redPixels = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            redPixels += drawn.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(redPixels, 0);
    // A click on the link goes nowhere.
    const QUrl before = viewer.source();
    // Emitting anchorClicked acts as a click would; the source must not change.
    emit viewer.anchorClicked(QUrl(QStringLiteral("http://example.com/")));
    EXPECT_EQ(viewer.source(), before);
}

TEST_F(MailViewerTest, HtmlViewOfAMessageWithBothBodies)
{
    mail::TMailMessage &m = parsed(testmessages::message("s", "plain words", "<html><body><b>rich words</b></body></html>"));
    viewer.RenderMessage(m, false);
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("plain words")));
    // The second argument selects the HTML body over the plain one.
    viewer.RenderMessage(m, true);
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("rich words")));
    // Navigating to about:blank empties the view.
    viewer.Navigate(QStringLiteral("about:blank"));
    EXPECT_TRUE(viewer.toPlainText().isEmpty());
}

} // namespace
