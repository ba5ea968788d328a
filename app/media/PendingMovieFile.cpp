/*
 * Turns the atomic file writer's failures into MovieWriteError sentences for the export. The
 * constructor checks the target on the path alone first, so a blank path or a folder is refused
 * before anything is created. It then builds the writer, and commit forwards to it. In both places
 * the failing step of an AtomicWriteError picks the sentence, which quotes the folder or the
 * target and adds the system's error text.
 */
#include "app/media/PendingMovieFile.h"

#include <filesystem>
#include <system_error>

#include "app/media/ExportMessages.h"
#include "app/media/FileTexts.h"

namespace kavren::media {

namespace fs = std::filesystem;

namespace {

// The folder is taken from the absolute path, so a bare file name still yields a folder to quote.
// An error from fs::absolute is not reported; this string feeds only the message.
std::string folderOf(const std::string& target) {
    std::error_code ec;
    return fs::absolute(fs::path(target), ec).parent_path().string();
}

}  // namespace

void PendingMovieFile::checkTarget(const std::string& target) {
    if (isBlank(target)) throw MovieWriteError(exportMessage::noOutputPath);
    // With an error code, is_directory returns false on any failure, including a path that does
    // not exist yet, so a new target passes.
    std::error_code ec;
    const fs::path path(target);
    // A trailing separator also means a folder, whether or not one exists yet.
    if (!path.has_filename() || fs::is_directory(path, ec)) throw MovieWriteError(exportMessage::outputIsFolder);
}

PendingMovieFile::PendingMovieFile(std::string target) {
    checkTarget(target);
    using Step = AtomicWriteError::Step;
    try {
        // If construction throws, file_ stays empty and the exception leaves the constructor, so a
        // built object always holds a writer.
        file_.emplace(target, MissingFolder::create);
    } catch (const AtomicWriteError& e) {
        const std::string folder = folderOf(target);
        // Each step gets its own sentence. Step::target means the target turned out to be a
        // folder, the same refusal checkTarget gives.
        switch (e.step) {
        case Step::target: throw MovieWriteError(exportMessage::outputIsFolder);
        case Step::folder:
            throw MovieWriteError("The folder " + inQuotes(folder) + " couldn’t be created: " + errnoText(e.code) +
                                  ".");
        default:
            throw MovieWriteError("The movie couldn’t be written into the folder " + inQuotes(folder) + ": " +
                                  errnoText(e.code) + ".");
        }
    }
}

bool PendingMovieFile::commit(ExistingFile existing) {
    using Step = AtomicWriteError::Step;
    try {
        // file_ always holds a writer here, because the constructor either fills it or throws.
        return file_->commit(existing);
    } catch (const AtomicWriteError& e) {
        switch (e.step) {
        case Step::target: throw MovieWriteError(exportMessage::outputIsFolder);
        case Step::replace:
            throw MovieWriteError("The finished movie couldn’t replace " + inQuotes(file_->target()) + ": " +
                                  errnoText(e.code) + ".");
        // Every other step shares the export's generic write-failure sentence, built from the
        // system code.
        default: throw MovieWriteError(exportMessage::writeFailure(e.code, exportMessage::failed));
        }
    }
}

}  // namespace kavren::media
