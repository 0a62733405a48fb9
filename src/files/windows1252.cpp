#include "files/windows1252.h"

#include <algorithm>
#include <array>

namespace {

// Bytes 0x80 to 0x9F; every other byte is the character of its own number (Latin-1). The five bytes
// without a letter of their own (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their number too, as Windows and
// Qt's converter both give them, so that every byte reads back as itself.
constexpr std::array<char16_t, 32> High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char16_t Character(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : char16_t(byte);
}

// The byte of a character, or -1 when it has none.
int ByteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    const auto found = std::find(High.begin(), High.end(), c);
    return found == High.end() ? -1 : 0x80 + static_cast<int>(found - High.begin());
}

} // namespace

QString DecodeWindows1252(QByteArrayView bytes) {
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::all_of(from, from + bytes.size(), [](unsigned char c) { return c < 0x80; }))
        return QString::fromLatin1(bytes.data(), bytes.size()); // much faster, and most names are ASCII
    QString text(bytes.size(), Qt::Uninitialized);
    std::transform(from, from + bytes.size(), text.data(),
                   [](unsigned char c) { return QChar(Character(c)); });
    return text;
}

std::optional<QByteArray> EncodeWindows1252(QStringView text, QString* unfit) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype at = 0; at < text.size(); ++at) {
        const int byte = ByteOf(text[at].unicode());
        if (byte < 0) {
            if (unfit) {
                const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
                *unfit = text.mid(at, length).toString();
            }
            return std::nullopt;
        }
        bytes[at] = static_cast<char>(byte);
    }
    if (unfit)
        unfit->clear();
    return bytes;
}
