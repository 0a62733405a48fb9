#pragma once

#include "files/platformfile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

// The save note "<file>.saving": what keeps a save that a kill, a power loss or an I/O error cut short
// from leaving half a record that is listed, loaded or built on.
//
// The design: keep appending, and roll forward. Before a save writes to the file, it makes the note:
// the identity (device and inode) of the file about to be written, its size before and after the
// append, and the append's bytes with their SHA-256; the note and its folder are flushed to the disk
// before the first byte of the record is written, and the note is removed only once the record (or the
// file cut back to its size before) is flushed too. A save cut short leaves the note beside the file.
// Readers then stop at the size before, and the next save completes the record from the note's bytes:
// adding what the note holds never removes a byte of the file, so no whole record, not even one that an
// editor changed the end of (a stale note beside a record that lost its final CR LF), can be cut off:
// such a record is skipped by the lists, like any part its note proves, until the next save gives it
// back its CR LF.
//
// Why not replace the file whole, writing a new copy and renaming it over the old one: a save into a
// roster of 1,000,000 records must take at most 20 ms, and a copy of its 68 MB does not; a renamed copy
// would also lose the file's owner and mode, and leave a hard-linked name holding the old copy.
//
// The holes that appending has, and how each is closed:
// - The record belongs to the file, not to the path: the note lies beside the file's real path, every
//   symlink on the way resolved (File::FinalPath), so any path that reaches the file finds it. A file
//   with more than one hard-linked name could have a note beside another name, where nothing can find
//   it: such a roster is refused, by readers and saves alike, with a message saying how to fix it.
// - No protection, no save: a save that cannot make its note (a folder that takes no new file, something
//   else at the note's path) writes nothing. A note that is there but cannot be read (its permissions, an
//   I/O error) stops the save and the listing, and is never removed: only a note read whole, and found to
//   prove nothing, is ever removed. A file at the note's path larger than any note a save makes is not
//   read at all: readers go on as for a note that proves nothing, saves are refused and leave it there.
//   The note gets the file's group and read permissions, so a player with
//   a umask of 077 still leaves a note that the other players of a shared roster can read.
// - A reader takes the file's size and reads the note under a shared lock, which saves exclude: it never
//   sees a size from before a save with a note from after it, or the other way round.
// - A power loss keeps of the record any prefix, or the full size with zeros where the bytes had not
//   reached the disk. Both are proven by the note (the file's bytes from before on agree with the note's
//   wherever they are not zeros after the last agreeing byte), so readers skip them and the next save
//   rewrites the zeros and completes the record.
//
// Nothing acts on a note unless it proves itself against the file's own bytes:
// 1. It describes the file itself: the identity of the opened file, not merely a path leading to it.
// 2. Its numbers are consistent: 0 <= before < after, after - before is the length of the bytes it
//    holds, and those bytes have the SHA-256 it gives (a note cut short by a kill fails this).
// 3. The file holds, from before on, a part of the note's bytes: the first `kept` of them as written,
//    then nothing or zeros, up to a size of at most after; and at least one byte is there. A file that
//    ends at before proves nothing: the save wrote nothing, or its bytes were cut back.
// 4. before falls on a record boundary: the bytes before it are whole records. The note's bytes are one
//    record as an append writes it (its lines each ended by CR LF, after a CR LF of its own exactly when the
//    bytes before do not end in a line end).
// A note that fails any of these changes nothing for readers, and the next save removes it.

struct SaveNote {
    platform::FileIdentity file;
    std::int64_t before = 0;
    std::int64_t after = 0;
    QByteArray bytes; // what the append writes at before
};

// The most bytes a note holds; a larger append is refused. A record's ten lines of at most 1 MiB each fit.
inline constexpr std::int64_t LongestNotedAppend = 16 * 1024 * 1024;
// The longest note a save makes: its heading and numbers, then at most LongestNotedAppend bytes.
inline constexpr std::int64_t LongestSaveNote = LongestNotedAppend + 256;

// The note's path beside the file's real path (File::FinalPath).
QByteArray SaveNotePath(const QByteArray& realPath);

// The folder part of a path, where the file and its note are.
QByteArray FolderOf(const QByteArray& path);

// The note's bytes, and the note they hold when they hold a consistent one (rule 2).
QByteArray EncodeSaveNote(const SaveNote& note);
std::optional<SaveNote> DecodeSaveNote(QByteArrayView text);

struct NoteCheck {
    enum class Finding {
        None,           // nothing at the note's path
        Unreadable,     // a note is there but cannot be read (reason): nothing may act on the file
        FileUnreadable, // the file's own bytes could not be read to check the note (reason)
        NotANote,       // a folder, a link, a device or the like at the note's path: no note a save made
        TooLarge,       // a file larger than LongestSaveNote at the note's path: left unread
        ProvesNothing,  // a note read whole that proves nothing (stale, foreign, damaged)
        Whole,          // the note's record is in the file from before on, whole, and ends the file
        Part,           // the file ends in a part of the note's record, from before on
    };
    Finding finding = Finding::None;
    int reason = 0;
    SaveNote note;         // for Whole and Part
    std::int64_t kept = 0; // for Part: how many of the note's bytes the file holds as written
};

// Checks the note at notePath against the open file (a regular one) whose status is given; records are
// recordLines lines long.
NoteCheck CheckSaveNote(const QByteArray& notePath, const platform::File& file,
                        const platform::FileStatus& status, int recordLines);

// Creates the note new, with the group and read permissions of the file it is about (model), writes it
// whole and flushes it and its folder to the disk: 0, or the errno of the failure, after which nothing of
// it is left where that can be helped.
int WriteSaveNote(const QByteArray& notePath, const SaveNote& note, const platform::File& model);
