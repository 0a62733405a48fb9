#pragma once

#include "files/linereader.h"
#include "files/platformfile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <cstdint>
#include <optional>

// A regular file of records opened for appending under an exclusive advisory lock, created when missing.
// What WriteLine queues goes out in one write at Commit, then is flushed to the disk. A write that fails
// part-way is cut back, so the file keeps exactly its earlier bytes; a process killed inside Commit is
// covered by the save note (savenote.h), which the next OpenForAppend acts on. Closed, and the lock
// released, when destroyed.
class AppendFile {
public:
    // Why OpenForAppend failed.
    struct OpenFailure {
        enum class Step {
            Opening,    // reason: the errno, EISDIR for a folder, platform::NotARegularFile
            Locking,    // reason: EWOULDBLOCK when another program kept the lock
            CuttingBack // the cut-short bytes of an interrupted append could not be cut off
        };
        Step step = Step::Opening;
        int reason = 0;
    };

    // What Commit did.
    struct CommitResult {
        enum class Left {
            Unchanged,   // nothing was written: the file is as it was
            CutBack,     // a part was written and cut back: the file is as it was
            PartLeft,    // a part was written and could not be cut back (cutReason)
            OthersBytes, // the file changed beyond this write meanwhile, so nothing was cut
        };
        int reason = 0; // 0 when every byte is written and on the disk
        Left left = Left::Unchanged;
        int cutReason = 0;
        bool allWritten = false; // every byte went out, but could not be flushed
    };

    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile() { CloseFile(); }

    // Waits up to lockWait for a lock held by someone else. Records are recordLines lines long.
    std::optional<OpenFailure> OpenForAppend(const QByteArray& path, std::chrono::milliseconds lockWait,
                                             int recordLines);

    // The file's size once the lock was taken, and any interrupted append cut off.
    std::int64_t size() const { return sizeAtOpen; }

    // The file's earlier content from its start, up to size().
    LineReader ReadBack() const;

    // The file's last byte, or nothing when it is empty or cannot be read.
    std::optional<char> LastByte() const;

    // Queues bytes as they are.
    void Write(QByteArrayView bytes) { pending.append(bytes); }

    // Queues a line and its CR LF.
    void WriteLine(QByteArrayView line);

    // Writes everything queued in one write and flushes it, the folder too when the file was created.
    CommitResult Commit();

    void CloseFile();

private:
    std::optional<OpenFailure> OpenLocked(const QByteArray& path, std::chrono::milliseconds lockWait);
    CommitResult CutBack(std::int64_t written, int reason);

    platform::File file;
    QByteArray path;
    bool created = false;
    std::int64_t sizeAtOpen = 0;
    platform::FileIdentity identity;
    QByteArray pending;
};
