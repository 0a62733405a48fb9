/*
 * Keeps a small file system in memory, made of numbered nodes, open handles and locks, and serves
 * the platform file calls from it. A counted call passes through Enter first, which logs it and
 * may fail it, shorten it or throw; then it finds its node through Resolve or its handle. A change
 * shows at once in what programs read, while unflushed operations and name histories remember how
 * it came about until a sync clears them. PowerLossStates turns those leftovers into the file
 * systems a power loss could leave. A test calls Reset, builds its files, calls FlushEverything,
 * then sets the fault in the one shared World.
 */
#include "fakefiles.h"

#include <QFile>

#include <algorithm>

namespace fake {

namespace {

// One open file. The lock lives here, so erasing the handle also releases its lock.
struct Handle {
    int node = 0;
    bool canRead = false;
    bool canWrite = false;
    int lock = 0; // 0 none, 1 shared, 2 exclusive
    int process = 0;
    QByteArray path; // the file's own path, links resolved
    std::int64_t offset = 0;
    // Summed over the reads through this handle; ReadAt compares it with the file's size to tell
    // when the file was read whole.
    std::int64_t bytesRead = 0;
};

// Has to be a map whose references survive other inserts and erases: File::Read holds one across
// Enter, where a hook may open and close other files.
std::map<std::intptr_t, Handle>& Handles() {
    static std::map<std::intptr_t, Handle> handles;
    return handles;
}

// Not set back by Reset, so a File still holding a number from before it cannot, on Close, erase a
// handle opened later.
std::intptr_t nextHandle = 100;

// What the fault plan asks of the counted call that is starting.
struct Injected {
    // An errno value; 0 lets the call go ahead.
    int fail = 0;
    std::int64_t cut = -1; // a write: put this many bytes
    bool killAfterCut = false;
};

// Must run before a call changes a file or a name, so that a failed or killed call has done
// nothing. The order of decisions is the hook, then failures left by an earlier fault, then
// alsoFails, then the fault's own call. Kill and PowerLoss leave as exceptions that unwind through
// the file code under test.
Injected Enter(const char* name, std::int64_t size = 0) {
    World& world = TheWorld();
    // Calls of other processes are neither counted, logged nor failed, so a reader or saver can
    // run undisturbed in the same world. With the defaults, faultedProcess 0 and process 1,
    // nothing is counted.
    if (world.process != world.faultedProcess)
        return {};
    const int call = ++world.calls;
    world.log.push_back({name, size});
    if (const auto hook = world.before.find(call); hook != world.before.end()) {
        // Copied, because the hook may clear world.before and would otherwise destroy the function
        // while it runs.
        const std::function<void()> run = hook->second;
        const int process = world.process;
        // The hook acts as a different program: when process 7 is counted it runs as 1007, outside
        // the count unless it changes faultedProcess itself. The local `call` keeps this call's
        // number even if the hook resets the counter.
        world.process = process + 1000;
        run();
        world.process = process;
    }
    // failNext is used up by one call while failAll stays set; both give failNextReason.
    if (world.failNext || world.failAll) {
        world.failNext = false;
        return {world.failNextReason};
    }
    // The default 0 never matches, since counted calls start at 1.
    if (world.fault && world.fault->alsoFails == call)
        return {world.fault->reason};
    if (!world.fault || world.fault->call != call)
        return {};
    switch (world.fault->outcome) {
    case Outcome::Fail:
        return {world.fault->reason};
    case Outcome::Kill:
        throw Killed{};
    case Outcome::PowerLoss:
        throw PowerLost{};
    case Outcome::CutAndKill:
        return {0, world.fault->cut, true};
    case Outcome::ShortThenFail:
        // The short write itself succeeds and the error waits for the next counted call: an append
        // at call 5 with cut 3 returns 3, then call 6 fails.
        world.failNext = true;
        world.failNextReason = world.fault->reason;
        return {0, world.fault->cut, false};
    case Outcome::FailFromHere:
        world.failAll = true;
        world.failNextReason = world.fault->reason;
        // With a cut, this call still goes through shortened, and the next counted one is the
        // first to fail.
        if (world.fault->cut > 0)
            return {0, world.fault->cut, false};
        return {world.fault->reason};
    }
    return {};
}

FileSystem& Fs() {
    return TheWorld().fs;
}

void Broken(const std::string& what) {
    if (TheWorld().broken.empty())
        TheWorld().broken = what;
}

// The result of a lookup. With error 0 and node 0 the parent folder exists and the name in it is
// free, which is what Create needs; with an error the other fields mean nothing.
struct Resolved {
    int error = 0;
    int parent = 0;
    QByteArray name;
    int node = 0; // 0: nothing there
    QByteArray path;
};

// Drops empty parts and ".", so "/game//./wrs.dat" gives "game" and "wrs.dat". A ".." is kept,
// because only Resolve knows which folder it leads back to.
QList<QByteArray> Parts(const QByteArray& path) {
    QList<QByteArray> parts;
    for (const QByteArray& part : path.split('/'))
        if (!part.isEmpty() && part != ".")
            parts << part;
    return parts;
}

// Walks the path one part at a time from the root, node 1. A missing last part is no error but
// gives node 0, so callers must test both error and node; a missing part before it is ENOENT.
Resolved Resolve(const QByteArray& path, bool followLast, int depth = 0) {
    // Each link followed adds one to depth, so the forty-first link of a lookup ends it, and links
    // that lead to each other cannot recurse forever.
    if (depth > 40)
        return {ELOOP};
    if (!path.startsWith('/'))
        return {ENOENT};
    const QList<QByteArray> parts = Parts(path);
    // The real folders walked so far, each with its path. The root's path is empty so that adding
    // '/' and a part gives "/game" and not "//game".
    std::vector<std::pair<int, QByteArray>> trail{{1, QByteArray()}};
    if (parts.isEmpty())
        return {0, 1, QByteArray(), 1, "/"};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto [folder, folderPath] = trail.back();
        Node& here = Fs().nodes.at(folder);
        // Checked on the turn after a part was pushed, which is how a plain file in the middle of
        // a path is caught.
        if (here.kind != Node::Kind::Folder)
            return {ENOTDIR};
        if (!here.readable)
            return {EACCES};
        const QByteArray& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part == "..") {
            // At the root ".." stays at the root.
            if (trail.size() > 1)
                trail.pop_back();
            if (last)
                return {0, 0, QByteArray(), trail.back().first,
                        trail.back().second.isEmpty() ? "/" : trail.back().second};
            continue;
        }
        const auto entry = here.entries.find(part);
        if (entry == here.entries.end()) {
            if (last)
                return {0, folder, part, 0, folderPath + '/' + part};
            return {ENOENT};
        }
        const Node& found = Fs().nodes.at(entry->second);
        // A link in the middle is followed whatever followLast says; that flag decides for the
        // last part alone.
        if (found.kind == Node::Kind::Link && (!last || followLast)) {
            QByteArray rest;
            for (qsizetype j = i + 1; j < parts.size(); ++j)
                rest += '/' + parts[j];
            // The lookup starts again from the target with the remaining parts added, a relative
            // target being taken from the link's own folder. The trail therefore holds real
            // folders, and a ".." after a link goes to the parent of its target.
            const QByteArray target = found.data.startsWith('/') ? found.data : folderPath + '/' + found.data;
            return Resolve(target + rest, followLast, depth + 1);
        }
        if (last)
            return {0, folder, part, entry->second, folderPath + '/' + part};
        trail.push_back({entry->second, folderPath + '/' + part});
    }
    return {ENOENT};
}

// Names changed by the running program must go through here, or a power loss could not undo them.
// A node number below 0 removes the name.
void NameChanged(int folder, const QByteArray& name, int to) {
    Node& node = Fs().nodes.at(folder);
    auto& states = node.history[name];
    // The first entry has to be the state at the last flush, so it is taken before the entries
    // change. A new name given node 5 and then removed leaves -1, 5, -1.
    if (states.empty()) {
        const auto was = node.entries.find(name);
        states.push_back(was == node.entries.end() ? -1 : was->second);
    }
    if (to < 0)
        node.entries.erase(name);
    else
        node.entries[name] = to;
    states.push_back(to);
}

// Returns the new node's number, or a negated errno; node numbers are positive, so the sign tells
// them apart. The name stays undoable until its folder is synced.
int Create(const Resolved& at, Node::Kind kind) {
    Node& folder = Fs().nodes.at(at.parent);
    if (!folder.writable)
        return -EACCES;
    const int id = Fs().nextNode++;
    Node node;
    node.kind = kind;
    node.createdBy = TheWorld().process;
    Fs().nodes[id] = node;
    NameChanged(at.parent, at.name, id);
    return id;
}

platform::FileStatus StatusOfNode(int id) {
    const Node& node = Fs().nodes.at(id);
    platform::FileStatus status;
    // The node number serves as the inode, so two names of one file report the same identity.
    status.identity = {1, static_cast<std::uint64_t>(id)};
    status.kind =
        node.kind == Node::Kind::Folder ? platform::FileKind::Directory : platform::FileKind::Regular;
    status.size = node.data.size();
    status.names = static_cast<std::uint64_t>(NamesOf(Fs(), id));
    return status;
}

// Applies an append or a truncate to the bytes programs see and queues it for FileStates; durable
// stays as it was until a sync.
void Changed(int id, const FileOp& op) {
    Node& node = Fs().nodes.at(id);
    node.unflushed.push_back(op);
    if (op.truncate)
        node.data.resize(op.size, '\0');
    else
        node.data += op.bytes;
    // Runs after the change, so the check sees the new bytes.
    if (TheWorld().check)
        TheWorld().check("change", id);
}

// Whether another handle's lock on the same node rules out kind, 1 shared or 2 exclusive. Two
// shared locks go together, any other pair conflicts, also within one process. The handle's own
// lock is skipped, so it can switch from one kind to the other.
bool Conflicts(const Handle& self, int kind) {
    for (const auto& [id, other] : Handles())
        if (&other != &self && other.node == self.node && other.lock != 0 && (kind == 2 || other.lock == 2))
            return true;
    return false;
}

// The states a file's bytes may be in after a power loss, each once.
std::vector<QByteArray> FileStates(const Node& node) {
    std::set<QByteArray> states;
    std::vector<QByteArray> full{node.durable};                                  // after each whole op
    std::vector<std::pair<QByteArray, std::size_t>> prefixes{{node.durable, 0}}; // and the ops it needed
    QByteArray now = node.durable;
    // With "ab" durable and "cd" appended, the prefixes are "ab", "abc" and "abcd". The zero
    // filling below adds "ab" and "abc" padded to four bytes, five states in all. A truncate has
    // no halfway state.
    for (std::size_t i = 0; i < node.unflushed.size(); ++i) {
        const FileOp& op = node.unflushed[i];
        if (op.truncate) {
            now.resize(op.size, '\0');
        } else {
            for (qsizetype k = 1; k < op.bytes.size(); ++k)
                prefixes.push_back({now + op.bytes.first(k), i + 1});
            now += op.bytes;
        }
        full.push_back(now);
        prefixes.push_back({now, i + 1});
    }
    for (const auto& [prefix, ops] : prefixes)
        states.insert(prefix);
    // The size reached the disk, the bytes after a prefix of them did not.
    for (std::size_t j = 1; j < full.size(); ++j)
        for (const auto& [prefix, ops] : prefixes)
            if (ops <= j && prefix.size() < full[j].size() && full[j].startsWith(prefix))
                states.insert(prefix + QByteArray(full[j].size() - prefix.size(), '\0'));
    return {states.begin(), states.end()};
}

} // namespace

World& TheWorld() {
    static World world;
    return world;
}

// Also drops the fault, hooks, check and log, so a test must set them again afterwards.
void Reset() {
    World& world = TheWorld();
    world = World{};
    Node root;
    root.kind = Node::Kind::Folder;
    world.fs.nodes[1] = root;
    Handles().clear();
}

// Writes the entries directly, without NameChanged, so a power loss does not undo what a builder
// made. Existing parts are taken as they are, and links among them are not followed.
int MakeFolder(const QByteArray& path) {
    int folder = 1;
    QByteArray at;
    for (const QByteArray& part : Parts(path)) {
        at += '/' + part;
        Node& node = Fs().nodes.at(folder);
        const auto entry = node.entries.find(part);
        if (entry != node.entries.end()) {
            folder = entry->second;
            continue;
        }
        const int id = Fs().nextNode++;
        Node made;
        made.kind = Node::Kind::Folder;
        Fs().nodes[id] = made;
        Fs().nodes.at(folder).entries[part] = id;
        folder = id;
    }
    return folder;
}

int MakeFile(const QByteArray& path, const QByteArray& bytes) {
    const qsizetype slash = path.lastIndexOf('/');
    const int folder = MakeFolder(path.left(slash));
    const int id = Fs().nextNode++;
    Node node;
    // Both are set, so the file starts out flushed. createdBy stays 0, so a process must read this
    // file whole before it may remove it.
    node.data = node.durable = bytes;
    Fs().nodes[id] = node;
    Fs().nodes.at(folder).entries[path.mid(slash + 1)] = id;
    return id;
}

void MakeLink(const QByteArray& path, const QByteArray& target) {
    const qsizetype slash = path.lastIndexOf('/');
    const int folder = MakeFolder(path.left(slash));
    const int id = Fs().nextNode++;
    Node node;
    node.kind = Node::Kind::Link;
    // Only data gets the target. PowerLossStates sets data back to durable, so FlushEverything
    // must run before a power loss or the link comes back with an empty target.
    node.data = target;
    Fs().nodes[id] = node;
    Fs().nodes.at(folder).entries[path.mid(slash + 1)] = id;
}

void MakeHardLink(const QByteArray& path, const QByteArray& existing) {
    const qsizetype slash = path.lastIndexOf('/');
    const int folder = MakeFolder(path.left(slash));
    // The existing path must lead to a node already: NodeAt gives 0 otherwise, and no node has
    // that number.
    Fs().nodes.at(folder).entries[path.mid(slash + 1)] = NodeAt(existing);
}

// Does not pass through Enter, so tests and checks can look without disturbing the count.
int NodeAt(const QByteArray& path) {
    const Resolved at = Resolve(path, true);
    return at.error ? 0 : at.node;
}

Node& NodeOf(int node) {
    return Fs().nodes.at(node);
}

void FlushEverything() {
    for (auto& [id, node] : Fs().nodes) {
        node.durable = node.data;
        node.unflushed.clear();
        node.history.clear();
    }
}

int NamesOf(const FileSystem& fs, int node) {
    int names = 0;
    for (const auto& [id, folder] : fs.nodes)
        for (const auto& [name, entry] : folder.entries)
            names += entry == node;
    return names;
}

std::vector<FileSystem> PowerLossStates() {
    // One choice per changed file (its bytes) and per changed name (its node), every combination.
    const FileSystem& now = Fs();
    // Works on copies and leaves the live world alone. A file with five possible contents and one
    // new name, there or not, give 5 x 2 = 10 states before nodes without a name are dropped.
    std::vector<FileSystem> states{now};
    for (auto& state : states)
        for (auto& [id, node] : state.nodes) {
            node.data = node.durable;
            node.unflushed.clear();
            for (const auto& [name, changes] : node.history) {
                if (changes.front() < 0)
                    node.entries.erase(name);
                else
                    node.entries[name] = changes.front();
            }
            node.history.clear();
            // What a program read before the loss no longer entitles it to remove the file.
            node.readWholeBy.clear();
        }
    for (const auto& [id, node] : now.nodes) {
        if (node.kind == Node::Kind::File && !node.unflushed.empty()) {
            const std::vector<QByteArray> bytes = FileStates(node);
            std::vector<FileSystem> more;
            for (const FileSystem& state : states)
                for (const QByteArray& kept : bytes) {
                    FileSystem next = state;
                    // Both are set, so each state begins as a flushed disk.
                    next.nodes.at(id).data = next.nodes.at(id).durable = kept;
                    more.push_back(std::move(next));
                }
            states = std::move(more);
        }
        for (const auto& [name, changes] : node.history) {
            // A set, so a name that went from absent to node 5 and back gives two choices and not
            // three.
            const std::set<int> choices(changes.begin(), changes.end());
            std::vector<FileSystem> more;
            for (const FileSystem& state : states)
                for (const int choice : choices) {
                    FileSystem next = state;
                    if (choice < 0)
                        next.nodes.at(id).entries.erase(name);
                    else
                        next.nodes.at(id).entries[name] = choice;
                    more.push_back(std::move(next));
                }
            states = std::move(more);
        }
    }
    // Nodes no name leads to any more are gone.
    for (FileSystem& state : states) {
        // The root is put in by hand, because no folder has an entry for it.
        std::set<int> named{1};
        for (const auto& [id, node] : state.nodes)
            for (const auto& [name, entry] : node.entries)
                named.insert(entry);
        for (auto it = state.nodes.begin(); it != state.nodes.end();)
            it = named.count(it->first) ? std::next(it) : state.nodes.erase(it);
    }
    return states;
}

} // namespace fake

namespace platform {

using fake::Enter;
using fake::Handles;
using fake::Node;

// Returns 0 or an errno value. The old handle and its lock are given up first, even when the open
// then fails.
int File::Open(const QByteArray& path, OpenMode mode) {
    Close();
    if (const auto injected = Enter("open"); injected.fail)
        return injected.fail;
    const bool follow = mode != OpenMode::ReadNoFollow && mode != OpenMode::CreateNewNoFollow;
    fake::Resolved at = fake::Resolve(path, follow);
    if (at.error)
        return at.error;
    const bool write = mode != OpenMode::Read && mode != OpenMode::ReadNoFollow;
    // For AppendCreateNew the first lookup followed links, so a dangling link gave node 0 and
    // looked free. The second lookup sees the link itself and refuses with EEXIST.
    if (mode == OpenMode::AppendCreateNew || mode == OpenMode::CreateNewNoFollow) {
        // Nothing may be at the path, not even a link that leads nowhere.
        const fake::Resolved itself = fake::Resolve(path, false);
        if (itself.error)
            return itself.error;
        if (itself.node)
            return EEXIST;
    }
    if (at.node && fake::Fs().nodes.at(at.node).kind == Node::Kind::Link)
        return ELOOP; // a link as the last part, not followed
    if (!at.node) {
        if (mode == OpenMode::Read || mode == OpenMode::ReadNoFollow || mode == OpenMode::AppendExisting)
            return ENOENT;
        const int made = fake::Create(at, Node::Kind::File);
        if (made < 0)
            return -made;
        at.node = made;
    } else {
        const Node& node = fake::Fs().nodes.at(at.node);
        // A folder may be opened for reading, which lets Sync flush its names.
        if (write && node.kind == Node::Kind::Folder)
            return EISDIR;
        if (!(write ? node.writable : node.readable))
            return EACCES;
    }
    fake::Handle opened;
    opened.node = at.node;
    opened.canRead = mode != OpenMode::CreateNewNoFollow;
    opened.canWrite = write;
    opened.process = fake::TheWorld().process;
    opened.path = at.path;
    handle = fake::nextHandle++;
    Handles()[handle] = opened;
    // An empty file may never be read from, so opening it for reading counts as having read it
    // whole.
    if (opened.canRead && fake::Fs().nodes.at(at.node).data.isEmpty())
        fake::Fs().nodes.at(at.node).readWholeBy.insert(opened.process); // nothing to read
    return 0;
}

// Not counted, so no fault can strike here; calling it again does nothing.
void File::Close() {
    if (handle != -1)
        Handles().erase(handle);
    handle = -1;
}

// Like the other methods that look up the handle, needs an open file: at() throws for -1.
int File::Status(FileStatus& status) const {
    if (const auto injected = Enter("status"); injected.fail)
        return injected.fail;
    status = fake::StatusOfNode(Handles().at(handle).node);
    return 0;
}

// Counted once, inside ReadAt. The offset moves only by what was really read, so a failed read can
// be repeated from the same place.
std::int64_t File::Read(char* to, std::int64_t max) {
    fake::Handle& self = Handles().at(handle);
    const std::int64_t got = ReadAt(to, max, self.offset);
    if (got > 0)
        self.offset += got;
    return got;
}

std::int64_t File::ReadAt(char* to, std::int64_t max, std::int64_t offset) const {
    if (const auto injected = Enter("read"); injected.fail) {
        errno = injected.fail;
        return -1;
    }
    fake::Handle& self = Handles().at(handle);
    Node& node = fake::Fs().nodes.at(self.node);
    if (!self.canRead || node.kind != Node::Kind::File) {
        errno = node.kind == Node::Kind::Folder ? EISDIR : EBADF;
        return -1;
    }
    // At offset 8 of 10 bytes with max 4 this gives 2; at or past the end it gives 0, not an
    // error.
    const std::int64_t got = std::clamp<std::int64_t>(node.data.size() - offset, 0, max);
    std::copy_n(node.data.constData() + offset, got, to);
    self.bytesRead += got;
    // Reads in pieces add up: 6 and then 4 bytes of a 10-byte file mark it as read whole by the
    // process that opened it.
    if (self.bytesRead >= node.data.size())
        node.readWholeBy.insert(self.process);
    return got;
}

std::int64_t File::Append(const char* from, std::int64_t count) {
    const auto injected = Enter("append", count);
    if (injected.fail) {
        errno = injected.fail;
        return -1;
    }
    fake::Handle& self = Handles().at(handle);
    if (!self.canWrite) {
        errno = EBADF;
        return -1;
    }
    // No cut is -1 and puts everything. A cut longer than the write is held to count.
    const std::int64_t put = injected.cut >= 0 ? std::min(injected.cut, count) : count;
    fake::Changed(self.node, {false, 0, QByteArray(from, static_cast<qsizetype>(put))});
    // Thrown after the bytes went in, so they stay in the file although the caller never learns of
    // them.
    if (injected.killAfterCut)
        throw fake::Killed{};
    return put;
}

// The wait time is ignored: with a single thread nobody could release the lock meanwhile, so a
// conflict is reported at once.
int File::Lock(std::chrono::milliseconds) {
    if (const auto injected = Enter("lock"); injected.fail)
        return injected.fail;
    fake::Handle& self = Handles().at(handle);
    if (fake::Conflicts(self, 2))
        return EWOULDBLOCK;
    self.lock = 2;
    return 0;
}

int File::LockShared(std::chrono::milliseconds) {
    if (const auto injected = Enter("lock shared"); injected.fail)
        return injected.fail;
    fake::Handle& self = Handles().at(handle);
    if (fake::Conflicts(self, 1))
        return EWOULDBLOCK;
    self.lock = 1;
    return 0;
}

int File::Unlock() {
    if (const auto injected = Enter("unlock"); injected.fail)
        return injected.fail;
    Handles().at(handle).lock = 0;
    return 0;
}

int File::Truncate(std::int64_t size) {
    if (const auto injected = Enter("truncate"); injected.fail)
        return injected.fail;
    const fake::Handle& self = Handles().at(handle);
    if (!self.canWrite)
        return EBADF;
    fake::Changed(self.node, {true, size, {}});
    return 0;
}

// For a file this makes its bytes sure but not its name; a new file can still vanish in a power
// loss until its folder is synced too.
int File::Sync() {
    if (const auto injected = Enter("sync"); injected.fail)
        return injected.fail;
    Node& node = fake::Fs().nodes.at(Handles().at(handle).node);
    if (node.kind == Node::Kind::Folder) {
        node.history.clear();
        return 0;
    }
    node.durable = node.data;
    node.unflushed.clear();
    return 0;
}

int File::FinalPath(QByteArray& path) const {
    if (const auto injected = Enter("final path"); injected.fail)
        return injected.fail;
    const fake::Handle& self = Handles().at(handle);
    // Gone from where it was opened: as the kernel shows a removed file.
    const fake::Resolved at = fake::Resolve(self.path, false);
    // A failed lookup leaves node 0, and a name made again leads to another node; both count as
    // deleted.
    path = at.node == self.node ? self.path : self.path + " (deleted)";
    return 0;
}

int File::ShareAccessOf(const File&) {
    if (const auto injected = Enter("share access"); injected.fail)
        return injected.fail;
    return 0;
}

int StatusOf(const QByteArray& path, FileStatus& status) {
    if (const auto injected = Enter("status of"); injected.fail)
        return injected.fail;
    const fake::Resolved at = fake::Resolve(path, true);
    if (at.error)
        return at.error;
    if (!at.node)
        return ENOENT;
    status = fake::StatusOfNode(at.node);
    return 0;
}

// Removes the name itself, so for a link the link goes and its target stays.
int RemoveName(const QByteArray& path) {
    if (const auto injected = Enter("remove"); injected.fail)
        return injected.fail;
    const fake::Resolved at = fake::Resolve(path, false);
    if (at.error)
        return at.error;
    if (!at.node)
        return ENOENT;
    if (!fake::Fs().nodes.at(at.parent).writable)
        return EACCES;
    Node& node = fake::Fs().nodes.at(at.node);
    if (node.kind == Node::Kind::Folder)
        return EISDIR;
    // What the game cannot read, it does not delete: only a file it made, or read whole, or a link.
    const int process = fake::TheWorld().process;
    // The broken rule is noted for the test, and the removal still goes ahead.
    if (node.kind == Node::Kind::File && node.createdBy != process && !node.readWholeBy.count(process))
        fake::Broken("removed " + path.toStdString() + ", which it had neither made nor read whole");
    // Called while the name still exists, so the check can look it up.
    if (fake::TheWorld().check)
        fake::TheWorld().check(("remove " + path).constData(), at.node);
    // The node stays in the table: open handles keep working, and a power loss can bring the name
    // back.
    fake::NameChanged(at.parent, at.name, -1);
    return 0;
}

int SyncFolder(const QByteArray& folder) {
    if (const auto injected = Enter("sync folder"); injected.fail)
        return injected.fail;
    const fake::Resolved at = fake::Resolve(folder, true);
    if (at.error)
        return at.error;
    if (!at.node)
        return ENOENT;
    fake::Fs().nodes.at(at.node).history.clear();
    return 0;
}

// The fault tables give the roster its folder; choosing one (and seeding it) is tested on the real
// file system, so any call here is a test that strayed.
int MakeFolders(const QByteArray& folder) {
    fake::Broken("made the folders of " + folder.toStdString());
    return ENOSYS;
}

// Reported like MakeFolders, so the test fails even if the caller copes with ENOSYS.
int RenameNoReplace(const QByteArray& from, const QByteArray&) {
    fake::Broken("renamed " + from.toStdString());
    return ENOSYS;
}

std::optional<QByteArray> UserDataFolder() {
    fake::Broken("asked for the user's data folder");
    return std::nullopt;
}

QString UserName() {
    return QStringLiteral("player");
}

// "/program/game" gives "/program"; "/game", or a path without a slash, gives "/".
QByteArray FolderOfExecutablePath(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

std::optional<QByteArray> ExecutableFolder() {
    return QByteArray("/program");
}

// Bytes kept in memory meet no file size limit, so there is no signal to ignore.
void IgnoreFileSizeSignal() {}

QByteArray EncodePath(const QString& path) {
    return QFile::encodeName(path);
}

QString DecodePath(const QByteArray& path) {
    return QFile::decodeName(path);
}

} // namespace platform
