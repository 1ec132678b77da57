#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "app/masterdata/ContactContent.h"

// A stored HTML record naming a local picture shows no picture: the browser
// answers every reference itself, so neither the document nor its image
// handler reads the file.
TEST(ContactContentTest, AnHtmlRecordNamingALocalPictureLoadsNothing)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("big.png"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));

    ContactContent content;
    content.WbMemo->setHtml(QStringLiteral("<p>x</p><img src=\"%1\"><img src=\"file://%1\">").arg(picture));
    QTextDocument *document = content.WbMemo->document();
    document->setTextWidth(800);
    for (const QString &name : {picture, QString(QStringLiteral("file://") + picture)}) {
        const QVariant loaded = document->resource(QTextDocument::ImageResource, QUrl(name));
        EXPECT_LE(loaded.value<QImage>().width(), 1) << name.toStdString();
        EXPECT_LE(loaded.value<QPixmap>().width(), 1) << name.toStdString();
    }
    EXPECT_LT(document->documentLayout()->documentSize().height(), 200);
}
