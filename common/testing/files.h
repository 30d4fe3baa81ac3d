// Whole files for tests, byte for byte: put the bytes a case starts from and
// read back what the code under test wrote. No Qt, so that engine tests can
// use them too.
#pragma once

#include <sys/resource.h>

#include <string>
#include <string_view>

namespace common::test_support {

// Everything the file holds; "" when it cannot be read.
std::string bytes_of(const std::string& file);

// Makes the file hold exactly these bytes, replacing what it held; a file
// that cannot be written fails the running test, since the case would then
// not start from what it says.
void put_bytes(const std::string& file, std::string_view bytes);

// Makes the file a shell script of these lines that its owner may run: a
// stand-in for a program the code under test starts. A script that cannot be
// written fails the running test.
void put_script(const std::string& file, std::string_view lines);

// While it lives, no file of the process may grow past max_bytes: a write
// beyond that fails as on a full disk, with the system's reason "File too
// large" (EFBIG) where a full disk gives "No space left on device". The limit
// holds for every user, root too, and needs no file system of its own.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t max_bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The system's reason a write beyond the limit fails with.
    static std::string reason();

private:
    rlimit m_saved {};
    void (*m_saved_handler)(int) { nullptr };
};

} // namespace common::test_support
