// Appends count records to the roster in folder, as one more game saving at the same time would.
// Usage: roster_append_helper FOLDER TAG COUNT. Each record's text fields all hold "TAG-i" so a
// reader can tell an intact record; exits 1 on the first failed save.
#include "roster/roster.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    SetRosterFolderForTesting(QString::fromLocal8Bit(argv[1]));
    const QString tag = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("%1-%2").arg(tag).arg(i);
        const QString padding(200, u'.'); // long lines, so an unguarded write would tear more easily
        WrestlerRecord r;
        r.Name = id;
        r.Abbreviation = id + padding;
        r.Weight = id;
        r.Height = id;
        r.Category = static_cast<std::int16_t>(i % 5);
        r.Style = static_cast<std::int16_t>(i % 6);
        r.FinisherName = id + padding;
        r.FinisherType = static_cast<std::int16_t>(i % 5);
        r.ManagerStyle = static_cast<std::int16_t>(i % 5);
        r.ManagerName = id;
        if (const auto error = AppendWrestler(r)) {
            std::fprintf(stderr, "%s\n", qPrintable(*error));
            return 1;
        }
    }
    return 0;
}
