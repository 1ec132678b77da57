// Makes the postcode tool's data file "INIFile/ybqh.dat" at build time from
// its import text (dist/INIFile/ybqh.txt) and the initials of the characters
// the level-1 ranges do not cover (YbqhInitials.txt). Each directory of the
// text becomes a top-level directory, as an import into an empty tool would
// make it. A character without an initial or a text too long for its field
// fails the build, so the shipped file holds exactly what the text says.
// (".cc": the sources of app/ are globbed by ".cpp", and this is no part of
// the program.)
//
//   make-ybqh <import text> <initials> <data file>
#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

#include "app/messaging/PinyinInitials.h"
#include "app/messaging/YbqhImage.h"
#include "app/messaging/YbqhImport.h"
#include "platform/win/Gbk.h"

namespace {

bool fail(const QString &text)
{
    std::fprintf(stderr, "make-ybqh: %s\n", text.toUtf8().constData());
    return false;
}

bool readFile(const char *path, QByteArray *out)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
    *out = file.readAll();
    return true;
}

// Lines "H 邯菏鹤": the letter, a blank, the characters read so; "#" begins a
// comment line.
bool readInitials(const QByteArray &file, PinyinInitials *initials)
{
    for (const QString &line : QString::fromUtf8(file).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const char letter = text[0].toLatin1();
        if (letter < 'A' || letter > 'Z' || text.size() < 3 || text[1] != QLatin1Char(' '))
            return fail(QStringLiteral("bad initials line: ") + text);
        for (QChar c : text.sliced(2)) {
            const QByteArray gbk = win::Gbk::fromUnicode(QString(c));
            if (gbk.size() != 2 || !win::Gbk::canEncode(QString(c)))
                return fail(QStringLiteral("not a GBK character: ") + c);
            initials->add(gbk, letter);
        }
    }
    return true;
}

bool fits(const QString &text, int maxBytes, const QString &line)
{
    if (!win::Gbk::canEncode(text) || win::Gbk::byteLength(text) > maxBytes)
        return fail(QStringLiteral("\"") + text + QStringLiteral("\" does not fit its field: ") + line);
    return true;
}

bool make(const char *sourcePath, const char *initialsPath, const char *outPath)
{
    QByteArray source, initialsFile;
    if (!readFile(sourcePath, &source) || !readFile(initialsPath, &initialsFile))
        return false;
    PinyinInitials initials;
    if (!readInitials(initialsFile, &initials))
        return false;

    const QList<YbqhImport::Line> lines = YbqhImport::parse(source);
    QList<YbqhDirectory> directories;
    QList<YbqhEntry> entries;
    QSet<QString> unknown;
    for (const YbqhImport::Line &line : lines) {
        const QString text = YbqhImport::format(line);
        if (!fits(line.directory, YbqhImage::NameBytes, text) || !fits(line.name, YbqhImage::NameBytes, text)
            || !fits(line.areaCode, YbqhImage::AreaCodeBytes, text)
            || !fits(line.postcode, YbqhImage::PostcodeBytes, text))
            return false;
        if (directories.isEmpty() || directories.last().name != line.directory)
            directories.append({line.directory, 0, int(directories.size()) + 1});
        entries.append({line.name, directories.last().id, line.postcode, line.areaCode});
        for (const QByteArray &c : initials.unknownCharacters(win::Gbk::fromUnicode(line.name)))
            unknown.insert(win::Gbk::toUnicode(c));
    }
    if (lines.isEmpty())
        return fail(QStringLiteral("no places in ") + QString::fromLocal8Bit(sourcePath));
    if (!unknown.isEmpty()) {
        QStringList list = unknown.values();
        list.sort();
        return fail(QStringLiteral("no initial for: ") + list.join(QString()));
    }

    YbqhImage image = YbqhImage::make(directories, int(directories.size()), initials.table());
    for (const YbqhEntry &e : entries)
        image.appendEntry(e);
    QSaveFile out(QString::fromLocal8Bit(outPath));
    if (!out.open(QIODevice::WriteOnly) || out.write(image.fileBytes()) < 0 || !out.commit())
        return fail(out.fileName() + QStringLiteral(": ") + out.errorString());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-ybqh <import text> <initials> <data file>\n");
        return 2;
    }
    return make(argv[1], argv[2], argv[3]) ? 0 : 1;
}
