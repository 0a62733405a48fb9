#include "files/programfolder.h"

#include "files/platformfile.h"
#include "files/savenote.h"

#include <QDir>
#include <QRandomGenerator>

#include <cerrno>

namespace {

using platform::File;
using platform::OpenMode;
using platform::PathSeparator;

QByteArray Joined(const QByteArray& folder, const char* name) {
    return folder + PathSeparator + QByteArray(name);
}

// A name in the folder that nothing else uses, for a file that lives only a moment.
QByteArray PassingName(const QByteArray& folder, const char* what) {
    return Joined(folder, "wrs.dat.") + what + '-' +
           QByteArray::number(QRandomGenerator::system()->generate64(), 36);
}

// A refusal that lasts: the player may not write there, or the disk takes no writes at all. Anything
// else (a full disk, a file in use, an I/O error) passes, and the save that meets it says why.
bool Refused(int reason) {
    return reason == EACCES || reason == EPERM || reason == EROFS;
}

// Whether the folder takes a new file: one is made there, and removed again.
bool TakesNewFile(const QByteArray& folder) {
    const QByteArray probe = PassingName(folder, "probe");
    File file;
    if (const int reason = file.Open(probe, OpenMode::CreateNewNoFollow))
        return !Refused(reason);
    file.Close();
    platform::RemoveName(probe);
    return true;
}

// Whether a save can go into the roster at path, as far as permissions go: the roster can be written, or
// there is none yet, and the folder its save note goes in (beside the file itself, links resolved) takes
// a new file.
bool CanSaveTo(const QByteArray& roster) {
    File file;
    const int reason = file.Open(roster, OpenMode::AppendExisting);
    if (Refused(reason))
        return false;
    QByteArray real;
    if (reason != 0 || file.FinalPath(real) != 0)
        real = roster;
    file.Close();
    return TakesNewFile(FolderOf(real));
}

bool IsFile(const QByteArray& path) {
    platform::FileStatus status;
    return platform::StatusOf(path, status) == 0 && status.kind == platform::FileKind::Regular;
}

// Copies the file from into the folder as wrs.dat, whole and flushed, unless a wrs.dat is there by the
// time the copy is done. True when the roster there is the copy.
bool CopyWhole(const QByteArray& from, const QByteArray& folder) {
    File source;
    if (source.Open(from, OpenMode::Read) != 0)
        return false;
    const QByteArray copy = PassingName(folder, "copy");
    bool whole = false;
    {
        File target;
        if (target.Open(copy, OpenMode::CreateNewNoFollow) != 0)
            return false;
        char chunk[65536];
        for (;;) {
            const std::int64_t got = source.Read(chunk, sizeof chunk);
            if (got == 0) {
                whole = true;
                break;
            }
            if (got < 0)
                break;
            std::int64_t written = 0;
            while (written < got) {
                const std::int64_t put = target.Append(chunk + written, got - written);
                if (put <= 0)
                    break;
                written += put;
            }
            if (written < got)
                break;
        }
        whole = whole && target.Sync() == 0;
    }
    if (whole && platform::RenameNoReplace(copy, Joined(folder, "wrs.dat")) == 0) {
        platform::SyncFolder(folder);
        return true;
    }
    platform::RemoveName(copy);
    return false;
}

} // namespace

std::optional<QString> ProgramFolderTooLong(const QString& folder, bool longPathsEnabled) {
    constexpr qsizetype MaxPath = 260; // with its closing zero
    const QString longest = folder + QStringLiteral("\\platforms\\qwindows.dll");
    if (longPathsEnabled || longest.size() < MaxPath)
        return std::nullopt;
    return QStringLiteral("The game cannot start from the folder %1: its path is %2 characters long, and "
                          "while long paths are turned off, Windows opens no file whose path is longer than "
                          "259 characters, such as the game's %3 (%4 characters). Move the game's folder to "
                          "a shorter path (nearer the top of the drive, %5 characters at most), or turn on "
                          "long paths in Windows (the group policy \"Enable Win32 long paths\", or "
                          "LongPathsEnabled in the registry).")
        .arg(folder)
        .arg(folder.size())
        .arg(longest)
        .arg(longest.size())
        .arg(MaxPath - 1 - (longest.size() - folder.size()));
}

const QByteArray& ProgramFolder() {
    static const QByteArray folder =
        platform::ExecutableFolder().value_or(platform::EncodePath(QDir::currentPath()));
    return folder;
}

RosterFolderChoice ChooseRosterFolder(const QByteArray& programFolder, bool installed,
                                      const QByteArray& starterRoster,
                                      const std::optional<QByteArray>& userFolder) {
    const QByteArray beside = Joined(programFolder, "wrs.dat");
    if (!installed && CanSaveTo(beside)) {
        RosterFolderChoice choice{programFolder, false, {}};
        platform::FileStatus status;
        if (platform::StatusOf(beside, status) == ENOENT && !starterRoster.isEmpty() &&
            IsFile(starterRoster) && CopyWhole(starterRoster, programFolder))
            choice.seededFrom = starterRoster;
        return choice;
    }
    if (!userFolder || userFolder->isEmpty())
        return {programFolder, false, {}};
    RosterFolderChoice choice{*userFolder, true, {}};
    const QByteArray roster = Joined(*userFolder, "wrs.dat");
    platform::FileStatus status;
    if (platform::StatusOf(roster, status) != ENOENT)
        return choice; // the player's roster, or something the messages will name
    if (platform::MakeFolders(*userFolder) != 0)
        return choice; // saving says why
    for (const QByteArray& from : {beside, starterRoster}) {
        if (!from.isEmpty() && IsFile(from)) {
            if (CopyWhole(from, *userFolder))
                choice.seededFrom = from;
            break;
        }
    }
    return choice;
}

const QByteArray& ChosenRosterFolder() {
    static const QByteArray folder = [] {
#ifdef SKARNOX_STARTER_ROSTER
        // An installed game: its starter roster lies at this path from the program's folder.
        const bool installed = true;
        const QByteArray starter =
            ProgramFolder() + PathSeparator + platform::EncodePath(QStringLiteral(SKARNOX_STARTER_ROSTER));
#else
        // A portable copy: its starter roster lies beside it under a name of its own, which unpacking a
        // new version over the old folder replaces, leaving the player's wrs.dat alone.
        const bool installed = false;
        const QByteArray starter = ProgramFolder() + PathSeparator + QByteArray(PortableStarterRoster);
#endif
#ifdef _WIN32
        const char* ours = "Skarnox";
#else
        const char* ours = "skarnox";
#endif
        std::optional<QByteArray> user = platform::UserDataFolder();
        if (user)
            user = Joined(*user, ours);
        return ChooseRosterFolder(ProgramFolder(), installed, starter, user).folder;
    }();
    return folder;
}
