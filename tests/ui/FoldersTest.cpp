/*
 * Tests the per-run work folder, the sweep of stale work folders, the config folder lookup and the
 * audio device probe against real files and environment variables. Each work-folder test points
 * TMPDIR at a fresh temporary folder through ScopedEnv and calls RemoveWorkFolder first, so that
 * WorkFolder creates a folder under it; the test then removes that folder again. The checks cover
 * the folder's mode and path form, removal that does not reach through links, writes that do not
 * follow a planted link, and a sweep that spares any folder whose .owner file another process
 * holds locked.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "TestFiles.h"
#include "archive/AtomicFile.h"
#include "platform/AudioService.h"
#include "platform/Folders.h"

namespace pagora {
namespace {

// Sets an environment variable for one scope; on destruction it restores the earlier value, or
// unsets the variable if it had none.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The value is copied into old_ before setenv runs, because setenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(FoldersTest, WorkFolderIsPrivateCanonicalAndRemovedWithItsContents) {
    test::TempDir temp;
    // The doubled trailing slash tests normalisation: with TMPDIR "/tmp/x//", the folder must
    // still begin "/tmp/x/pagora-" and end without a slash.
    ScopedEnv tmpdir("TMPDIR", temp.Path() + "//");
    // WorkFolder returns one folder per run, so a folder left by an earlier test must be dropped
    // first, or this test would not see one made under its TMPDIR.
    RemoveWorkFolder();
    std::string folder = WorkFolder();
    EXPECT_EQ(folder, WorkFolder());  // one per run
    EXPECT_EQ(folder.rfind(temp.Path() + "/pagora-", 0), 0u) << folder;
    EXPECT_NE(folder.back(), '/');
    // lstat rather than stat, so a link placed at that path would not pass as a directory.
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link inside pointing out of the folder goes, its target stays.
    std::string outside = temp.File("keep.txt");
    test::WriteFile(outside, test::TextBytes("keep"));
    // The link lies inside the folder but points outside it; removal must delete the link and
    // leave keep.txt intact, as checked below.
    ASSERT_EQ(symlink(outside.c_str(), (folder + "/link").c_str()), 0);
    ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0700), 0);
    test::WriteFile(folder + "/sub/file", test::TextBytes("x"));
    RemoveWorkFolder();
    EXPECT_NE(access(folder.c_str(), F_OK), 0);
    EXPECT_EQ(test::ReadFile(outside), test::TextBytes("keep"));
}

TEST(FoldersTest, FilesAreWrittenWithoutFollowingAPlantedLink) {
    test::TempDir temp;
    ScopedEnv tmpdir("TMPDIR", temp.Path());
    RemoveWorkFolder();
    std::string folder = WorkFolder();
    std::string victim = temp.File("victim");
    test::WriteFile(victim, test::TextBytes("untouched"));
    // A link sits at the exact name that AtomicFile writes. Commit must replace the name, so the
    // victim keeps its text and the name now reads RIFF.
    ASSERT_EQ(symlink(victim.c_str(), (folder + "/SndEffect.wav").c_str()), 0);
    {
        AtomicFile file(folder + "/SndEffect.wav");
        file.Out().Write("RIFF", 4);
        file.Commit();
    }
    EXPECT_EQ(test::ReadFile(victim), test::TextBytes("untouched"));
    EXPECT_EQ(test::ReadFile(folder + "/SndEffect.wav"), test::TextBytes("RIFF"));
    RemoveWorkFolder();
}

// What a killed run leaves goes at the next start; a live run's folder, one
// without the owner's lock and anything not a folder of this user's stay.
TEST(FoldersTest, StaleWorkFoldersAreRemovedAndLiveOnesKept) {
    test::TempDir temp;
    ScopedEnv tmpdir("TMPDIR", temp.Path());
    RemoveWorkFolder();
    const std::string own = WorkFolder();
    // Makes a candidate folder holding one file and, when lockFile is set, the .owner file that
    // the sweep inspects.
    auto make = [&](const std::string& name, bool lockFile) {
        EXPECT_EQ(mkdir(temp.File(name).c_str(), 0700), 0);
        test::WriteFile(temp.File(name) + "/music.mp3", test::TextBytes("x"));
        if (lockFile)
            test::WriteFile(temp.File(name) + "/.owner", {});
    };
    make("pagora-killed", true);
    make("pagora-living", true);
    make("pagora-naming", false);
    make("pagora-toolong", true);
    make("other-folder", true);
    ASSERT_EQ(symlink(temp.File("pagora-living").c_str(), temp.File("pagora-linked").c_str()), 0);
    // An exclusive flock on .owner marks pagora-living as belonging to a live run; the sweep must
    // leave it while the lock is held.
    const int live = open(temp.File("pagora-living/.owner").c_str(), O_RDONLY);
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    RemoveStaleWorkFolders();
    EXPECT_FALSE(FileExists(temp.File("pagora-killed")));
    for (const char* kept : {"pagora-living/music.mp3", "pagora-naming", "pagora-toolong",
                             "other-folder", "pagora-linked"})
        EXPECT_TRUE(FileExists(temp.File(kept))) << kept;
    EXPECT_TRUE(FileExists(own + "/.owner")) << "this run's own folder";

    // Closing the descriptor releases the flock, so the second sweep treats pagora-living as stale
    // and removes it.
    close(live);
    RemoveStaleWorkFolders();
    EXPECT_FALSE(FileExists(temp.File("pagora-living")));
    EXPECT_TRUE(FileExists(own));
    RemoveWorkFolder();
}

// With a TMPDIR that does not exist, WorkFolder throws FolderError instead of returning a path.
TEST(FoldersTest, UnusableTempFolderIsAnError) {
    ScopedEnv tmpdir("TMPDIR", "/nonexistent/folder");
    RemoveWorkFolder();
    EXPECT_THROW(WorkFolder(), FolderError);
}

// A non-empty XDG_CONFIG_HOME is used as given; an empty one falls back to HOME plus ".config",
// and HOME's trailing slash is not doubled.
TEST(FoldersTest, ConfigFolderFollowsXdgThenHome) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/x/config");
        EXPECT_EQ(WindowsFolder(), "/x/config");
    }
    ScopedEnv xdg("XDG_CONFIG_HOME", "");
    ScopedEnv home("HOME", "/home/someone/");
    EXPECT_EQ(WindowsFolder(), "/home/someone/.config");
}

// SDL's dummy driver makes DevicePresent true even where no sound hardware exists.
TEST(SoundTest, DummyDriverCountsAsADevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    EXPECT_TRUE(audio::DevicePresent());
}

}  // namespace
}  // namespace pagora
