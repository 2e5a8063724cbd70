#pragma once

#include <string>
#include <vector>

#include "tools/datagen/package.h"

// Writes "demo.zip" so that the same entries give the same bytes on every build: the entries in
// the order given, every one deflated at the best compression, under one fixed date and time,
// without extra fields, comments or directory entries.
namespace datagen {

// The entries' data is deflated on several threads (each entry on its own, so the bytes do not
// depend on the thread count) and laid into the archive by minizip. False, with the reason in
// *error, when the archive cannot be written; a partial file may then be left at path.
bool WriteZipArchive(const std::string& path, const std::vector<const Package::Entry*>& entries, std::string* error);

}  // namespace datagen
