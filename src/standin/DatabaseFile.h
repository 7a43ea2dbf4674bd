#pragma once
// The local back end's database file in its data folder. Whatever stands in
// its place and cannot be opened as a database (a pipe, a folder, a device,
// a link to nothing, a damaged file) is set aside, so the back end starts
// with a new database instead of failing at every start.
#include <filesystem>
#include <string>

namespace bm {

/// The path of the database in `folder`, created if need be, with anything
/// unusable at that place kept beside it as "<name>.damaged-<UTC time>" (its
/// journal files with it) and named in the log.
std::string UsableDatabase(const std::filesystem::path& folder, const std::string& name = "backend.sqlite");

} // namespace bm
