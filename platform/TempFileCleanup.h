#pragma once

namespace varnolet::platform {

/// Makes SIGINT, SIGTERM, SIGHUP and SIGQUIT zero every registered private
/// copy before the process dies of the signal, and turns SIGXFSZ into an
/// ordinary write error (EFBIG). The copies have no name, so whatever ends
/// the process, none of them outlives it; the handlers only make sure their
/// blocks are zeroes when the file system gets them back.
void InstallTempFileCleanup();

/// Puts an open private copy on the handlers' list; false when the list is
/// full (the copy is then still removed with the process, only not zeroed).
bool RegisterPrivateCopy(int fd);

/// Takes a copy off the list; call before closing it, so that the handlers
/// never write to a descriptor that may meanwhile name another file.
void UnregisterPrivateCopy(int fd);

} // namespace varnolet::platform
