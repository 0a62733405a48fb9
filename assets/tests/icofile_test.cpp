/*
 * Feeds small PNGs made in memory to PackIco and reads the returned bytes back as little-endian
 * numbers. One test follows the header, the directory and the image data in file order, keeping a
 * running offset beside the one each entry states. The other passes lists that must yield no file
 * at all.
 */
#include "icofile.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray Png(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgba(200, 40, 10, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

quint16 U16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 U32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

// The directory states each image's size (256 as 0), its length and where it starts, and the images
// follow it unchanged: Windows picks the entry by these numbers alone.
TEST(IcoFile, ListsEveryPngWithItsSizeAndHoldsItUnchanged) {
    const QList<QByteArray> pngs = {Png(16, 16), Png(48, 32), Png(256, 256)};
    const auto ico = PackIco(pngs);
    ASSERT_TRUE(ico);
    EXPECT_EQ(U16(*ico, 0), 0);
    EXPECT_EQ(U16(*ico, 2), 1);
    ASSERT_EQ(U16(*ico, 4), 3);
    const struct {
        int width, height; // as the entry states them
    } sides[] = {{16, 16}, {48, 32}, {0, 0}};
    // Image data starts right after the directory: 6 + 16 * 3 = 54 for three entries, then moves
    // on by each PNG's length.
    quint32 offset = 6 + 16 * 3;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const qsizetype entry = 6 + 16 * i;
        EXPECT_EQ(static_cast<unsigned char>(ico->at(entry)), sides[i].width);
        EXPECT_EQ(static_cast<unsigned char>(ico->at(entry + 1)), sides[i].height);
        EXPECT_EQ(U16(*ico, entry + 4), 1);
        EXPECT_EQ(U16(*ico, entry + 6), 32);
        EXPECT_EQ(U32(*ico, entry + 8), static_cast<quint32>(pngs[i].size()));
        EXPECT_EQ(U32(*ico, entry + 12), offset);
        EXPECT_EQ(ico->mid(offset, pngs[i].size()), pngs[i]);
        offset += static_cast<quint32>(pngs[i].size());
    }
    // Equal only if nothing follows the last image.
    EXPECT_EQ(ico->size(), offset);
}

// One bad image refuses the whole list: the GIF bytes come after a good PNG. Cut to 20 bytes, a
// PNG still has its signature and IHDR tag but has lost its height.
TEST(IcoFile, RefusesWhatAnEntryCannotHold) {
    const struct {
        const char* what;
        QList<QByteArray> pngs;
    } cases[] = {
        {"no image", {}},
        {"not a PNG", {Png(16, 16), QByteArray("GIF89a and more bytes than a header needs")}},
        {"a PNG cut short", {Png(16, 16).left(20)}},
        {"wider than 256 pixels", {Png(257, 16)}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_FALSE(PackIco(test.pngs));
    }
}
