// The roster's code page: one table of the game's own, the same bytes on Linux and Windows.
#include "files/windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

QByteArray EveryByte() {
    QByteArray every(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        every[byte] = static_cast<char>(byte);
    return every;
}

} // namespace

TEST(Windows1252, EveryByteIsACharacterOfItsOwnBothWays) {
    const QString text = DecodeWindows1252(EveryByte());
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0xe9), QChar(0x00e9)); // é
    EXPECT_EQ(text.at(0x80), QChar(0x20ac)); // €
    EXPECT_EQ(text.at(0x9c), QChar(0x0153)); // œ
    EXPECT_EQ(text.at(0x81), QChar(0x0081)); // a byte without a letter keeps its own character
    EXPECT_EQ(EncodeWindows1252(text), EveryByte());
}

// Each of the 256 bytes decodes as Qt's converter decodes it, and every character of the basic plane
// encodes exactly when Qt's converter gives a byte that reads back as it, to that byte. A Qt without
// the converter (the Windows build's) has nothing to compare with.
TEST(Windows1252, AgreesWithQtsConverterBothWays) {
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid() || !QStringEncoder("windows-1252").isValid())
        GTEST_SKIP() << "this Qt has no Windows-1252 converter";
    const QByteArray every = EveryByte();
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(DecodeWindows1252(every.mid(byte, 1)), decoder.decode(every.mid(byte, 1)))
            << "byte " << byte;
    for (char32_t code = 0; code < 0x10000; ++code) {
        if (QChar::isSurrogate(code))
            continue;
        const QString character(QChar(static_cast<char16_t>(code)));
        QStringEncoder encoder("windows-1252");
        const QByteArray bytes = encoder.encode(character);
        const bool exact = !encoder.hasError() && bytes.size() == 1 && decoder.decode(bytes) == character;
        const auto ours = EncodeWindows1252(character);
        ASSERT_EQ(ours.has_value(), exact) << "U+" << std::hex << static_cast<unsigned>(code);
        if (ours) {
            ASSERT_EQ(*ours, bytes) << "U+" << std::hex << static_cast<unsigned>(code);
        }
    }
}

// A character without a byte of its own is refused and named: never a look-alike ("ā" as "a"), never
// a "?".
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
        {"a C1 control that has a letter's byte", QStringLiteral("a") + QChar(0x0080),
         QString(QChar(0x0080))},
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
