#pragma once

#include "files/linereader.h"
#include "roster/bigarray.h"
#include "roster/roster.h"
#include "roster/rosterdoubts.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// Every whole record's listed name, in file order: the first ListedNameHead bytes of each name line
// (Windows-1252, one byte a character) in one contiguous buffer, with 4-byte ends and each record's
// place in the file. A record's first line is RecordLines × its index + 1, as records are whole and in
// file order. About 12 bytes a record beside the names' own bytes.
class ListedNames {
public:
    qsizetype size() const { return static_cast<qsizetype>(places.size()); }
    bool isEmpty() const { return places.empty(); }

    // The head's bytes, valid until the list changes.
    QByteArrayView bytes(qsizetype record) const {
        const std::size_t i = static_cast<std::size_t>(record);
        const std::size_t begin = i == 0 || (i & (BlockRecords - 1)) == 0
                                      ? blocks[i / BlockRecords]
                                      : blocks[i / BlockRecords] + ends[i - 1];
        const std::size_t end = blocks[i / BlockRecords] + ends[i];
        return QByteArrayView(text.data() + begin, static_cast<qsizetype>(end - begin));
    }
    bool cut(qsizetype record) const { return places[static_cast<std::size_t>(record)] & 1; }
    std::int64_t offset(qsizetype record) const {
        return static_cast<std::int64_t>(places[static_cast<std::size_t>(record)] >> 1);
    }
    std::int64_t line(qsizetype record) const;

    // visit(record, bytes) for every record in file order, quicker than bytes() one by one.
    template <class Visit> void ForEachHead(Visit visit) const {
        std::size_t begin = 0;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const std::size_t base = blocks[i / BlockRecords];
            if (i % BlockRecords == 0)
                begin = base;
            const std::size_t end = base + ends[i];
            visit(static_cast<qsizetype>(i),
                  QByteArrayView(text.data() + begin, static_cast<qsizetype>(end - begin)));
            begin = end;
        }
    }

    // The record as LoadListed takes it: the decoded head, whether it is cut, and where it is.
    ListedName at(qsizetype record) const;

    // Starts a record's head, then adds its bytes in one or more pieces; a started record is kept by
    // Commit or dropped by Drop.
    void Start(std::int64_t offset);
    void Add(const char* data, std::size_t count);
    void Commit(bool cut);
    void Drop();
    // Gives back what the buffers hold beyond their contents.
    void Squeeze();

    void reserve(std::size_t textBytes, std::size_t records);

private:
    // The ends are counted from the start of their block of records, so 4 bytes hold them: a block
    // holds at most BlockRecords × ListedNameHead bytes.
    static constexpr std::size_t BlockRecords = 1 << 16;
    BigArray<char> text;
    BigArray<std::uint32_t> ends;   // per record, from its block's start in text
    BigArray<std::uint64_t> blocks; // per block of records, its start in text
    BigArray<std::uint64_t> places; // per record: the byte offset of its first line << 1 | cut
    std::size_t pending = 0;        // text's size when the started record began
    std::uint64_t pendingPlace = 0;
};

struct ListedRoster {
    ListedNames names;
    std::optional<RosterProblem> problem;
    std::optional<RosterDoubt> doubt; // the roster reads, but not as meant
};

// The names of every whole record, read in blocks from source (as LineReader reads it: line ends CR
// LF, CR or LF, reading stops at a line longer than longest), and what is wrong with the rest, and
// the doubt a RosterDoubtFinder fed with the same lines reports.
ListedRoster ListNames(const LineReader::Source& source, const QString& path, std::int64_t sizeHint,
                       std::int64_t longest = LongestLine);

// The names of every whole record of the roster, read in blocks, and what is wrong with the rest or
// why it could not be read, and what a hand editor should hear of it. Never fails.
ListedRoster ReadListedNames();

// The records' indices in the lists' order: alphabetical ignoring case,  (names equal ignoring case in file
// order; a whole head before a cut one equal to it).
BigArray<std::uint32_t> SortedOrder(const ListedNames& names);

// The record's head as a control shows it (ShownText), decoding no more of it than that shows.
QString ShownHead(const ListedNames& names, qsizetype record);
