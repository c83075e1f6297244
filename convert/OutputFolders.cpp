#include "convert/OutputFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>

#include "base/SystemCalls.h"

namespace varnolet::convert {
namespace {

using base::sys::Call;

constexpr mode_t kFolderMode = 0777; // as any new folder: the umask decides

// One step down, made when missing; a link at the name is refused, never followed.
base::UniqueFd OpenStep(int parent, const std::string& name) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW;
    base::UniqueFd step(base::sys::OpenAt(parent, name.c_str(), kFlags));
    if (step.IsOpen() || errno != ENOENT) {
        return step;
    }
    if (base::sys::MakeFolderAt(parent, name.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        return step;
    }
    return base::UniqueFd(base::sys::OpenAt(parent, name.c_str(), kFlags));
}

std::string StepFault(const std::string& path, int error) {
    if (error == ELOOP || error == ENOTDIR) {
        return "cannot make the folder " + path + ": another kind of entry stands at its name";
    }
    return "cannot make the folder " + path + ": " + base::SysError{Call::Open, error}.Text();
}

} // namespace

OutputFolders::OutputFolders(const std::string& folder) : m_folder(folder) {}

int OutputFolders::OpenRoot(std::string& fault) {
    if (!m_root.IsOpen()) {
        m_root = base::UniqueFd(
            base::sys::Open(m_folder.empty() ? "." : m_folder.c_str(), O_PATH | O_DIRECTORY));
        if (!m_root.IsOpen()) {
            fault = "cannot create the page: " + base::LastError(Call::Open).Text();
        }
    }
    return m_root.Get();
}

int OutputFolders::Open(const std::string& relative, std::string& fault) {
    const int root = OpenRoot(fault);
    if (root < 0 || relative.empty()) {
        return root;
    }
    if (m_last.IsOpen() && relative == m_lastRelative) {
        return m_last.Get();
    }
    m_last.Close();
    base::UniqueFd current;
    for (std::size_t from = 0; from < relative.size();) {
        const std::size_t end = relative.find('/', from);
        const std::string name = relative.substr(from, end - from);
        from = end == std::string::npos ? relative.size() : end + 1;
        if (name.empty() || name == ".") {
            continue;
        }
        base::UniqueFd next = name == ".."
                                  ? base::UniqueFd()
                                  : OpenStep(current.IsOpen() ? current.Get() : root, name);
        if (!next.IsOpen()) {
            fault = StepFault(m_folder + relative.substr(0, from), name == ".." ? EINVAL : errno);
            return -1;
        }
        current = std::move(next);
    }
    if (!current.IsOpen()) {
        return root;
    }
    m_lastRelative = relative;
    m_last = std::move(current);
    return m_last.Get();
}

} // namespace varnolet::convert
