#pragma once

#include "engine/core/array.h"
#include "engine/core/string.h"

// The names of the entries of folder (a program path) matching pattern ("*.ext", the extension
// compared without regard to case) that are not folders, in byte order, as single-byte text, cut
// at their last '.' when stripExtension. out is emptied first; false when the folder cannot be read
// or there was no memory for the list.
bool ListFiles(const char* folder, Array<String>* out, const char* pattern, bool stripExtension);
