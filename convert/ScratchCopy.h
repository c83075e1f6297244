#pragma once

#include <cstdint>
#include <optional>

#include "base/SysError.h"
#include "convert/PrivateCopy.h"

namespace varnolet::convert {

/// The private temporary copy a conversion reads instead of its input (see
/// CreatePrivateCopy): owner-only and nameless, so it never outlives the
/// process. Each Fill replaces the copy's content with one input's bytes and
/// each Wipe zeroes it in place, so a run of conversions can share one file
/// without one input's text outliving its turn; the file is zeroed once more
/// when the scratch goes (or on the signals of InstallTempFileCleanup).
class ScratchCopy {
public:
    ScratchCopy() = default;
    ~ScratchCopy() { Discard(); }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    /// Makes the copy hold exactly the bytes of `sourceFd`, a regular file
    /// open for reading (see OpenRegularFile), from its offset, creating the
    /// file first if need be. The failed call and its cause when any step fails. Read the copy by
    /// position, up to Size(): its own offset is left where the fill ended.
    /// With `size`, the source's size as its open just saw it, which spares asking again.
    base::SysError Fill(int sourceFd, std::optional<std::uint64_t> size = std::nullopt);

    /// The copy's descriptor, valid after a successful Fill.
    int Fd() const { return m_fd.Get(); }
    /// The number of bytes the last successful Fill put in the copy.
    std::uint64_t Size() const { return m_size.value_or(0); }

    /// Zeroes the copy in place. A copy that cannot be zeroed is discarded
    /// at once, so that the text never lingers; false then.
    bool Wipe();

    /// Zeroes and closes the file, if there is one. True when that went well.
    bool Discard();

private:
    base::UniqueFd m_fd;
    std::optional<std::uint64_t> m_size; ///< of the text the copy holds, when known
};

} // namespace varnolet::convert
