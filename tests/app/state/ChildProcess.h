#pragma once

// This test program run again as a child process that runs one helper test, for behaviour that
// only shows between processes: two editors at once, a process killed in the middle of a write, a
// file size limit.

#include <memory>
#include <utility>
#include <vector>

#include <QProcess>
#include <QString>

namespace kavren::testing {

// The variable that tells a helper test it runs as a child (its value is the helper's argument);
// helpers skip without it.
inline constexpr const char* kChildArgument = "KAVREN_CHILD_ARGUMENT";

// Starts `helper` ("Suite.Name") in a child with kChildArgument set to `argument`; not awaited.
std::unique_ptr<QProcess> startChild(const QString& helper, const QString& argument);
// Waits (up to a minute, a limit for a failure rather than a measure) until the child has printed
// a line "key=value" and returns the value; empty when it never did.
QString awaitValue(QProcess& child, const QString& key);
// The child's argument in a helper, or null when the helper runs on its own.
const char* childArgument();
// Prints "key=value" for the parent and flushes at once.
void tellParent(const char* key, const QString& value);

}  // namespace kavren::testing
