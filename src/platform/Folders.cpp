/*
 * Finds the user's configuration folder and manages this run's private work folder in the temp
 * folder. WorkFolderOwner makes the folder lazily under a mutex with mkdtemp, resolves it with
 * realpath, and holds an exclusive flock on an owner file inside it until removal; its static
 * instance removes the folder at exit. RemoveStaleWorkFolders scans the temp folder for this
 * user's matching folders and deletes those whose owner lock it can take.
 */
#include "platform/Folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace pagora {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

constexpr const char* kWorkPrefix = "pagora-";
constexpr const char* kOwnerLock = ".owner";

std::string TempFolder() {
    std::string temp = Env("TMPDIR");
    // An empty or relative TMPDIR falls back to /tmp; trailing slashes are cut, but a lone "/"
    // stays.
    if (temp.empty() || temp[0] != '/')
        temp = "/tmp";
    while (temp.size() > 1 && temp.back() == '/')
        temp.pop_back();
    return temp;
}

std::string Join(const std::string& folder, const std::string& name) {
    // Join("/", "x") gives "/x" rather than "//x".
    return (folder == "/" ? "" : folder) + "/" + name;
}

// The lock is taken under a temporary name and then renamed, so the owner
// file never exists unlocked while its run lives.
int LockFolder(const std::string& folder) {
    const std::string fresh = Join(folder, std::string(kOwnerLock) + "-new");
    // O_EXCL and O_NOFOLLOW refuse an existing file or link under the temporary name.
    int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw FolderError("Cannot make the lock of the work folder " + folder + ": " +
                          std::strerror(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(fresh.c_str(), Join(folder, kOwnerLock).c_str()) != 0) {
        int err = errno;
        ::close(fd);
        throw FolderError("Cannot lock the work folder " + folder + ": " + std::strerror(err));
    }
    return fd;
}

class WorkFolderOwner {
  public:
    ~WorkFolderOwner() { Remove(); }

    std::string Get() {
        std::lock_guard lock(mutex_);
        // A failed Make throws before path_ is set, so the next call tries again.
        if (path_.empty())
            path_ = Make();
        return path_;
    }
    void Remove() {
        std::lock_guard lock(mutex_);
        if (!path_.empty())
            RemoveTree(path_);
        path_.clear();
        // Only once the folder is gone, so no sweep finds it half removed.
        if (lockFd_ >= 0)
            ::close(lockFd_);
        lockFd_ = -1;
    }

  private:
    std::string Make() {
        const std::string temp = TempFolder();
        std::string pattern = Join(temp, std::string(kWorkPrefix) + "XXXXXX");
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // mkdtemp makes the folder 0700 and never reuses an existing name.
        if (!mkdtemp(buffer.data()))
            throw FolderError("Cannot make a work folder in " + temp + ": " + std::strerror(errno));
        char canonical[PATH_MAX];
        // realpath resolves a TMPDIR reached through links; on failure the still-empty folder is
        // removed before throwing.
        if (!realpath(buffer.data(), canonical)) {
            int err = errno;
            rmdir(buffer.data());
            throw FolderError(std::string("Cannot resolve the work folder ") + buffer.data() +
                              ": " + std::strerror(err));
        }
        try {
            lockFd_ = LockFolder(canonical);
        } catch (const FolderError&) {
            // A failed lock removes the new folder, so no unlocked work folder is left.
            RemoveTree(canonical);
            throw;
        }
        return canonical;
    }

    std::mutex mutex_;
    std::string path_;
    int lockFd_ = -1;
};

WorkFolderOwner& Owner() {
    static WorkFolderOwner owner;  // destroyed at exit, taking the folder with it
    return owner;
}

// With FTW_DEPTH a folder's contents come before the folder itself (FTW_DP), so rmdir finds it
// empty; returning 0 keeps the walk going past failures.
int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*) {
    if (type == FTW_DP)
        rmdir(path);
    else
        unlink(path);
    return 0;
}

}  // namespace

std::string WindowsFolder() {
    std::string config = Env("XDG_CONFIG_HOME");
    if (!config.empty() && config[0] == '/')
        return config;
    std::string home = Env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    if (home.empty())
        return "";
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home + "/.config";
}

std::string WorkFolder() {
    return Owner().Get();
}

void RemoveWorkFolder() {
    Owner().Remove();
}

void RemoveStaleWorkFolders() {
    const std::string temp = TempFolder();
    DIR* folder = ::opendir(temp.c_str());
    if (folder == nullptr)
        return;
    const std::string prefix = kWorkPrefix;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        struct stat info {};
        // Only the prefix plus six characters, as mkdtemp's pattern makes, checked without
        // following links, a folder, owned by this effective user.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            ::fstatat(dirfd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
            continue;
        const std::string path = Join(temp, name);
        int fd = ::open(Join(path, kOwnerLock).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;  // a run that is still naming its lock, or no run of ours
        // A lock that can be taken means no run holds it; a held one fails at once under LOCK_NB.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            RemoveTree(path);
        ::close(fd);
    }
    ::closedir(folder);
}

void RemoveTree(const std::string& path) {
    // Depth first and physical: a link inside is removed, never followed.
    nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // lstat, so a dangling link still counts.
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace pagora
