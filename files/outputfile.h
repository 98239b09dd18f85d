// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the bytes of a results file or the memory file go. A save either leaves
// the new file complete or leaves the old one exactly as it was, and an
// interrupted save leaves nothing else behind: the bytes go to a file without a
// name in the target's folder, which is flushed to disk, named and renamed over
// the target only when everything has been written. Where the file system has no
// unnamed files, a hidden named one takes its place, and the termination signals
// remove it.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "calc/sweep/bytebuffer.h"
#include "platform/terminationsignals.h"
#include "platform/writerthread.h"

namespace ionetta {

class OutputFile {
public:
    // A file that will replace `path` on commit(). A symbolic link is followed,
    // so the file it leads to is the one replaced, and a replaced file keeps its
    // permission bits. Something that is not a file (a device, a pipe) is written
    // in place. Raises IoError when the file cannot be created.
    explicit OutputFile(const std::string& path);

    // A descriptor the caller opened and will close, such as standard output;
    // `name` stands for it in error messages.
    OutputFile(int descriptor, std::string name);

    // Closes the file; a new file never committed is removed again.
    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Raises IoError, naming the path the caller gave.
    void write(std::string_view bytes);
    // Hands the bytes to a thread of the file's own that writes them after all
    // those written before, so the caller goes on forming more while they go to
    // the disk; leaves `bytes` empty, perhaps with the room of a buffer already
    // written. Raises IoError when an earlier write failed. Once bytes have been
    // handed over, write() hands over a copy too.
    void handOver(ByteBuffer& bytes);
    // Makes the written bytes the file's content; raises IoError, and then the
    // target is as it was before.
    void commit();

    const std::string& name() const noexcept { return m_name; }

private:
    void createBeside(const std::string& target);
    void createNamedBeside(const std::string& target);
    void nameUnnamedFile();
    void keepTemporary(std::string path);
    void discardTemporary() noexcept;
    void openInPlace();
    bool replacesTarget() const noexcept { return m_unnamed || !m_temporary.empty(); }
    void writeHere(std::string_view bytes);
    void finishWriting();
    void closeDescriptor() noexcept;

    std::string m_name;
    std::string m_target;
    // The new file's name while it has one; empty while it has none.
    std::string m_temporary;
    std::optional<RemovedOnTermination> m_temporaryRemoval;
    int m_descriptor = -1;
    // The file to be replaced, open for the writer thread, which closes it.
    int m_replacedFile = -1;
    bool m_ownsDescriptor = true;
    bool m_unnamed = false;
    // From the first handOver() on; gone before the descriptor is closed.
    std::optional<WriterThread> m_writer;
    bool m_noWriterThread = false;
};

}  // namespace ionetta
