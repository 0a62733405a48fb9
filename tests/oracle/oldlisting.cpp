#include "oldlisting.h"

#include "files/windows1252.h"
#include "roster/messages.h"
#include "roster/record.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

QStringList Heads(const QList<ListedName>& names) {
    QStringList heads;
    heads.reserve(names.size());
    for (const ListedName& name : names)
        heads.append(name.head);
    return heads;
}

QList<ListedName> SortedIgnoringCase(QList<ListedName> names) {
    // Simple case folding maps each character to one, so comparing folded names orders them exactly as
    // the case-insensitive comparison does. Each head is folded once, into one buffer for all of them,
    // and its first sixteen folded characters are packed into the key itself, four to a number, with
    // character 0 after the end (a shorter head sorts first). Most comparisons are then settled without
    // leaving the keys; equal packed starts go on to the whole folded heads. A head that is a whole name
    // is shorter than the cut names it begins or equal to them in length: before them in either case.
    // The keys point at the names, so that a key is small and sorts quickly.
    struct Key {
        std::array<std::uint64_t, 4> head{};
        qsizetype begin;
        qsizetype length;
        qsizetype index;
        bool cut;
    };
    qsizetype total = 0;
    for (const ListedName& name : names)
        total += name.head.size();
    QString folded(total, Qt::Uninitialized);
    QChar* out = folded.data();
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(names.size()));
    for (const ListedName& name : std::as_const(names)) {
        QChar* const begin = out;
        const QString& head = name.head;
        if (std::any_of(head.cbegin(), head.cend(), [](QChar c) { return c.isSurrogate(); })) {
            // Characters beyond the 16-bit range fold as pairs; the roster's code page has none.
            const QString pairs = head.toCaseFolded();
            out = std::copy(pairs.begin(), pairs.end(), out);
        } else {
            out = std::transform(head.cbegin(), head.cend(), out, [](QChar c) {
                const char16_t u = c.unicode();
                if (u >= 0x80)
                    return c.toCaseFolded();
                return QChar(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
            });
        }
        Key key{{}, begin - folded.constData(), out - begin, static_cast<qsizetype>(keys.size()), name.cut};
        for (qsizetype k = 0; k < 16; ++k) {
            std::uint64_t& word = key.head[static_cast<std::size_t>(k / 4)];
            word = word << 16 | (k < key.length ? begin[k].unicode() : 0u);
        }
        keys.push_back(std::move(key));
    }
    const QStringView all(folded);
    std::stable_sort(keys.begin(), keys.end(), [all](const Key& a, const Key& b) {
        // Word by word: comparing the arrays whole goes through memcmp, which is slower here.
        for (std::size_t w = 0; w < a.head.size(); ++w) {
            if (a.head[w] != b.head[w])
                return a.head[w] < b.head[w];
        }
        const int order = all.sliced(a.begin, a.length).compare(all.sliced(b.begin, b.length));
        return order != 0 ? order < 0 : !a.cut && b.cut;
    });
    QList<ListedName> sorted;
    sorted.reserve(names.size());
    for (const Key& key : keys)
        sorted.append(std::move(names[key.index]));
    return sorted;
}

QStringList Heads(const ListedNames& names) {
    QStringList heads;
    heads.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        heads.append(names.at(i).head);
    return heads;
}

RosterNames ReadNames(LineReader& reader, const QString& path) {
    RosterNames result;
    ListedName name;
    QByteArrayView line;
    bool tailEmpty = true; // the lines since the last whole record are all empty
    while (reader.ReadLine(line)) {
        // 1 for a record's first line, 0 for its last
        const std::int64_t position = reader.linesRead() % RecordLines;
        if (position == 1)
            name = ListedName{DecodeWindows1252(line.first(std::min<qsizetype>(line.size(), ListedNameHead))),
                              line.size() > ListedNameHead, reader.linesRead(), reader.lineOffset()};
        else if (position == 0)
            result.names.append(std::move(name));
        tailEmpty = position == 0 || (tailEmpty && line.isEmpty());
    }
    result.problem =
        ReadingProblem(reader.linesRead(), reader.overlongLine(), reader.error(), tailEmpty, path);
    return result;
}

ListedRoster ListedFrom(const RosterNames& names) {
    ListedRoster listed;
    for (const ListedName& name : names.names) {
        const auto bytes = EncodeWindows1252(name.head);
        const QByteArray head = bytes ? *bytes : name.head.toLatin1();
        listed.names.Start(name.offset);
        listed.names.Add(head.constData(), static_cast<std::size_t>(head.size()));
        listed.names.Commit(name.cut);
    }
    listed.problem = names.problem;
    return listed;
}

std::optional<BrokenTail> FindBrokenTail(LineReader& reader) {
    QByteArrayView line;
    bool tailEmpty = true;
    while (reader.ReadLine(line))
        tailEmpty = reader.linesRead() % RecordLines == 0 || (tailEmpty && line.isEmpty());
    return BrokenTailOf(reader.linesRead(), tailEmpty);
}
