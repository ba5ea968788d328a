#pragma once

#include <string>
#include <string_view>

#include "model/workspace/WorkspaceLibrary.h"

// The stored form of the workspace library: one compact JSON document. Every member of every
// object is written and required on reading (a missing key or a null fails, unlike the project
// file); members of other names are ignored; panel and axis texts must match exactly. Reading takes
// values as stored and repairs nothing.
namespace kavren::workspaceFile {

// Throws json::WriteError, and gives no text, when a number is not finite.
std::string write(const WorkspaceLibrary& library);

// Throws json::ReadError naming the member path for text that is not JSON or does not hold a whole
// library; no partial library is ever returned.
WorkspaceLibrary read(std::string_view text);

}  // namespace kavren::workspaceFile
