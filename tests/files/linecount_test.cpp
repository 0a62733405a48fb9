// The whole-record check's line count, a block at a time, against reading every line with a LineReader:
// the same facts, whatever the bytes, the block size and the longest line allowed.
#include "files/linecount.h"
#include "files/linereader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>

namespace {

// What reading every line gives: the lines, the over-long one, and whether the lines after the last
// multiple of recordLines are all empty.
LineCount ByLines(const QByteArray& bytes, int recordLines, std::int64_t longest) {
    LineReader reader = MemoryLineReader(bytes, longest);
    QByteArrayView line;
    bool tailEmpty = true;
    while (reader.ReadLine(line))
        tailEmpty = reader.linesRead() % recordLines == 0 || (tailEmpty && line.isEmpty());
    return {reader.linesRead(), tailEmpty, reader.overlongLine(), reader.error()};
}

LineCount ByBlocks(const QByteArray& bytes, int recordLines, std::int64_t longest, std::int64_t block) {
    qsizetype offset = 0;
    return CountLines(
        [&](char* to, std::int64_t max) -> std::int64_t {
            // Short reads too: a source may give fewer bytes than asked.
            const qsizetype count = std::min<qsizetype>(max, bytes.size() - offset);
            std::copy_n(bytes.constData() + offset, count, to);
            offset += count;
            return count;
        },
        recordLines, longest, block);
}

} // namespace

TEST(LineCount, CountsWhatReadingEveryLineFindsWhateverTheBytesAndBlocks) {
    std::mt19937 random(20261224);
    const char alphabet[] = {'\r', '\n', 'a', '\0', '\r', '\n'};
    int compared = 0;
    for (int round = 0; round < 20000; ++round) {
        const int length =
            round % 4 == 0 ? static_cast<int>(random() % 3000) : static_cast<int>(random() % 80);
        QByteArray bytes(length, Qt::Uninitialized);
        // Runs of one byte now and then, so that long lines and long runs of line ends come up.
        for (int i = 0; i < length; ++i)
            bytes[i] = random() % 8 == 0 && i > 0 ? bytes[i - 1] : alphabet[random() % sizeof alphabet];
        const std::int64_t longests[] = {0, 1, 2, 3, 7, 40, 1000, LongestLine};
        const std::int64_t longest = longests[random() % std::size(longests)];
        const std::int64_t blocks[] = {1, 2, 3, 16, 17, 31, 64, 1000, longest + 1};
        const std::int64_t block = std::min(blocks[random() % std::size(blocks)], longest + 1);
        const int recordLines = round % 3 == 0 ? 1 : round % 3 == 1 ? 3 : 10;
        const LineCount expected = ByLines(bytes, recordLines, longest);
        const LineCount counted = ByBlocks(bytes, recordLines, longest, block);
        SCOPED_TRACE(::testing::Message()
                     << "bytes " << bytes.toHex().toStdString() << ", longest " << longest << ", block "
                     << block << ", records of " << recordLines);
        ASSERT_EQ(counted.overlongLine, expected.overlongLine);
        ASSERT_EQ(counted.lines, expected.lines);
        if (!expected.overlongLine) {
            ASSERT_EQ(counted.tailEmpty, expected.tailEmpty);
        }
        ++compared;
    }
    EXPECT_EQ(compared, 20000);
}

TEST(LineCount, AFailedReadIsItsReason) {
    const LineCount count = CountLines(
        [](char*, std::int64_t) -> std::int64_t {
            errno = EIO;
            return -1;
        },
        10);
    EXPECT_EQ(count.error, EIO);
}

// A line longer than allowed stops the count where it starts, as reading does, even in a huge file.
TEST(LineCount, StopsAtALineTooLongToRead) {
    std::int64_t served = 0;
    const LineCount count = CountLines(
        [&](char* to, std::int64_t max) -> std::int64_t {
            if (served == 0) {
                std::copy_n("a\r\nb\r\n", 6, to);
                served = 6;
                return 6;
            }
            std::fill_n(to, max, 'x'); // endless
            served += max;
            return max;
        },
        10);
    EXPECT_EQ(count.lines, 2);
    EXPECT_EQ(count.overlongLine, 3);
    EXPECT_LT(served, 3 * LongestLine);
}
