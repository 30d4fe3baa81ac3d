// Whole files for tests, byte for byte: put the bytes a case starts from and
// read back what the code under test wrote. No Qt, so that engine tests can
// use them too.
#pragma once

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

} // namespace common::test_support
