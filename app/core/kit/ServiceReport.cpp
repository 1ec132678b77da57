#include "app/core/kit/ServiceReport.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

#include "platform/db/DbError.h"

Q_LOGGING_CATEGORY(lcService, "tarvo.service", QtInfoMsg)

namespace {

// What an engine code says to the operator. The first row of the table
// whose code the error carries gives the reason, so the rows go from the
// specific to the general (a failed create also carries the general I/O
// error).
struct Reason
{
    std::initializer_list<qint64> codes;
    const char16_t *text;
};

const Reason kReasons[] = {
    {{336330766}, // isc_gbak_db_exists
     u"该位置已经有一个数据库文件，不能覆盖，请另选一个文件名。"},
    {{336330817}, // isc_gbak_open_bkup_error
     u"不能打开或建立备份文件，请检查文件和文件夹是否存在、是否有读写权限。"},
    {{336330797, 336330802, 336330796, 336331096, 336331094, 336331019, 336330972, 336330803, 336330807,
      336330795}, // the backup's description, end, version or data (isc_gbak_missing_bkup_desc, _unexp_eof, ...)
     u"备份文件不完整或已损坏，不能用来恢复数据。"},
    {{336330973, 335544737}, // isc_gbak_write_error, isc_io_write_err
     u"写入文件失败，磁盘可能已满或没有写入权限。"},
    {{336330785, 335544733}, // isc_gbak_db_create_failed, isc_io_create_err
     u"不能建立数据库文件，请检查文件夹是否存在、是否有写入权限。"},
    {{335544734, 335544736, 335544739}, // isc_io_open_err, isc_io_read_err, isc_io_access_err
     u"不能打开数据库文件，文件不存在或没有访问权限。"},
    {{335544323}, // isc_bad_db_format
     u"该文件不是有效的数据库文件。"},
    {{335544472}, // isc_login
     u"数据库的用户名或密码不正确。"},
    {{335544721, 335544722, 335544421, 335544375, 335544726, 335544727, 335544741, 335544648, 335544528,
      335544856, 335544971}, // network, rejected, unavailable, shut down
     u"不能连接数据库服务器，请检查服务器名、网络以及数据库服务是否已经启动。"},
    {{335544453, 336330985}, // isc_obj_in_use, isc_gbak_db_in_use
     u"其他工作站正在使用相关的数据，请等其他工作站退出后再试。"},
    {{335544345, 335544336, 335544451}, // lock conflict, deadlock, update conflict
     u"另一个工作站正在修改相同的数据，请稍后再试。"},
    {{335544665, 335544349}, // isc_unique_key_violation, isc_no_dup
     u"数据库中已经有同名的对象或相同的记录，不能重复建立。"},
    {{335544794}, // isc_cancelled
     u"操作已被取消。"},
    {{335544344}, // isc_io_error
     u"读写文件时出错。"},
    {{335544351}, // isc_no_meta_update
     u"数据库不接受这次表结构的修改。"},
};

// gbak's closing line of an error, which every failure of the service
// carries after the real one.
constexpr qint64 kGbakExiting = 336330835;

// A line of gbak's verbose output and the operator's line for it ("%1" the
// captured name or number).
struct ProgressLine
{
    QRegularExpression pattern;
    const char16_t *text;
};

const QList<ProgressLine> &progressLines()
{
    static const QList<ProgressLine> lines = [] {
        const std::pair<const char *, const char16_t *> table[] = {
            {R"(opened file (.+))", u"打开备份文件：%1"},
            {R"(created database (.+?), page_size .*)", u"建立数据库：%1"},
            {R"(restoring data for table (.+))", u"正在恢复数据：%1"},
            {R"((\d+) records restored)", u"    已恢复 %1 条记录"},
            {R"(creating indexes)", u"正在建立索引……"},
            {R"(finishing, closing, and going home)", u"数据恢复完毕。"},
            {R"(readied database (.+) for backup)", u"准备备份数据库：%1"},
            {R"(creating file (.+))", u"建立备份文件：%1"},
            {R"(writing data for table (.+))", u"正在备份数据：%1"},
            {R"((\d+) records written)", u"    已备份 %1 条记录"},
            {R"(closing file, committing, and finishing\. (\d+) bytes written)", u"数据备份完毕，共写入 %1 字节。"},
        };
        QList<ProgressLine> out;
        for (const auto &[pattern, text] : table)
            out.append({QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern))), text});
        return out;
    }();
    return lines;
}

} // namespace

QString ServiceReport::reason(const db::DbError &error)
{
    if (error.engineCodes().isEmpty() && error.sqlCode() == 0)
        return error.message();
    // Our own procedures and triggers refuse in Chinese.
    if (error.sqlCode() == -836 && !error.exceptionText().isEmpty())
        return error.exceptionText();
    for (const Reason &r : kReasons)
        if (std::any_of(r.codes.begin(), r.codes.end(), [&](qint64 code) { return error.hasEngineCode(code); }))
            return QString::fromUtf16(r.text);
    for (qint64 code : error.engineCodes())
        if (code != kGbakExiting)
            return QStringLiteral("数据库报告了错误（错误代码 %1），详细情况已记入程序日志。").arg(code);
    return QStringLiteral("数据库报告了错误（SQL 代码 %1），详细情况已记入程序日志。").arg(error.sqlCode());
}

void ServiceReport::log(const QString &action, const db::DbError &error)
{
    QStringList codes;
    for (qint64 code : error.engineCodes())
        codes << QString::number(code);
    const QString &text = error.engineMessage().isEmpty() ? error.message() : error.engineMessage();
    qCWarning(lcService).noquote() << action << "failed: SQL code" << error.sqlCode() << "engine codes"
                                   << (codes.isEmpty() ? QStringLiteral("none") : codes.join(u' ')) << '\n'
                                   << text;
}

void ServiceReport::log(const QString &action, const QString &details)
{
    qCWarning(lcService).noquote() << action << "failed:" << details;
}

QString ServiceReport::unexpected(const QString &action, const std::exception &error)
{
    log(action, QString::fromLocal8Bit(error.what()));
    return QStringLiteral("程序发生了意外的错误，详细情况已记入程序日志。");
}

QString ServiceReport::failure(const QString &headline, const db::DbError &error)
{
    log(headline, error);
    return headline + QLatin1Char('\n') + reason(error);
}

std::optional<QString> ServiceReport::progressLine(const QString &serviceLine)
{
    qCDebug(lcService).noquote() << serviceLine;
    QString line = serviceLine.trimmed();
    if (line.startsWith(QLatin1String("gbak:")))
        line = line.mid(5).trimmed();
    for (const ProgressLine &p : progressLines()) {
        const QRegularExpressionMatch m = p.pattern.match(line);
        if (m.hasMatch())
            return m.lastCapturedIndex() >= 1 ? QString::fromUtf16(p.text).arg(m.captured(1))
                                              : QString::fromUtf16(p.text);
    }
    return std::nullopt;
}
