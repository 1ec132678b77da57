/*
 * Emulates registry keys and values in one INI file. A key becomes a section named by the root
 * name and its escaped components joined with "\", and a value becomes an INI key holding its
 * escaped text tagged "S:" or "I:". Data caches an IniFile and reloads it whenever the file's stat
 * stamp changes. Every change takes a lock file, reloads the store, applies the edit and saves at
 * once. openKey sets the current key that the value methods act on, and relative key paths resolve
 * against it.
 */
#include "platform/win/Registry.h"

#include "platform/win/Gbk.h"
#include "platform/win/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QStandardPaths>

#include <optional>

#include <sys/stat.h>

namespace win {

namespace {

QMutex &fileMutex()
{
    static QMutex m;
    return m;
}

QString &fileOverride()
{
    static QString f;
    return f;
}

// Stored values carry these tags; readString reads an untagged value as an escaped string.
const QLatin1String TypeString("S:");
const QLatin1String TypeInteger("I:");
// The INI key of the value with an empty name; "@" in real names is escaped so the two cannot
// collide.
const QLatin1String DefaultValueName("@");

// Escapes what the INI file cannot hold as it stands: "%", control
// characters, the given specials, blanks at either end (INI trims them) and
// characters that GBK lacks or that stand for raw bytes.
QString escape(QStringView s, QLatin1String specials)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        // Only blanks at either end are escaped, inner ones stay; "%" is always escaped so that
        // unescape can tell escapes from text.
        const bool edgeBlank = u == ' ' && (i == 0 || i == s.size() - 1);
        if (u == '%' || u < 0x20 || u == 0x7F || edgeBlank || (u < 0x80 && specials.contains(char(u)))) {
            // Two uppercase hex digits: "%" becomes "%25" and a tab "%09".
            out += QStringLiteral("%%1").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
        } else if (u >= 0x80
                   && ((u >= Gbk::RawByteBase + 0x80 && u <= Gbk::RawByteBase + 0xFF)
                       || !Gbk::canEncode(QStringView(&c, 1)))) {
            // Four hex digits after "%u" keep characters that GBK cannot hold, or that fall in the
            // raw-byte range.
            out += QStringLiteral("%u") + QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

QString unescape(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('%')) {
            bool ok = false;
            // i + 5 < size guarantees the four digits after "%u" exist; bad digits fall through to
            // the two-digit form.
            if (i + 5 < s.size() && s[i + 1] == QLatin1Char('u')) {
                const uint v = s.sliced(i + 2, 4).toUInt(&ok, 16);
                if (ok) {
                    out += QChar(char16_t(v));
                    i += 5;
                    continue;
                }
            }
            // When neither form parses, the "%" is kept as a literal.
            if (i + 2 < s.size()) {
                const uint v = s.sliced(i + 1, 2).toUInt(&ok, 16);
                if (ok) {
                    out += QChar(char16_t(v));
                    i += 2;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

QString valueKey(QStringView name)
{
    // An empty name maps to "@", and a name "@" is escaped to "%40".
    return name.isEmpty() ? QString(DefaultValueName) : escape(name, QLatin1String("=[];@"));
}

QString valueName(const QString &key)
{
    return key == DefaultValueName ? QString() : unescape(key);
}

QStringList splitPath(QStringView path)
{
    QStringList out;
    // Empty parts are skipped, so "a\\b", "a\b\" and "a\b" give the same components.
    for (QStringView part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        out.append(part.toString());
    return out;
}

struct Stamp
{
    // A missing file leaves every field zero, so two missing-file stamps compare equal.
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};

    static Stamp of(const QString &path)
    {
        Stamp s;
        struct stat st;
        // Device, inode, size and both times together catch edits in place as well as a file
        // replaced by rename, which gets a new inode.
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            s.exists = true;
            s.dev = st.st_dev;
            s.ino = st.st_ino;
            s.size = st.st_size;
            s.mtime = st.st_mtim;
            s.ctime = st.st_ctim;
        }
        return s;
    }

    bool operator==(const Stamp &o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size
            && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec
            && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

} // namespace

struct Registry::Data
{
    Root root;
    bool open = false;
    QStringList current; // components of the open key
    std::unique_ptr<IniFile> ini;
    Stamp stamp;

    QString rootName() const
    {
        return root == Root::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER") : QStringLiteral("HKEY_LOCAL_MACHINE");
    }

    QStringList resolve(QStringView keyPath) const
    {
        // A leading "\" or no open key resolves from the root; otherwise the path extends the open
        // key.
        if (keyPath.startsWith(QLatin1Char('\\')) || !open)
            return splitPath(keyPath);
        return current + splitPath(keyPath);
    }

    QString section(const QStringList &components) const
    {
        QString s = rootName();
        for (const QString &c : components)
            s += QLatin1Char('\\') + escape(c, QLatin1String("[]=;"));
        return s;
    }

    // The store as the file holds it now.
    IniFile &fresh()
    {
        const QString file = storageFile();
        const Stamp now = Stamp::of(file);
        // The store is reloaded when there is none, when the storage file has changed, or when the
        // stamp differs.
        if (!ini || ini->path() != file || !(now == stamp)) {
            ini = std::make_unique<IniFile>(file);
            stamp = now;
        }
        return *ini;
    }

    bool exists(const QStringList &components)
    {
        // The empty list is the root key and always counts as existing.
        return components.isEmpty() || fresh().sectionExists(section(components));
    }

    // Applies a change under the lock file and writes it at once.
    template<typename F>
    bool change(F &&apply)
    {
        const QString file = storageFile();
        if (!QDir().mkpath(QFileInfo(file).absolutePath()))
            return false;
        // The lock file beside the store serialises changes between processes; tryLock waits up to
        // five seconds.
        QLockFile lock(file + QStringLiteral(".lock"));
        if (!lock.tryLock(5000))
            return false;
        // Reading under the lock includes what other processes saved before this change.
        IniFile &store = fresh();
        // A false result from apply aborts without saving.
        if (!apply(store))
            return false;
        if (!store.isModified())
            return true;
        const bool saved = store.save();
        if (!saved)
            ini.reset(); // drop the unsaved change
        // The stamp is taken after saving, so this process's own write does not force a reload.
        stamp = Stamp::of(file);
        return saved;
    }

    // Writes a value of the open key, which must exist.
    bool writeValue(QStringView name, const QString &stored)
    {
        if (!open)
            return false;
        const QString sec = section(current);
        return change([&](IniFile &store) {
            // The root section is written even when it does not exist yet; any other key must
            // still exist under the lock.
            if (!current.isEmpty() && !store.sectionExists(sec))
                return false; // deleted meanwhile
            store.writeString(sec, valueKey(name), stored);
            return true;
        });
    }

    // The stored form of a value of the open key.
    std::optional<QString> readValue(QStringView name)
    {
        if (!open)
            return std::nullopt;
        IniFile &store = fresh();
        const QString sec = section(current);
        const QString key = valueKey(name);
        // Checking existence first tells an empty stored value apart from a missing one.
        if (!store.valueExists(sec, key))
            return std::nullopt;
        return store.readString(sec, key);
    }
};

Registry::Registry(Root root) : d(std::make_unique<Data>())
{
    d->root = root;
}

Registry::~Registry() = default;

QString Registry::storageFile()
{
    {
        // A set override wins, then the environment variable, then a file under the generic config
        // location.
        QMutexLocker lock(&fileMutex());
        if (!fileOverride().isEmpty())
            return fileOverride();
    }
    const QString env = qEnvironmentVariable("TARVO_REGISTRY_FILE");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tarvo/registry.ini");
}

void Registry::setStorageFile(const QString &path)
{
    QMutexLocker lock(&fileMutex());
    fileOverride() = path;
}

bool Registry::openKey(QStringView keyPath, bool canCreate)
{
    const QStringList target = d->resolve(keyPath);
    if (!d->exists(target)) {
        if (!canCreate)
            return false;
        const bool created = d->change([&](IniFile &store) {
            // Creates each ancestor in turn: "A\B" adds the root's "A" section, then "A\B";
            // addSection skips those that exist.
            for (qsizetype n = 1; n <= target.size(); ++n)
                store.addSection(d->section(target.first(n)));
            return true;
        });
        if (!created)
            return false;
    }
    // The open key changes only on success.
    d->current = target;
    d->open = true;
    return true;
}

bool Registry::keyExists(QStringView keyPath) const
{
    return d->exists(d->resolve(keyPath));
}

bool Registry::deleteKey(QStringView keyPath)
{
    const QStringList target = d->resolve(keyPath);
    if (target.isEmpty() || !d->exists(target))
        return false;
    const QString sec = d->section(target);
    // The trailing "\" means deleting "A\B" leaves "A\BC" alone.
    const QString below = sec + QLatin1Char('\\');
    return d->change([&](IniFile &store) {
        // sections() returns a list taken before the loop, so erasing does not disturb the
        // iteration.
        for (const QString &s : store.sections())
            if (s.compare(sec, Qt::CaseInsensitive) == 0 || s.startsWith(below, Qt::CaseInsensitive))
                store.eraseSection(s);
        return true;
    });
}

void Registry::closeKey()
{
    d->open = false;
    d->current.clear();
}

QString Registry::currentPath() const
{
    return d->current.join(QLatin1Char('\\'));
}

QString Registry::readString(QStringView name) const
{
    const QString stored = d->readValue(name).value_or(QString());
    if (stored.startsWith(TypeString))
        return unescape(QStringView(stored).sliced(2));
    if (stored.startsWith(TypeInteger))
        return QString::number(QStringView(stored).sliced(2).toInt());
    return unescape(stored);
}

bool Registry::writeString(QStringView name, const QString &value)
{
    return d->writeValue(name, TypeString + escape(value, QLatin1String("")));
}

int Registry::readInteger(QStringView name, bool *ok) const
{
    const QString stored = d->readValue(name).value_or(QString());
    bool parsed = false;
    int value = 0;
    // Only "I:" values parse; strings and missing values give 0 and set *ok to false.
    if (stored.startsWith(TypeInteger))
        value = QStringView(stored).sliced(2).toInt(&parsed);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0;
}

bool Registry::writeInteger(QStringView name, int value)
{
    return d->writeValue(name, TypeInteger + QString::number(value));
}

bool Registry::valueExists(QStringView name) const
{
    return d->readValue(name).has_value();
}

QStringList Registry::valueNames() const
{
    QStringList out;
    if (!d->open)
        return out;
    for (const QString &key : d->fresh().keys(d->section(d->current)))
        out.append(valueName(key));
    return out;
}

bool Registry::deleteValue(QStringView name)
{
    // readValue is checked first, so a closed key or a missing value returns false without taking
    // the lock.
    if (!valueExists(name))
        return false;
    const QString sec = d->section(d->current);
    return d->change([&](IniFile &store) {
        store.deleteKey(sec, valueKey(name));
        return true;
    });
}

} // namespace win
