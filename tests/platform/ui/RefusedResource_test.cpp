#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "platform/ui/RefusedResource.h"

namespace {

class RefusingBrowser : public QTextBrowser
{
public:
    QVariant loadResource(int type, const QUrl &) override { return ui::refusedResource(type); }
};

} // namespace

// A browser that refuses every reference reads no local file, whatever kind
// of resource names it: a null answer would let the document read it itself.
TEST(RefusedResource, NoKindOfReferenceReadsTheNamedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secret.css"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("p { color: red }");
    file.close();

    RefusingBrowser browser;
    QTextDocument *document = browser.document();
    for (const int type : {int(QTextDocument::StyleSheetResource), int(QTextDocument::HtmlResource),
                           int(QTextDocument::UserResource)}) {
        const QVariant answer = document->resource(type, QUrl::fromLocalFile(path));
        EXPECT_FALSE(answer.isNull()) << type;
        EXPECT_TRUE(answer.toByteArray().isEmpty()) << type;
    }
    // Another name: the document keeps the first answer for each name.
    const QVariant picture =
        document->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.png"))));
    EXPECT_EQ(picture.value<QImage>().size(), QSize(1, 1));
}
