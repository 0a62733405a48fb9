#pragma once

#include "files/linecount.h"
#include "files/linereader.h"
#include "files/platformfile.h"
#include "files/savenote.h"

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <cstdint>
#include <optional>

// A regular file of records opened for appending under an exclusive advisory lock, created when missing.
// What WriteLine queues goes out in one write at Commit, guarded by the save note (savenote.h), then is
// flushed to the disk. A write that fails part-way is cut back, so the file keeps exactly its earlier
// bytes; an append that a kill, a power loss or a failed cut left unfinished is completed from its note by
// the next OpenForAppend. Closed, and the lock released, when destroyed.
class AppendFile {
public:
    // Why OpenForAppend failed. Nothing was written to the file, unless the step says otherwise.
    struct OpenFailure {
        enum class Step {
            Opening,        // reason: the errno, EISDIR for a folder, platform::NotARegularFile
            Locking,        // reason: EWOULDBLOCK when another program kept the lock
            SeveralNames,   // the file has `names` hard-linked names
            NoteUnreadable, // a note is beside the file that cannot be read (reason)
            NotANote,       // something that is not a note is at the note's path
            Reading,        // the file's bytes could not be read to check its note (reason)
            Completing,     // completing an unfinished append from its note failed (reason): the file
                            // still ends in that append's part
            Flushing,       // flushing the file before its note goes failed (reason)
            NoteKept,       // a note, done with, could not be removed (reason)
        };
        Step step = Step::Opening;
        int reason = 0;
        std::uint64_t names = 1;
        bool completed = false;     // an unfinished append was completed first: the file holds it whole
        bool emptyFileLeft = false; // the file, made by this open, is left empty: removing it failed
        QByteArray notePath;        // where the file's note is, once its real path is known
    };

    // What Commit did.
    struct CommitResult {
        enum class Left {
            Unchanged,     // nothing was written: the file is as it was
            CutBack,       // a part was written and cut back: the file is as it was
            PartLeft,      // a part was written and could not be cut back (cutReason): its note stays
            CutNotFlushed, // a part was written and cut back, but the cut could not be flushed (cutReason)
            OthersBytes,   // the file changed beyond this write meanwhile, so nothing was cut
        };
        int reason = 0; // 0 when every byte is written and on the disk
        Left left = Left::Unchanged;
        int cutReason = 0;
        bool allWritten = false;  // every byte went out, but could not be flushed
        bool noteFailed = false;  // the note could not be made (reason), so nothing was written
        bool fileRemoved = false; // the file, made by this append and left empty, was removed again
    };

    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile() { CloseFile(); }

    // Waits up to lockWait for a lock held by someone else. Records are recordLines lines long.
    std::optional<OpenFailure> OpenForAppend(const QByteArray& path, std::chrono::milliseconds lockWait,
                                             int recordLines);

    // The file's size once the lock was taken, and any unfinished append completed.
    std::int64_t size() const { return sizeAtOpen; }

    // True when this open completed an append that was cut short before.
    bool completedAnAppend() const { return completed; }

    bool madeTheFile() const { return created; }

    // Beside the file's real path, links resolved.
    QByteArray notePath() const { return SaveNotePath(real); }

    // The lines of the file's earlier content from its start, up to size(), counted a block at a time.
    LineCount CountEarlierLines(int recordLines) const;

    // The file's last byte, or nothing when it is empty or cannot be read.
    std::optional<char> LastByte() const;

    // Queues bytes as they are.
    void Write(QByteArrayView bytes) { pending.append(bytes); }

    // Queues a line and its CR LF.
    void WriteLine(QByteArrayView line);

    // Makes the note, writes everything queued in one write and flushes it, the folder too when the
    // file was made, then removes the note.
    CommitResult Commit();

    void CloseFile();

private:
    std::optional<OpenFailure> OpenLocked(const QByteArray& path, std::chrono::milliseconds lockWait);
    std::optional<OpenFailure> ActOnNote(const NoteCheck& note, platform::FileStatus& status);
    CommitResult CutBack(std::int64_t written, int reason);
    bool RemoveMadeFile();

    platform::File file;
    QByteArray path;
    QByteArray real;
    bool created = false;
    bool completed = false;
    std::int64_t sizeAtOpen = 0;
    platform::FileIdentity identity;
    QByteArray pending;
};
