#include "platform/sms/SmsSdk.h"

#include <cstring>

#include "platform/sms/SmsGateway.h"
#include "platform/win/GbkPlus.h"

using sms::SmsGateway;

namespace {

QByteArray text(const char *s)
{
    return s ? QByteArray(s) : QByteArray();
}

// The longest prefix of at most max bytes that cuts no character (of two or,
// for one GBK lacks, four bytes).
QByteArray leftCharacters(const QByteArray &value, qsizetype max)
{
    if (value.size() <= max)
        return value;
    const QString text = win::GbkPlus::toUnicode(value);
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray next = win::GbkPlus::fromUnicode(QStringView(text).sliced(i, n));
        if (out.size() + next.size() > max)
            break;
        out += next;
        i += n;
    }
    return out;
}

// Copies value into a buffer of size bytes, cut at a character boundary so
// that the terminating zero fits.
void fill(char *buffer, int size, const QByteArray &value)
{
    if (!buffer)
        return;
    const QByteArray cut = leftCharacters(value, size - 1);
    std::memcpy(buffer, cut.constData(), size_t(cut.size()));
    buffer[cut.size()] = '\0';
}

// The oldest waiting message into the callers' buffers; -1 when none waits.
int32_t take(char *mobile, char *extension, char *content, char *time)
{
    SmsGateway::Received message;
    if (!SmsGateway::instance().take(&message))
        return -1;
    fill(mobile, 64, message.mobile);
    fill(extension, 64, message.extension);
    fill(content, 512, message.text);
    fill(time, 64, message.time);
    return 0;
}

// Runs f, turning any exception into the failure result: nothing may unwind
// into a caller that is not C++.
template<typename F, typename R>
R guarded(F f, R failure)
{
    try {
        return f();
    } catch (...) {
        return failure;
    }
}

} // namespace

extern "C" {

int32_t Sms_Proxy(int32_t kind, const char *, int32_t, const char *, const char *)
{
    return guarded([&] { return SmsGateway::instance().setProxy(kind); }, -1);
}

int32_t Sms_Connect(const char *server, int32_t corporateId, const char *account, const char *password,
                    int32_t wait, uintptr_t window)
{
    return guarded([&] {
        return SmsGateway::instance().connect(text(server), corporateId, text(account), text(password), wait,
                                              window);
    }, -1);
}

int32_t Sms_DisConnect()
{
    return guarded([] {
        SmsGateway::instance().disconnect();
        return 0;
    }, -1);
}

int32_t Sms_Send2(const char *extension, const char *mobile, const char *content, int32_t *messageId)
{
    int32_t id = 0;
    const int32_t result = guarded([&] {
        return SmsGateway::instance().send(text(extension), text(mobile), text(content), std::nullopt, &id);
    }, -1);
    if (messageId)
        *messageId = id;
    return result;
}

int32_t Sms_Send3(const char *extension, const char *mobile, const char *content, const char *sendTime,
                  int32_t *messageId)
{
    int32_t id = 0;
    const int32_t result = guarded([&] {
        return SmsGateway::instance().send(text(extension), text(mobile), text(content), text(sendTime), &id);
    }, -1);
    if (messageId)
        *messageId = id;
    return result;
}

int16_t Sms_Status(int32_t messageId)
{
    return guarded([&] { return SmsGateway::instance().status(messageId); }, int16_t(-1));
}

int32_t Sms_Get(char *mobile, char *content, char *time)
{
    return guarded([&] { return take(mobile, nullptr, content, time); }, -1);
}

int32_t Sms_Get2(char *mobile, char *extension, char *content, char *time)
{
    return guarded([&] { return take(mobile, extension, content, time); }, -1);
}

int32_t Sms_KYSms()
{
    return guarded([] { return SmsGateway::instance().balance(); }, -1);
}

} // extern "C"
