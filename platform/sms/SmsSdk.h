#pragma once

#include <cstdint>

// The SMS gateway library: nine functions over one SMPP 3.4 connection,
// bound as a transceiver. Texts are zero-terminated GBK, a character GBK
// lacks in GB18030's four-byte form (win::GbkPlus); a null pointer is an
// empty text. The functions block until the gateway answers or the wait
// given at connect runs out. Nothing throws.
extern "C" {

// Kind 0 connects directly; the other arguments are then unused. Another
// kind answers -1 and makes the connects after it fail with -1.
int32_t Sms_Proxy(int32_t kind, const char *host, int32_t port, const char *user, const char *password);

// Binds to server "host[:port]" (port 2775 when none is given) with account
// as system_id, the corporate id as system_type; wait is the time to wait for
// each answer of the gateway, in tenths of a second. While connected, every
// message that arrives is queued and announced by posting WM_SMSARRIVED to
// window. Results: 0 connected, -1 no connection, -2 no answer, -3 login
// refused (password or system id), -4 the account is bound elsewhere.
int32_t Sms_Connect(const char *server, int32_t corporateId, const char *account, const char *password,
                    int32_t wait, uintptr_t window);
// Unbinds and closes; messages already queued stay to be taken.
int32_t Sms_DisConnect();

// Submits text to mobile with extension as the sender. Writes an id whose
// status tells what became of the message, also when it was not accepted.
// Results: 1 accepted, 0 refused, -1 not connected, -2 no answer.
int32_t Sms_Send2(const char *extension, const char *mobile, const char *text, int32_t *messageId);
// As Sms_Send2, delivered at sendTime, "YYYY-MM-DD HH:MM:SS" local time.
int32_t Sms_Send3(const char *extension, const char *mobile, const char *text, const char *sendTime,
                  int32_t *messageId);

// The status of a message by its id: -3 unknown id, -2 no answer, -1 not
// connected, 0 submitted (en route or accepted), 3 refused or rejected,
// 6 refused for an invalid number, 10 delivered, 11 expired, deleted or
// undeliverable. Delivery receipts answer without asking the gateway.
int16_t Sms_Status(int32_t messageId);

// Takes the oldest received message into the buffers (64, 512 and 64 bytes):
// the sender's number, the text and the time it arrived ("YYYY-MM-DD
// HH:MM:SS"), each zero-terminated and cut at a character boundary.
// 0 when one was taken, -1 when none waits.
int32_t Sms_Get(char *mobile, char *text, char *time);
// As Sms_Get, with the number it was sent to (64 bytes) after the sender's.
// Negative when none waits.
int32_t Sms_Get2(char *mobile, char *extension, char *text, char *time);

// The number of messages the account may still send, asked with a vendor
// command; -1 not connected, -2 no answer or the gateway lacks the command.
int32_t Sms_KYSms();

} // extern "C"
