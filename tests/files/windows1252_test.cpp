// The roster's code page through each system's own converter: the same bytes on Linux and Windows.
#include "files/windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, IsAvailable) {
    const auto why = Windows1252Unavailable();
    EXPECT_FALSE(why) << why->toStdString();
}

TEST(Windows1252, EveryByteIsACharacterOfItsOwnBothWays) {
    QByteArray every(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        every[byte] = static_cast<char>(byte);
    const QString text = DecodeWindows1252(every);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0xe9), QChar(0x00e9)); // é
    EXPECT_EQ(text.at(0x80), QChar(0x20ac)); // €
    EXPECT_EQ(text.at(0x9c), QChar(0x0153)); // œ
    EXPECT_EQ(text.at(0x81), QChar(0x0081)); // a byte without a letter keeps its own character
    EXPECT_EQ(EncodeWindows1252(text), every);
}

// A character without a byte of its own is refused and named: never a look-alike ("ā" as "a"), never
// the converter's "?".
TEST(Windows1252, RefusesWhatHasNoByteAndNamesIt) {
    const struct {
        const char* what;
        QString text;
        QString unfit;
    } cases[] = {
        {"a letter with a look-alike", QString::fromUtf8("R\u0101n"), QString::fromUtf8("\u0101")},
        {"a letter without one", QString::fromUtf8("\u0416ora"), QString::fromUtf8("\u0416")},
        {"a character outside the basic plane", QString::fromUtf8("x\U0001F600"),
         QString::fromUtf8("\U0001F600")},
        {"a lone surrogate at the end", QStringLiteral("a") + QChar(0xd800), QString(QChar(0xd800))},
        {"a combining accent", QStringLiteral("e") + QChar(0x0301), QString(QChar(0x0301))},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        QString unfit;
        EXPECT_FALSE(EncodeWindows1252(test.text, &unfit));
        EXPECT_EQ(unfit, test.unfit);
    }
}

TEST(Windows1252, EncodesTheGamesTextsToTheirBytes) {
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("R\u00e9 \"The Rex\" \u20ac")),
              QByteArray("R\xe9 \"The Rex\" \x80"));
    EXPECT_EQ(EncodeWindows1252(QString()), QByteArray());
}
