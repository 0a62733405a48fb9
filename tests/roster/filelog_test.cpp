// A failure the player is told of is also written to the file layer's log, with the call, the path and
// the errno.
#include "rostertesting.h"

#include "files/platformfile.h"
#include "roster/listednames.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace {

QStringList logged;

void Keep(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (QLatin1String(context.category) == QLatin1String("skarnox.files"))
        logged.append(message);
}

// The lines logged while call runs.
template <class Call> QStringList LoggedBy(Call call) {
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(Keep);
    call();
    qInstallMessageHandler(before);
    return logged;
}

} // namespace

TEST(FileLog, AFailureThePlayerIsToldOfIsLoggedWithTheCallThePathAndTheErrno) {
    RosterFolder roster;
    const QString file = QDir::toNativeSeparators(roster.file());
    // The system's words follow in brackets; Windows words them its own way.
    const QStringList missing = LoggedBy([] { EXPECT_TRUE(ReadListedNames().problem); });
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing[0].startsWith(QStringLiteral("open %1: errno %2 (").arg(file).arg(ENOENT)))
        << missing[0].toStdString();

    ASSERT_TRUE(QDir().mkdir(roster.file())); // a folder where the roster should be
    WrestlerRecord record;
    record.Name = QStringLiteral("Rex");
    const QStringList folder = LoggedBy([&] { EXPECT_TRUE(AppendWrestler(record)); });
    ASSERT_EQ(folder.size(), 1);
    EXPECT_TRUE(
        folder[0].startsWith(QStringLiteral("open for appending %1: errno %2 (").arg(file).arg(EISDIR)))
        << folder[0].toStdString();
#ifdef _WIN32
    // A windowed game has no stderr: the lines go to skarnox.log in the player's data folder too.
    const auto data = platform::UserDataFolder();
    ASSERT_TRUE(data);
    QFile log(platform::DecodePath(*data) + QStringLiteral("/Skarnox/skarnox.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(folder[0].toUtf8())) << folder[0].toStdString();
#endif
    EXPECT_EQ(LoggedBy([] {
                  Participant loaded;
                  EXPECT_TRUE(LoadParticipant(QStringLiteral("Rex"), loaded));
              }).size(),
              1);
}
