/*
 * Writes and reads whole files through the standard streams and reports failures with ADD_FAILURE,
 * so the running test carries on. FileSizeLimit lowers the process's RLIMIT_FSIZE soft limit and
 * ignores SIGXFSZ while it lives, then restores both.
 */
#include "common/testing/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace common::test_support {

std::string bytes_of(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    // Streaming the whole buffer copies the file byte for byte; when the file did not open,
    // nothing is copied and the result stays empty.
    bytes << in.rdbuf();
    return bytes.str();
}

void put_bytes(const std::string& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // Checked after close, so an error while flushing the last bytes is caught as well.
    if (!out)
        ADD_FAILURE() << "cannot write " << file;
}

void put_script(const std::string& file, std::string_view lines)
{
    put_bytes(file, "#!/bin/sh\n" + std::string(lines) + "\n");
    std::error_code error;
    // Adds the owner's execute bit to the permissions the file already has; the first line makes
    // /bin/sh run it.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add, error);
    if (error)
        ADD_FAILURE() << "cannot make " << file << " runnable: " << error.message();
}

FileSizeLimit::FileSizeLimit(rlim_t max_bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        ADD_FAILURE() << "cannot read the file size limit";
    // A write past the limit would otherwise end the process.
    m_saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_saved;
    // Only the soft limit changes; the hard limit stays as read, so the destructor can set the
    // saved soft limit back.
    small.rlim_cur = max_bytes;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0)
        ADD_FAILURE() << "cannot set the file size limit";
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_saved_handler);
}

std::string FileSizeLimit::reason() { return std::strerror(EFBIG); }

} // namespace common::test_support
