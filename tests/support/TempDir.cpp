/*
 * Test file helpers. TempDir makes a unique folder under the platform's temporary folder. Its
 * destructor first restores owner read, write and search rights on folders and then deletes
 * everything, so tests that take away permissions still leave nothing behind. The other helpers
 * read and write whole files in binary mode, test whether a path exists, list a folder's names in
 * sorted order, and tell whether permission checks apply to the current user.
 */
#include "tests/support/TempDir.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace varnolet::test {
namespace {

// Only folders, including ones that could not be read, get S_IRWXU added. Their other mode bits
// are kept, because the removal pass must be able to list and change them.
int MakeWritable(const char* path, const struct stat* st, int type, struct FTW*) {
    if (type == FTW_D || type == FTW_DNR) {
        ::chmod(path, (st->st_mode & 07777) | S_IRWXU);
    }
    return 0;
}

// FTW_DEPTH reports entries after their contents, so remove() always meets an empty folder.
// Failures are ignored and the walk goes on.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0;
}

} // namespace

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, which is why the writable buffer of pattern
    // is passed to it.
    std::string pattern = platform::GetTempFolderPath() + "test.XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    // The trailing slash makes operator/ plain concatenation: for a folder test.ab12cd, name "a"
    // gives ".../test.ab12cd/a".
    m_path = pattern + "/";
}

// FTW_PHYS keeps both walks from following symbolic links out of the folder. 64 caps the
// descriptors that nftw holds open.
TempDir::~TempDir() {
    ::nftw(m_path.c_str(), MakeWritable, 64, FTW_PHYS);
    ::nftw(m_path.c_str(), RemoveEntry, 64, FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::operator/(std::string_view name) const {
    return m_path + std::string(name);
}

void WriteFile(const std::string& path, std::string_view bytes) {
    // Truncation replaces any old content, so the file holds exactly the given bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so it catches both a failed open and a failed write.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    // Reads the whole file in binary mode, with no line-end conversion.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so a dangling symbolic link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListFolder(const std::string& path) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    // readdir order is unspecified, so the names are sorted to make comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

bool PermissionsEnforced() {
    // Root passes permission checks anyway, so permission tests only mean something for other
    // users.
    return ::geteuid() != 0;
}

} // namespace varnolet::test
