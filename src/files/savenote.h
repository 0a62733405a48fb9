#pragma once

#include "files/platformfile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

// The save note "<file>.saving": what keeps an append that a kill cut short from leaving half a record.
//
// The design: cut back. Before an append writes to the file, it creates the note beside the file's path.
// The note holds the identity (device and inode) of the file about to be written, the file's size
// before and after the append, and the append's bytes with their SHA-256. Once the bytes are written
// and flushed, the note is removed. A process killed inside the write (a long write can stop part of the
// way) leaves the note behind: readers then stop at the size before, and the next append cuts the
// partial bytes off. So the record being saved is whole or absent, never half there.
//
// Nothing acts on a note unless it proves itself against the file's own bytes:
// 1. It describes the file itself: the identity of the opened file, not merely a path leading to it.
//    A roster shared through a symlink or a hard link is one file whichever path reaches it.
// 2. Its numbers are consistent: 0 <= before < after, after - before is the length of the bytes it
//    holds, and those bytes have the SHA-256 it gives (a note cut short by a kill fails this).
// 3. The bytes from before to the end of the file are exactly a strict prefix of the note's bytes: only
//    what the interrupted append wrote, not all of it, and nothing anyone wrote after it. A file that
//    ends at before proves nothing either: there is nothing to cut.
// 4. before falls on a record boundary: the bytes before it are whole records. The note's bytes are one
//    record as an append writes it (its lines each ended by CR LF, after a CR LF of its own exactly when the
//    bytes before do not end in a line end). With 3, a cut never takes a whole record: a strict prefix of
//    one record is not one, and it never takes the text of a line before it.
// A note that fails any of these is ignored by readers and removed by the next append. One that cannot
// be removed can never hide, cut or block a record: it proves itself at most for a cut-short piece of its
// own record, and an append that cannot create its own note goes ahead without one.
// The note is only ever created new, never through a link and never over an old file, and read without
// following a link, so it can never write into any other file. A failed append removes its note, unless
// its partial bytes could not be cut back: then the note proves exactly those bytes, readers skip them,
// and the next append cuts them off.
// The note and its folder are flushed to the disk before the record is written, so after a power loss in
// the middle of a save the note is there for whatever piece of the record the disk kept, and the next
// append cuts that piece off. Only a piece the disk kept other than as written (zeros where its bytes had
// not reached the disk yet) proves nothing: it is a broken tail that the next save refuses by name. The
// note's removal is not flushed: one back after a power loss, beside its whole record, proves nothing.

struct SaveNote {
    platform::FileIdentity file;
    std::int64_t before = 0;
    std::int64_t after = 0;
    QByteArray bytes; // what the append writes at before
};

// The most bytes a note holds; a larger append goes without a note.
inline constexpr std::int64_t LongestNotedAppend = 16 * 1024 * 1024;

// The note's path beside the file's path.
QByteArray SaveNotePath(const QByteArray& path);

// The folder part of a path, where the file and its note are.
QByteArray FolderOf(const QByteArray& path);

// The note's bytes, and the note they hold when they hold a consistent one (rule 2).
QByteArray EncodeSaveNote(const SaveNote& note);
std::optional<SaveNote> DecodeSaveNote(QByteArrayView text);

struct NoteCheck {
    enum class Finding {
        None,    // no note beside the file
        Proven,  // the file ends in the cut-short bytes of an append: read it only up to before
        Ignored, // a note that proves nothing (stale, foreign, damaged, or with nothing to cut)
    };
    Finding finding = Finding::None;
    std::int64_t before = 0;
};

// Checks the note at notePath against the open file (a regular one) whose status is given; records are
// recordLines lines long.
NoteCheck CheckSaveNote(const QByteArray& notePath, const platform::File& file,
                        const platform::FileStatus& status, int recordLines);

// Creates the note new, writes it whole and flushes it and its folder to the disk: 0, or the errno of the
// failure, after which nothing of it is left where that can be helped.
int WriteSaveNote(const QByteArray& notePath, const SaveNote& note);
