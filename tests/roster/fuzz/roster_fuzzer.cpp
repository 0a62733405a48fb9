// libFuzzer target over the roster reader, the code decoder and the save note's parser: any bytes at all
// must split into lines that put the input back together, give names only for whole records, stop at the
// first line longer than the limit, be a note only when they are one exactly, count the same a block at
// a time, and never crash.
#include "oldlisting.h"

#include "files/linecount.h"
#include "files/linereader.h"
#include "files/savenote.h"
#include "files/windows1252.h"
#include "roster/listednames.h"
#include "roster/record.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool holds) {
    if (!holds)
        std::abort();
}

// The lines, and where each starts.
QList<QByteArray> AllLines(LineReader reader, QList<std::int64_t>* starts = nullptr) {
    QList<QByteArray> lines;
    QByteArrayView line;
    while (reader.ReadLine(line)) {
        lines.append(line.toByteArray());
        if (starts)
            starts->append(reader.lineOffset());
    }
    Check(reader.error() == 0 && reader.AtEndOfFile() && reader.linesRead() == lines.size());
    return lines;
}

// The lines and their ends make up the input exactly: a line holds no CR or LF, it starts where it is
// said to, and between two lines stands one CR LF, CR or LF.
void CheckLinesRebuildTheInput(QByteArrayView bytes, const QList<QByteArray>& lines,
                               const QList<std::int64_t>& starts) {
    Check(starts.size() == lines.size());
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        Check(!line.contains('\r') && !line.contains('\n') && starts[i] == at);
        Check(bytes.sliced(at).startsWith(line));
        at += line.size();
        if (at == bytes.size())
            break;
        Check(bytes[at] == '\r' || bytes[at] == '\n');
        at += bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
    }
    Check(at == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QList<std::int64_t> starts;
    const QList<QByteArray> lines = AllLines(MemoryLineReader(bytes), &starts);
    CheckLinesRebuildTheInput(bytes, lines, starts);
    // Served in small pieces, so line ends fall across reads: the same lines, starting at the same bytes.
    const qsizetype piece = size > 0 ? 1 + data[0] % 7 : 1;
    qsizetype offset = 0;
    QList<std::int64_t> pieceStarts;
    Check(AllLines(LineReader(
                       [&](char* to, std::int64_t max) -> std::int64_t {
                           const auto count = std::min<std::int64_t>({max, piece, bytes.size() - offset});
                           std::copy_n(bytes.data() + offset, count, to);
                           offset += count;
                           return count;
                       },
                       16),
                   &pieceStarts) == lines &&
          pieceStarts == starts);

    // With a small limit: the same lines up to the first one longer than it, where reading stops.
    const std::int64_t longest = size > 0 ? data[size - 1] % 64 : 0;
    LineReader limited = MemoryLineReader(bytes, longest);
    QByteArrayView limitedLine;
    qsizetype kept = 0;
    while (limited.ReadLine(limitedLine))
        Check(kept < lines.size() && limitedLine == lines[kept++]);
    const auto tooLong = std::find_if(lines.begin(), lines.end(),
                                      [&](const QByteArray& line) { return line.size() > longest; });
    Check(kept == tooLong - lines.begin());
    Check(limited.overlongLine() == (tooLong == lines.end() ? 0 : kept + 1));

    // A note is taken only when encoding it again gives exactly its bytes.
    if (const auto note = DecodeSaveNote(bytes))
        Check(EncodeSaveNote(*note) == bytes && note->before < note->after &&
              note->after - note->before == note->bytes.size());

    LineReader namesReader = MemoryLineReader(bytes);
    const RosterNames read = ReadNames(namesReader, QStringLiteral("wrs.dat"));
    const qsizetype whole = lines.size() / RecordLines;
    Check(read.names.size() == whole);
    for (qsizetype i = 0; i < whole; ++i) {
        const ListedName& name = read.names[i];
        const QByteArray& first = lines[i * RecordLines];
        Check(name.head == DecodeWindows1252(first.first(std::min<qsizetype>(first.size(), ListedNameHead))));
        Check(name.cut == (first.size() > ListedNameHead));
        Check(EncodeWindows1252(name.head) == first.first(name.head.size())); // every byte has its character
        Check(name.line == i * RecordLines + 1 && name.offset == starts[i * RecordLines]);
    }
    // The lists' order is the case-insensitive comparison's, names equal in it in file order.
    QStringList expected = Heads(read.names);
    std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    const QList<ListedName> sorted = SortedIgnoringCase(read.names);
    Check(Heads(sorted) == expected);

    // The setup lists, read in blocks (here of a few bytes each) and sorted by folded keys: the same
    // records at the same places, the same problem, and the same order, record for record.
    qsizetype served = 0;
    const ListedRoster listed = ListNames(
        [&](char* to, std::int64_t max) -> std::int64_t {
            const auto count = std::min<std::int64_t>({max, piece + 5, bytes.size() - served});
            std::copy_n(bytes.data() + served, count, to);
            served += count;
            return count;
        },
        QStringLiteral("wrs.dat"), bytes.size());
    Check(listed.names.size() == read.names.size());
    for (qsizetype i = 0; i < read.names.size(); ++i) {
        const ListedName name = listed.names.at(i);
        Check(name.head == read.names[i].head && name.cut == read.names[i].cut &&
              name.line == read.names[i].line && name.offset == read.names[i].offset);
    }
    Check(listed.problem.has_value() == read.problem.has_value());
    if (read.problem)
        Check(listed.problem->kind == read.problem->kind && listed.problem->line == read.problem->line &&
              listed.problem->message == read.problem->message);
    const BigArray<std::uint32_t> order = SortedOrder(listed.names);
    Check(static_cast<qsizetype>(order.size()) == sorted.size());
    for (qsizetype i = 0; i < sorted.size(); ++i)
        Check(listed.names.line(order[static_cast<std::size_t>(i)]) == sorted[i].line);

    // What a hand editor hears of it: the same when read whole as in pieces, and a line the file has.
    qsizetype servedWhole = 0;
    const auto wholeRead = ListNames(
        [&](char* to, std::int64_t max) -> std::int64_t {
            const auto count = std::min<std::int64_t>(max, bytes.size() - servedWhole);
            std::copy_n(bytes.data() + servedWhole, count, to);
            servedWhole += count;
            return count;
        },
        QStringLiteral("wrs.dat"), bytes.size());
    Check(wholeRead.doubt.has_value() == listed.doubt.has_value());
    if (wholeRead.doubt)
        Check(wholeRead.doubt->kind == listed.doubt->kind && wholeRead.doubt->line == listed.doubt->line &&
              wholeRead.doubt->message == listed.doubt->message && wholeRead.doubt->line <= lines.size());

    LineReader tailReader = MemoryLineReader(bytes);
    const auto brokenTail = FindBrokenTail(tailReader);
    Check(brokenTail.has_value() == (lines.size() % RecordLines != 0));
    Check(read.problem.has_value() == (lines.isEmpty() || brokenTail.has_value()));
    if (brokenTail)
        Check(read.problem->kind == RosterProblem::Kind::BrokenTail &&
              read.problem->line == brokenTail->line);

    // The save's check, counted a block at a time (small blocks, so their edges fall everywhere), finds
    // the same broken tail.
    for (const std::int64_t block : {1, 7, 64}) {
        qsizetype offset = 0;
        const LineCount count = CountLines(
            [&](char* to, std::int64_t max) -> std::int64_t {
                const qsizetype n = std::min<qsizetype>(max, bytes.size() - offset);
                std::copy_n(bytes.data() + offset, n, to);
                offset += n;
                return n;
            },
            RecordLines, LongestLine, block);
        Check(count.error == 0 && count.overlongLine == 0 && count.lines == lines.size());
        const auto counted = BrokenTailOf(count.lines, count.tailEmpty);
        Check(counted.has_value() == brokenTail.has_value() &&
              (!counted ||
               (counted->line == brokenTail->line && counted->onlyEmptyLines == brokenTail->onlyEmptyLines)));
    }

    for (const QByteArray& line : lines) {
        const QString text = DecodeWindows1252(line);
        for (const RecordLine& field : RecordLayout) {
            if (!field.code)
                continue;
            const int last = field.lastDigit;
            const auto code = DecodeCode(text, last);
            Check(!code || (*code >= 0 && *code <= last && text == QString::number(*code)));
        }
    }

    // Loading finds the first record of a listed name; a name in no record leaves the target alone.
    if (!read.names.isEmpty() && !read.names.last().cut) {
        const QStringList heads = Heads(read.names);
        const QString& wanted = heads.last();
        const qsizetype first = heads.indexOf(wanted);
        Participant target;
        target.Style = 77;
        LineReader loadReader = MemoryLineReader(bytes);
        Check(!LoadFrom(loadReader, wanted, target, QStringLiteral("wrs.dat")));
        Check(target.Name == wanted &&
              target.Abbreviation == DecodeWindows1252(lines[first * RecordLines + 1]));
        Check(target.ManagerName == DecodeWindows1252(lines[first * RecordLines + 9]));
        Check(target.Style ==
              DecodeCode(DecodeWindows1252(lines[first * RecordLines + 5]), RecordLayout[5].lastDigit)
                  .value_or(77));
    }
    Participant untouched;
    untouched.Name = QStringLiteral("earlier");
    const Participant before = untouched;
    LineReader missReader = MemoryLineReader(bytes);
    const QString absent = QStringLiteral("\u0416 no such name"); // no Windows-1252 line decodes to it
    Check(LoadFrom(missReader, absent, untouched, QStringLiteral("wrs.dat")).has_value() &&
          untouched == before);
    return 0;
}
