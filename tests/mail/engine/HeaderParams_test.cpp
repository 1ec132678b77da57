/*
 * Tests HeaderParams, which parses a field value into its leading value and named parameters. The
 * cases cover RFC 2045 quoting and RFC 2231 extended and continued parameters, and a second test
 * checks that quote() output parses back to the same bytes.
 */
#include "mail/engine/HeaderParams.h"

#include "MailCorpus.h"

#include <gtest/gtest.h>

using namespace mail;
using namespace mailcorpus;

TEST(HeaderParams, ReadsParametersAsRfc2045And2231WriteThem)
{
    // Each case also checks contains(): a parameter counts as present exactly when its expected
    // text is non-empty.
    const struct
    {
        const char *name;
        QByteArray field;
        const char *param;
        QString expected;
    } cases[] = {
        {"quoted value holds a semicolon", " attachment; filename=\"a;b.txt\"; size=3", "filename", "a;b.txt"},
        {"escapes are undone", R"( attachment; filename="a\\b\"c.txt")", "filename", "a\\b\"c.txt"},
        {"unquoted value runs to the next semicolon", " attachment; filename=my file.txt ;x=1", "filename",
         "my file.txt"},
        {"names without case", " text/plain; CHARSET=UTF-8", "charset", "UTF-8"},
        {"a value on the folded line after its name", " attachment;    filename=    \"x.txt\"", "filename", "x.txt"},
        {"a quoted value across a fold keeps its blank", " attachment; filename=\"long    name.txt\"", "filename",
         "long    name.txt"},
        {"RFC 2231 single", " attachment; filename*=UTF-8''%E4%B8%AD%E6%96%87.txt", "filename", "中文.txt"},
        {"RFC 2231 continuations, out of order, mixed", 
         " attachment; filename*1=\"-part.txt\"; filename*0*=gbk'zh'%D6%D0", "filename", "中-part.txt"},
        {"RFC 2231 wins over a plain value, wherever it stands",
         " attachment; filename=\"plain.txt\"; filename*=utf-8''%E6%8A%A5.pdf", "filename", "报.pdf"},
        {"encoded words in a plain quoted value", " x; name=\"" + word("报价单.pdf", "gb2312") + "\"", "name",
         "报价单.pdf"},
        {"a name that only ends in the looked-up one is another", " x; xname=\"no\"", "name", ""},
        {"boundary in a comment-like value", " multipart/mixed; boundary=\"--=_a;b\"", "boundary", "--=_a;b"},
        {"absent", " text/plain", "charset", ""},
    };
    for (const auto &c : cases) {
        const HeaderParams params(c.field);
        EXPECT_EQ(params.text(c.param), c.expected) << c.name;
        EXPECT_EQ(params.contains(c.param), !c.expected.isEmpty()) << c.name;
    }
    // value() is the text before the first ';', trimmed, with its case kept.
    EXPECT_EQ(HeaderParams(" Multipart/Mixed ; boundary=x").value(), "Multipart/Mixed");
    EXPECT_EQ(HeaderParams(" attachment").value(), "attachment");
}

TEST(HeaderParams, QuoteReadsBack)
{
    // These inputs hold a backslash, quotes and a semicolon, each of which quote() must escape or
    // enclose so that bytes() returns the input unchanged.
    for (const QByteArray &value : {QByteArray("plain.txt"), QByteArray("a\\b.txt"), QByteArray("say \"hi\";.txt")}) {
        const QByteArray quoted = HeaderParams::quote(value);
        EXPECT_EQ(HeaderParams(QByteArray(QByteArray("x; name=") + quoted)).bytes("name"), value) << quoted.constData();
    }
}
