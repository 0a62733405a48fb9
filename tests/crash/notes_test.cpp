#include "oldlisting.h"

#include "saverrun.h"

#include "files/savenote.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a row starts from: a roster of three whole records, and what the row may need to build its note.
struct Scene {
    QString folder;
    QString roster;
    QString note;
    QByteArray whole;       // the three whole records
    QByteArray interrupted; // the record the interrupted save was writing
    platform::FileIdentity identity;

    // The note a save of `interrupted` at the end of the whole records writes.
    SaveNote realNote() const {
        return {identity, whole.size(), whole.size() + interrupted.size(), interrupted};
    }
    // The roster as that save leaves it when killed after `part` bytes of its write.
    void cutShort(qsizetype part) const { writeAll(roster, whole + interrupted.left(part)); }
};

struct Row {
    const char* what;
    std::function<void(const Scene&)> arrange; // writes the note, and changes the roster if needed
    const char* refused;       // the save is refused, saying this; nullptr when it goes through
    bool completes = false;    // the note proves part of the interrupted record: the save completes it first
    bool unprivileged = false; // saved without privileges in a folder it cannot write, three times
    bool noteStays = false;    // what is at the note's path stays as it was, byte for byte
};

platform::FileIdentity identityOf(const QString& path) {
    struct stat info = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

QByteArray oldNote(const char* numbers, const Scene& scene) {
    return QByteArray::number(scene.identity.inode) + ' ' + numbers + '\n';
}

// Runs the saver for `saves` saves without any privilege: as root (the test's own user, so the saver
// and its libraries stay reachable wherever the checkout lies) with every capability dropped, so the
// folder's permissions hold for it as for any user. "" when every save went through, or what it said.
std::string saveUnprivileged(const QString& folder, int run, int saves) {
    QProcess process;
    process.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--inh-caps=-all"), QStringLiteral("--bounding-set=-all"),
                   QStringLiteral(SAVER_PATH), folder, QString::number(run), QStringLiteral("0"),
                   QString::number(saves)});
    if (!process.waitForFinished(20000))
        return "the saver did not end";
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "the saver failed: " + process.readAllStandardError().toStdString();
    return "";
}

} // namespace

// Whatever lies beside the roster as its save note, one save keeps every whole record that existed
// before the note, and a note is acted on only when it proves itself: it names this very file, its
// numbers hold, the size before ends a whole record, and the file's bytes from there on are a part of
// the record it was saving. Then that record is completed from the note and the new one follows it;
// otherwise the note changes nothing, and a part left by someone else is refused by name. Something
// that is not a note at the note's path (a folder, a link), or a note that cannot be removed, stops the
// save: no save goes ahead without its own note.
TEST(SaveNotes, OneSaveKeepsEveryWholeRecordWhateverTheNoteSays) {
    const Row rows[] = {
        {"the old form with a size before of 0",
         [](const Scene& s) { writeAll(s.note, oldNote("0 999999", s)); }, nullptr},
        {"the old form with a negative size before",
         [](const Scene& s) { writeAll(s.note, oldNote("-5 999999", s)); }, nullptr},
        {"the old form with a size before inside a record",
         [](const Scene& s) { writeAll(s.note, oldNote("200 99999", s)); }, nullptr},
        {"numbers too large to hold",
         [](const Scene& s) { writeAll(s.note, "skarnox save note\n99999999999999999999 1 0 5 00\nabcde"); },
         nullptr},
        {"the note of a real save, about another file",
         [](const Scene& s) {
             SaveNote note = s.realNote();
             note.file.inode += 1;
             s.cutShort(100);
             writeAll(s.note, EncodeSaveNote(note));
         },
         "incomplete wrestler"},
        {"a hash that does not match its bytes",
         [](const Scene& s) {
             QByteArray text = EncodeSaveNote(s.realNote());
             const qsizetype hash = text.indexOf('\n', 18) - 1; // the last hex digit of the hash
             text[hash] = text[hash] == '0' ? '1' : '0';
             s.cutShort(100);
             writeAll(s.note, text);
         },
         "incomplete wrestler"},
        {"a note cut short while it was written",
         [](const Scene& s) {
             s.cutShort(100);
             writeAll(s.note, EncodeSaveNote(s.realNote()).chopped(10));
         },
         "incomplete wrestler"},
        {"a size before inside the last whole record",
         [](const Scene& s) {
             const QByteArray end = s.whole.right(50);
             writeAll(s.note, EncodeSaveNote({s.identity, s.whole.size() - 50, s.whole.size() + 10,
                                              end + "0123456789"}));
         },
         nullptr},
        {"the whole last record as what was being saved, not a part of it",
         [](const Scene& s) {
             const QByteArray last = s.whole.right(s.interrupted.size());
             writeAll(s.note,
                      EncodeSaveNote({s.identity, s.whole.size() - last.size(), s.whole.size(), last}));
         },
         nullptr},
        {"a line end and a later whole record as what was being saved",
         [](const Scene& s) {
             ASSERT_FALSE(AppendWrestler(savedRecord(1, 0)).has_value());
             const QByteArray later = bytesOf(savedRecord(1, 0));
             writeAll(s.note, EncodeSaveNote({s.identity, s.whole.size() - 2,
                                              s.whole.size() + later.size() + 5, "\r\n" + later + "junk"}));
         },
         nullptr},
        {"bytes that differ from the part in the file",
         [](const Scene& s) {
             SaveNote note = s.realNote();
             note.bytes[50] = 'X';
             s.cutShort(100);
             writeAll(s.note, EncodeSaveNote(note));
         },
         "incomplete wrestler"},
        {"a symlink to a file outside the folder that holds a proving note",
         [](const Scene& s) {
             s.cutShort(100);
             const QString outside = s.folder + QStringLiteral("-outside");
             writeAll(outside, EncodeSaveNote(s.realNote()));
             ASSERT_TRUE(QFile::link(outside, s.note));
         },
         "holds something else"},
        {"a symlink to a file outside, in a folder the saver cannot write",
         [](const Scene& s) {
             const QString outside = s.folder + QStringLiteral("-outside");
             writeAll(outside, EncodeSaveNote(s.realNote()));
             ASSERT_EQ(::chown(QFile::encodeName(outside).constData(), 65534, 65534), 0);
             ASSERT_TRUE(QFile::link(outside, s.note));
         },
         "holds something else", false, true},
        {"a size before between two lines of the last record",
         [](const Scene& s) {
             // The last record's lines 5 to 10, then four more: one record's shape, but it starts mid-record.
             qsizetype at = s.whole.size();
             for (int line = 0; line < 7; ++line)
                 at = s.whole.lastIndexOf('\n', at - 1);
             const QByteArray rest = s.whole.sliced(at + 1);
             writeAll(s.note, EncodeSaveNote({s.identity, at + 1, at + 1 + rest.size() + 12,
                                              rest + "a\r\nb\r\nc\r\nd\r\n"}));
         },
         nullptr},
        {"a folder", [](const Scene& s) { ASSERT_TRUE(QDir().mkdir(s.note)); }, "holds something else"},
        {"a file just larger than any note, beginning as a real one",
         [](const Scene& s) {
             const QByteArray note = EncodeSaveNote(s.realNote());
             writeAll(s.note, note + QByteArray(LongestSaveNote + 1 - note.size(), 'x'));
         },
         "holds a file larger than any save note", false, false, true},
        {"a stale note beside a whole record whose final CR LF an editor dropped",
         [](const Scene& s) {
             const QByteArray last = s.whole.right(s.interrupted.size());
             writeAll(s.note,
                      EncodeSaveNote({s.identity, s.whole.size() - last.size(), s.whole.size(), last}));
             writeAll(s.roster, s.whole.chopped(2));
         },
         nullptr},
        {"the note of a real save cut short part way",
         [](const Scene& s) {
             s.cutShort(100);
             writeAll(s.note, EncodeSaveNote(s.realNote()));
         },
         nullptr, true},
        {"the note left by a real kill in the middle of a write",
         [](const Scene& s) {
             ASSERT_EQ(runSaver(s.folder, 7, Stop{0, {}, s.whole.size() + 1000}),
                       "signal " + std::to_string(SIGXFSZ));
             ASSERT_TRUE(QFileInfo::exists(s.note));
             ASSERT_EQ(QFileInfo(s.roster).size(), s.whole.size() + 1000);
         },
         nullptr, true},
        {"an old note that cannot be removed",
         [](const Scene& s) { writeAll(s.note, oldNote("0 999999", s)); }, "could not be removed", false,
         true},
        {"a proving note that cannot be removed",
         [](const Scene& s) {
             s.cutShort(100);
             writeAll(s.note, EncodeSaveNote(s.realNote()));
         },
         "could not be removed", true, true},
    };
    QStringList rootOnly; // a folder given to another user needs root: not there in a package's build
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.unprivileged && ::geteuid() != 0) {
            rootOnly << QLatin1String(row.what);
            continue;
        }
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        Scene scene;
        scene.folder = home.filePath(QStringLiteral("game"));
        ASSERT_TRUE(QDir().mkdir(scene.folder));
        scene.roster = QDir(scene.folder).filePath(QStringLiteral("wrs.dat"));
        scene.note = scene.roster + QStringLiteral(".saving");
        SetRosterFolderForTesting(scene.folder);
        QStringList names;
        for (int save = 0; save < 3; ++save) {
            ASSERT_FALSE(AppendWrestler(savedRecord(0, save)).has_value());
            names << savedRecord(0, save).Name;
        }
        scene.whole = readAll(scene.roster);
        scene.interrupted = bytesOf(savedRecord(7, 0));
        scene.identity = identityOf(scene.roster);
        row.arrange(scene);
        if (HasFatalFailure())
            return;
        const QByteArray before = readAll(scene.roster);
        const QByteArray noteBefore = row.noteStays ? readAll(scene.note) : QByteArray();
        if (before.startsWith(scene.whole + bytesOf(savedRecord(1, 0)))) { // a row added a whole record
            scene.whole += bytesOf(savedRecord(1, 0));
            names << savedRecord(1, 0).Name;
        }

        QByteArray expected = scene.whole;
        if (row.completes) {
            expected += scene.interrupted;
            names << savedRecord(7, 0).Name;
        }
        const auto saved = [&](int run, int saves) {
            for (int save = 0; save < saves; ++save) {
                expected += bytesOf(savedRecord(run, save));
                names << savedRecord(run, save).Name;
            }
        };
        std::string refusal;
        if (row.unprivileged) {
            // The folder is another user's, the roster and the note the player's (the saver runs as root
            // without privileges): the note cannot be removed, nor a new one made.
            const QByteArray folder = QFile::encodeName(scene.folder);
            ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
            ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
            refusal = saveUnprivileged(scene.folder, 8, 3);
            if (!row.refused)
                saved(8, 3);
        } else {
            const auto refused = AppendWrestler(savedRecord(8, 0));
            refusal = refused ? refused->toStdString() : "";
            if (!row.refused)
                saved(8, 1);
        }
        if (row.refused) {
            EXPECT_NE(refusal.find(row.refused), std::string::npos) << refusal;
            EXPECT_NE(refusal.find(QFile::encodeName(scene.roster).toStdString()), std::string::npos)
                << refusal;
            if (!row.completes)
                expected = before;
        } else {
            EXPECT_EQ(refusal, "");
        }
        EXPECT_TRUE(readAll(scene.roster) == expected) << "the roster's bytes";
        EXPECT_EQ(Heads(ReadListedNames().names).join(',').toStdString(), names.join(',').toStdString());
        if (row.noteStays) {
            EXPECT_TRUE(readAll(scene.note) == noteBefore) << "the file at the note's path changed";
        }
        const QFileInfo outside(scene.folder + QStringLiteral("-outside"));
        if (outside.exists()) {
            EXPECT_TRUE(readAll(outside.filePath()) == EncodeSaveNote(scene.realNote()))
                << "the file outside changed";
        }
    }
    SetRosterFolderForTesting(QString());
    if (!rootOnly.isEmpty())
        GTEST_SKIP() << "not run without root: " << rootOnly.join(QStringLiteral("; ")).toStdString();
}
