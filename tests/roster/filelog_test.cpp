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
    EXPECT_EQ(
        LoggedBy([] { EXPECT_TRUE(ReadListedNames().problem); }),
        QStringList{QStringLiteral("open %1: errno %2 (No such file or directory)").arg(file).arg(ENOENT)});

    ASSERT_TRUE(QDir().mkdir(roster.file())); // a folder where the roster should be
    WrestlerRecord record;
    record.Name = QStringLiteral("Rex");
    EXPECT_EQ(LoggedBy([&] { EXPECT_TRUE(AppendWrestler(record)); }),
              QStringList{
                  QStringLiteral("open for appending %1: errno %2 (Is a directory)").arg(file).arg(EISDIR)});
#ifdef _WIN32
    // A windowed game has no stderr: the lines go to skarnox.log in the player's data folder too.
    const auto data = platform::UserDataFolder();
    ASSERT_TRUE(data);
    QFile log(platform::DecodePath(*data) + QStringLiteral("/Skarnox/skarnox.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(folder[0].toUtf8())) << folder[0];
#endif
    EXPECT_EQ(LoggedBy([] {
                  Participant loaded;
                  EXPECT_TRUE(LoadParticipant(QStringLiteral("Rex"), loaded));
              }).size(),
              1);
}
