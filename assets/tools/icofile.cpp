#include "icofile.h"

#include <QtEndian>

namespace {

constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype HeaderSize = 6;
constexpr qsizetype EntrySize = 16;

struct PngSize {
    quint32 width = 0;
    quint32 height = 0;
};

// The size in the PNG's first chunk, which must be IHDR.
std::optional<PngSize> ReadPngSize(const QByteArray& png) {
    if (png.size() < 24 || !png.startsWith(QByteArrayView(PngSignature, 8)) || png.mid(12, 4) != "IHDR")
        return std::nullopt;
    const PngSize size{qFromBigEndian<quint32>(png.constData() + 16),
                       qFromBigEndian<quint32>(png.constData() + 20)};
    if (size.width == 0 || size.height == 0 || size.width > 256 || size.height > 256)
        return std::nullopt;
    return size;
}

void Append16(QByteArray& to, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    to.append(bytes, 2);
}

void Append32(QByteArray& to, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    to.append(bytes, 4);
}

} // namespace

std::optional<QByteArray> PackIco(const QList<QByteArray>& pngs) {
    if (pngs.isEmpty() || pngs.size() > 0xffff)
        return std::nullopt;
    QByteArray ico;
    Append16(ico, 0); // reserved
    Append16(ico, 1); // an icon, not a cursor
    Append16(ico, static_cast<quint16>(pngs.size()));
    auto offset = static_cast<quint32>(HeaderSize + EntrySize * pngs.size());
    for (const QByteArray& png : pngs) {
        const auto size = ReadPngSize(png);
        if (!size)
            return std::nullopt;
        // A side of 256 is written as 0: the entry has one byte for it.
        ico.append(static_cast<char>(size->width & 0xff));
        ico.append(static_cast<char>(size->height & 0xff));
        ico.append('\0');  // no palette
        ico.append('\0');  // reserved
        Append16(ico, 1);  // colour planes
        Append16(ico, 32); // bits per pixel
        Append32(ico, static_cast<quint32>(png.size()));
        Append32(ico, offset);
        offset += static_cast<quint32>(png.size());
    }
    for (const QByteArray& png : pngs)
        ico.append(png);
    return ico;
}
