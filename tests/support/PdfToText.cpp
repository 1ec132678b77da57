/*
 * Locates pdftotext on PATH and runs it on a PDF file, reading the extracted text as UTF-8 from
 * standard output.
 */
#include "PdfToText.h"

#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

QString pdftotextPath() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")); }

QString pdfText(const QString &path, bool layout, QString *complaints)
{
    QProcess p;
    QStringList args{path, QStringLiteral("-")};
    if (layout)
        args.prepend(QStringLiteral("-layout"));
    p.start(pdftotextPath(), args);
    // A missing program or a run over 30 seconds gives an empty string, with complaints left
    // untouched.
    if (!p.waitForFinished(30000))
        return {};
    if (complaints)
        *complaints = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testsupport
