#include "reffiles/SafeSave.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Saves a.ref with its two index files, as a tag reference is saved.
void SaveThree(IFileSystem& fs, const std::string& dir, const std::string& content) {
    TSaveTransaction save(fs);
    for (const char* name : {"a.ref", "a.ndx", "a.ndo"}) {
        TStream& s = save.Create(dir + name);
        for (char c : content + "-" + name)
            s.Write(&c, 1);
    }
    save.Commit();
}

struct Start {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> readOnly;
    std::vector<std::pair<std::string, unsigned>> modes;  // others keep what a new file gets
};

const Start kStarts[] = {
    {"first save", {}, {}, {}},
    {"files without copies", {{"a.ref", "r0"}, {"a.ndx", "x0"}, {"a.ndo", "o0"}}, {}, {}},
    {"files with both copies",
     {{"a.ref", "r2"},
      {"a.ref.org", "r0"},
      {"a.ref.bak", "r1"},
      {"a.ndx", "x2"},
      {"a.ndx.org", "x0"},
      {"a.ndx.bak", "x1"},
      {"a.ndo", "o2"},
      {"a.ndo.org", "o0"}},
     {"a.ref.org", "a.ndx.org", "a.ndo.org"},
     {}},
    // Write bits of the group and of others that making a file writable
    // again would not give back.
    {"files with permission bits of their own",
     {{"a.ref", "r0"}, {"a.ndx", "x0"}, {"a.ndo", "o0"}},
     {},
     {{"a.ref", 0664}, {"a.ndx", 0660}, {"a.ndo", 0606}}},
};

void Prepare(const TTempDir& dir, const Start& start) {
    for (const auto& [name, bytes] : start.files)
        dir.Write(name, bytes);
    for (const auto& name : start.readOnly)
        RealFileSystem().SetReadOnly(dir.File(name), true);
    for (const auto& [name, mode] : start.modes)
        RealFileSystem().SetMode(dir.File(name), mode);
}

}  // namespace

TEST(BackupFile, FirstCopyStaysThenBackupsRotate) {
    TTempDir dir;
    auto& fs = RealFileSystem();
    BackupFile(fs, dir.File("missing.ref"));  // nothing to keep, no failure
    dir.Write("h.ref", "v1");
    BackupFile(fs, dir.File("h.ref"));
    dir.Write("h.ref", "v2");
    BackupFile(fs, dir.File("h.ref"));
    dir.Write("h.ref", "v3");
    BackupFile(fs, dir.File("h.ref"));
    auto state = SnapshotFolder(dir.Path());
    EXPECT_EQ(state.files.size(), 2u) << Describe(state);
    EXPECT_EQ(state.files["h.ref.org"], std::make_pair(std::string("v1"), true));
    EXPECT_EQ(state.files["h.ref.bak"], std::make_pair(std::string("v3"), false));
}

TEST(SaveTransaction, SuccessKeepsCopiesLikeBackupFile) {
    for (const auto& start : kStarts) {
        TTempDir dir, expected;
        Prepare(dir, start);
        Prepare(expected, start);
        for (const char* name : {"a.ref", "a.ndx", "a.ndo"}) {
            BackupFile(RealFileSystem(), expected.File(name));
            expected.Write(name, std::string("new-") + name);
            // The new file has the permission bits of the one it replaces.
            for (const auto& [file, mode] : start.modes)
                if (file == name)
                    RealFileSystem().SetMode(expected.File(name), mode);
        }
        SaveThree(RealFileSystem(), dir.Path(), "new");
        EXPECT_EQ(SnapshotFolder(dir.Path()), SnapshotFolder(expected.Path())) << start.name;
    }
}

// Every operation of the save, and every byte written, fails in turn: the
// folder must come out exactly as it went in.
TEST(SaveTransaction, AnyFailureLeavesEverythingAsItWas) {
    for (const auto& start : kStarts) {
        for (bool byBytes : {false, true}) {
            for (long point = byBytes ? 0 : 1;; ++point) {
                TTempDir dir;
                Prepare(dir, start);
                auto before = SnapshotFolder(dir.Path());
                TFaultyFileSystem fs;
                if (byBytes)
                    fs.FailAfterBytes = point;
                else
                    fs.FailAtCall = point;
                bool failed = false;
                try {
                    SaveThree(fs, dir.Path(), "new");
                } catch (const EError& e) {
                    failed = true;
                    // A write that fails surfaces as the stream's own error; the
                    // save's caller names the file in its message.
                    if (!byBytes) {
                        EXPECT_NE(std::string(e.what()).find("Error writing file " + dir.Path()),
                                  std::string::npos)
                            << e.what();
                    }
                }
                if (!failed) {
                    // Past the last operation or byte: done. Before it, a
                    // failure the save may pass over (making the first copy
                    // read-only): the operations after it fail in turn too.
                    if (byBytes ? fs.BytesWritten < point : fs.Calls < point)
                        break;
                    continue;
                }
                EXPECT_EQ(SnapshotFolder(dir.Path()), before)
                    << start.name << (byBytes ? ", bytes " : ", call ") << point << ": "
                    << Describe(SnapshotFolder(dir.Path()));
            }
        }
    }
}
