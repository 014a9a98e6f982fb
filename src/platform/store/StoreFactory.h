#pragma once
// Opening the save file, for programs; the backend behind it stays out of sight.
#include <memory>
#include <string>

#include "platform/store/Store.h"

namespace rs {

/// File name of the save in the data directory.
inline constexpr const char* kSaveFileName = "save.db";

/// Opens (or creates) the SQLite save file at path, loading every key. Always
/// returns a usable store: a corrupt file is moved aside to
/// "<path>.corrupt-<timestamp>" and a fresh one started; a file that cannot be
/// opened at all (or was written by a newer game) is left alone and an in-memory
/// store returned (IsPersistent() false). In those cases *error (when given) says
/// what happened; it is left empty on a clean open. The error is also logged.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path, std::string* error);

}  // namespace rs
