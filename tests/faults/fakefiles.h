#pragma once

// A test double of files/platformfile.h: every call of the file code goes to a file system in memory,
// which can fail any call, kill the program at any call or inside a write, and lose power at any call.
// A lost power keeps of each file what was last flushed, plus any prefix of what was written after it or
// the full size with zeros in the unflushed part, and undoes any of the unflushed creates and removes of
// names in each folder. Linked instead of platformfile_posix.cpp, single-threaded.
#include "files/platformfile.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fake {

// Thrown by the call at which the program is killed or the power is lost: nothing after it runs.
struct Killed {};
struct PowerLost {};

enum class Outcome {
    Fail,          // the call fails with `reason` and does nothing
    Kill,          // the program is killed as the call starts
    CutAndKill,    // a write puts its first `cut` bytes, then the program is killed
    ShortThenFail, // a write puts its first `cut` bytes and says so, then the next call fails with `reason`
    PowerLoss,     // the power is lost as the call starts
    FailFromHere,  // the call and every later one fail with `reason`: a disk that went away; a write
                   // first puts its first `cut` bytes and says so
};

struct Fault {
    int call = 0; // which counted call, from 1
    Outcome outcome = Outcome::Fail;
    int reason = EIO;
    std::int64_t cut = 0;
    int alsoFails = 0; // a later counted call that fails with `reason` too, the calls between working: a
                       // disk that errs now and then, so a part that cannot be cut back is tried too
};

// One unflushed change of a file's bytes.
struct FileOp {
    bool truncate = false;
    std::int64_t size = 0; // for a truncate
    QByteArray bytes;      // for an append
};

struct Node {
    enum class Kind { File, Folder, Link } kind = Kind::File;
    QByteArray data;    // a file's bytes now; a link's target
    QByteArray durable; // a file's bytes on the disk for sure
    std::vector<FileOp> unflushed;
    std::map<QByteArray, int> entries; // a folder's names now
    // Each name changed since the folder was flushed, and every state it has had since: absent (-1) or a
    // node.
    std::map<QByteArray, std::vector<int>> history;
    bool readable = true; // a file: opens for reading; a folder: its names can be looked up
    bool writable = true; // a file: opens for writing; a folder: takes new names and gives up old ones
    int createdBy = 0;    // the process that made it
    std::set<int> readWholeBy;
};

// The whole file system, copied to build every state a power loss may leave.
struct FileSystem {
    std::map<int, Node> nodes; // 1 is the root folder
    int nextNode = 2;
};

// What the double holds: the file system, the fault to inject, and what it saw.
struct World {
    FileSystem fs;
    std::optional<Fault> fault;
    int faultedProcess = 0;                                // the process whose calls are counted
    int process = 1;                                       // the process making calls now
    int calls = 0;                                         // counted calls so far
    std::vector<std::pair<std::string, std::int64_t>> log; // each counted call, and a write's size
    bool failNext = false;                                 // after a short write: the next counted call fails
    bool failAll = false;                                  // every counted call fails from now on
    int failNextReason = 0;
    // Run before the counted call with this number, outside the count (another program at that moment).
    std::map<int, std::function<void()>> before;
    // The rules the double checks on every call; the first broken one is kept.
    std::string broken;
    // The roster's node and the bytes of its whole records, which no call may change.
    std::function<void(const char* what, int node)> check;
};

World& TheWorld();

// A fresh file system holding the root folder only.
void Reset();

// Builders of a state, outside any count. Paths are absolute; folders are made as needed.
int MakeFolder(const QByteArray& path);
int MakeFile(const QByteArray& path, const QByteArray& bytes);
void MakeLink(const QByteArray& path, const QByteArray& target);
void MakeHardLink(const QByteArray& path, const QByteArray& existing);
// The node at path, links followed; 0 when none.
int NodeAt(const QByteArray& path);
Node& NodeOf(int node);
// Everything on the disk for sure, as if each file and folder had been flushed.
void FlushEverything();

// Every state of the file system that a power loss now may leave, each once.
std::vector<FileSystem> PowerLossStates();

// The number of names that lead to a node.
int NamesOf(const FileSystem& fs, int node);

} // namespace fake
