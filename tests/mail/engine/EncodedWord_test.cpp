/*
 * Tests how encoded words in header bytes are decoded. DecodeHeaderWords turns each
 * =?charset?enc?text?= word into its raw bytes and leaves malformed words as written.
 * DecodeHeaderText also converts each word's charset, and the raw bytes around the words, into
 * Unicode.
 */
#include "mail/engine/EncodedWord.h"

#include <gtest/gtest.h>

using namespace mail;

TEST(EncodedWord, DecodeHeaderWords)
{
    // Each pair is an input and its expected bytes. A word with an unknown encoding letter stays
    // as written, and so does a fragment that ends before its text begins. The blank between two
    // adjacent words is dropped.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"=?gb2312?B?xOO6ww==?=", "\xc4\xe3\xba\xc3"},
        {"Re: =?gb2312?B?xOO6ww==?= (2)", "Re: \xc4\xe3\xba\xc3 (2)"},
        {"=?GB2312?q?=C4=E3?= and =?gb2312?b?xOO6ww==?=", "\xc4\xe3 and \xc4\xe3\xba\xc3"},
        {"=?gb2312?B?xOO6?= =?gb2312?B?ww==?=", "\xc4\xe3\xba\xc3"},    // blanks between words go
        {"=?utf-8?Q?a_b=5F?=", "a b_"},
        {"plain subject", "plain subject"},
        {"=?gb2312?B?*?=", "=?gb2312?B?*?="},       // decodes to nothing: unchanged
        {"a =?gb2312?B?xOO6ww==", "a \xc4\xe3\xba\xc3"}, // no "?=": runs to the end
        {"=?gb2312?X?abc?= =?gb2312?B?QUJD?=", "=?gb2312?X?abc?= ABC"},
        {"cost =? 5", "cost =? 5"},
        {"=?", "=?"},
        {"=?gb2312", "=?gb2312"},
        {"=?gb2312?B", "=?gb2312?B"},
        {"=?gb2312?B?", "=?gb2312?B?"},
        {"x=?gb2312?Q?", "x"},                      // truncated word: as far as it goes
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(DecodeHeaderWords(in), out) << in.toStdString();
}

TEST(EncodedWord, DecodeHeaderTextConvertsEachCharset)
{
    struct Case { QByteArray in; const char16_t *out; };
    // The split-character case only passes if adjacent words of one charset are joined before
    // conversion. A charset name that is not known falls back to GBK, as do raw bytes outside any
    // word.
    const Case cases[] = {
        {"=?gb2312?B?xOO6ww==?=", u"你好"},
        {"=?UTF-8?B?5L2g5aW9?= world", u"你好 world"},
        {"=?utf-8?Q?=E4=BD=A0?= =?utf-8?Q?=E5=A5=BD?=", u"你好"},
        {"=?utf-8?B?5L2g5Q==?= =?utf-8?B?pb0=?=", u"你好"},              // a character split between words
        {"=?gb2312*zh?B?xOO6ww==?=", u"你好"},
        {"=?x-unknown?B?xOO6ww==?=", u"你好"},                             // unknown charset: GBK
        {"Re: \xc4\xe3\xba\xc3 =?utf-8?B?5aW9?=", u"Re: 你好 好"},         // raw GBK around a word
        {"=?gb2312?B?*?=", u"=?gb2312?B?*?="},
        {"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeHeaderText(c.in), QString::fromUtf16(c.out)) << c.in.toStdString();
}
