/*
 * Supplies the program folder, either a path set with setPath or the folder of the running
 * executable, and maps Windows-style relative paths onto real files below a root. Each component
 * takes the case of an entry that exists, and any path that would leave the root through "..", an
 * absolute path or a symbolic link is refused.
 */
#include "platform/win/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>

namespace win {

namespace {

QMutex &pathMutex()
{
    // Function-local statics are built on first use, so callers need no initialisation order.
    static QMutex m;
    return m;
}

QString &storedPath()
{
    static QString p;
    return p;
}

QString withoutTrailingSlash(QString p)
{
    // The loop stops at one character, so "/" itself is kept.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

bool isInside(const QString &canonical, const QString &canonicalRoot)
{
    if (canonical == canonicalRoot)
        return true;
    // A slash is added so that "/opt/app2" is not taken to be inside "/opt/app".
    const QString prefix = canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot : canonicalRoot + QLatin1Char('/');
    return canonical.startsWith(prefix);
}

// The entry of folder named like name without case: the exact spelling wins,
// else the first in sorted order; empty when there is none.
QString matchEntry(const QString &folder, const QString &name)
{
    // The exact spelling wins even as a dangling link, which exists() alone reports as missing.
    if (QFileInfo::exists(folder + QLatin1Char('/') + name) || QFileInfo(folder + QLatin1Char('/') + name).isSymLink())
        return name;
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Unsorted);
    // Sorting makes the choice independent of directory order; QString order compares UTF-16
    // units, so "ABC" comes before "abc".
    std::sort(entries.begin(), entries.end());
    for (const QString &e : std::as_const(entries))
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

} // namespace

QString ProgramFolder::path()
{
    {
        QMutexLocker lock(&pathMutex());
        // Only a set path is stored; otherwise the folder is worked out again on each call.
        if (!storedPath().isEmpty())
            return storedPath();
    }
    QString dir;
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return withoutTrailingSlash(dir);
}

void ProgramFolder::setPath(const QString &path)
{
    QMutexLocker lock(&pathMutex());
    // An empty path clears the override; a relative one is made absolute against the current
    // folder at the time of the call.
    storedPath() = path.isEmpty() ? QString() : withoutTrailingSlash(QDir::cleanPath(QDir(path).absolutePath()));
}

std::optional<QString> ProgramFolder::resolve(QStringView specPath)
{
    return resolveUnder(path(), specPath);
}

std::optional<QString> ProgramFolder::resolveUnder(const QString &root, QStringView relPath)
{
    if (root.isEmpty() || relPath.contains(QChar(0)))
        return std::nullopt;
    const QString cleanRoot = withoutTrailingSlash(QDir::cleanPath(QDir(root).absolutePath()));
    // The canonical form is empty when the root does not exist, and the cleaned path stands in for
    // it then.
    QString canonicalRoot = QFileInfo(cleanRoot).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        canonicalRoot = cleanRoot;

    // "\INIFile\x" is relative to the root as on Windows; "/..." is absolute.
    const bool absolute = relPath.startsWith(QLatin1Char('/'));
    QString rel = relPath.toString();
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (absolute) {
        // An absolute path must name something below the root.
        if (rel.split(QLatin1Char('/')).contains(QLatin1String("..")))
            return std::nullopt;
        const QString abs = QDir::cleanPath(rel);
        QString base;
        // The longer matching root wins, so the remainder is right when root itself is a link.
        for (const QString &r : {cleanRoot, canonicalRoot})
            if (isInside(abs, r) && base.size() < r.size())
                base = r;
        if (base.isEmpty())
            return std::nullopt;
        rel = abs.mid(base.size());
    }

    QString current = cleanRoot;
    bool existing = true;
    for (const QString &part : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return std::nullopt;
        // Once a component is missing, later ones cannot exist, so no further folders are listed.
        const QString found = existing ? matchEntry(current, part) : QString();
        if (found.isEmpty()) {
            existing = false;
            current += QLatin1Char('/') + part;
            continue;
        }
        current += QLatin1Char('/') + found;
        const QString canonical = QFileInfo(current).canonicalFilePath();
        // Each found component is canonicalised; a link that leads outside or nowhere ends the
        // mapping. With root "/app", "\INIFile\connect.ini" over "inifile/Connect.Ini" gives
        // "/app/inifile/Connect.Ini".
        if (canonical.isEmpty() || !isInside(canonical, canonicalRoot))
            return std::nullopt; // a link leading out, or nowhere
    }
    return current;
}

} // namespace win
