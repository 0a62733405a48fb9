/*
 * Two helper processes append to one roster folder at once, and the raw file they leave is then
 * checked record by record. A counter for each tag gives the number that tag's next record must
 * bear, so the two games' records may alternate in any order while each game's own stay in
 * sequence.
 */
#include "rostertesting.h"

#include <QProcess>

#include <map>

// Two games saving at the same time never interleave their lines: 500 records from each give 1,000
// whole records, each intact and each game's in its own order.
TEST(AppendWrestler, TwoProcessesSavingAtOnceGiveWholeIntactRecords) {
    constexpr int perProcess = 500;
    RosterFolder roster;
    QProcess a, b;
    // Both are started before either is waited for, so that their saves can overlap.
    for (auto [process, tag] : {std::pair{&a, "A"}, std::pair{&b, "B"}})
        process->start(QStringLiteral(APPEND_HELPER),
                       {roster.folder(), QString::fromLatin1(tag), QString::number(perProcess)});
    for (QProcess* process : {&a, &b}) {
        ASSERT_TRUE(process->waitForFinished(60'000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }

    const QList<QByteArray> lines = roster.bytes().split('\n');
    // 1,000 records of 10 lines hold 10,000 line ends, and splitting at each gives 10,001 pieces,
    // the last one empty.
    ASSERT_EQ(lines.size(), 2 * perProcess * 10 + 1);
    ASSERT_TRUE(lines.last().isEmpty());
    std::map<QByteArray, int> nextOf{{"A", 0}, {"B", 0}};
    for (int record = 0; record < 2 * perProcess; ++record) {
        const auto line = [&](int i) { return lines.at(record * 10 + i).chopped(1); }; // without its CR
        const QByteArray name = line(0);
        const QByteArray tag = name.left(1);
        // Looked up with count first, because operator[] would add an unknown tag and start it at
        // 0.
        ASSERT_TRUE(nextOf.count(tag)) << name.toStdString();
        const int i = nextOf[tag]++;
        ASSERT_EQ(name, tag + "-" + QByteArray::number(i));
        const QByteArray padding(200, '.');
        const QList<QByteArray> expected{name,
                                         name + padding,
                                         name,
                                         name,
                                         QByteArray::number(i % 5),
                                         QByteArray::number(i % 6),
                                         name + padding,
                                         QByteArray::number(i % 5),
                                         QByteArray::number(i % 5),
                                         name};
        for (int field = 0; field < 10; ++field)
            ASSERT_EQ(line(field), expected.at(field)) << "record " << record << " line " << field + 1;
    }
    EXPECT_EQ(nextOf["A"], perProcess);
    EXPECT_EQ(nextOf["B"], perProcess);
    EXPECT_EQ(ReadListedNames().names.size(), 2 * perProcess);
}
