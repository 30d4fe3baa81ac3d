#include "text_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

TextReader::~TextReader() { close(); }

bool TextReader::open(const std::string& path)
{
    close();
    m_file = std::fopen(path.c_str(), "rb");
    if (m_file == nullptr)
        return false;
    struct stat info { };
    if (fstat(fileno(m_file), &info) != 0 || S_ISDIR(info.st_mode)) {
        close();
        return false;
    }
    return true;
}

bool TextReader::read_line(std::string& line)
{
    if (m_file == nullptr || at_end())
        return false;
    std::string text;
    int c;
    while ((c = std::getc(m_file)) != EOF && c != '\n')
        text += static_cast<char>(c);
    if (c == '\n' && !text.empty() && text.back() == '\r')
        text.pop_back();
    line = std::move(text);
    return true;
}

bool TextReader::at_end()
{
    if (m_file == nullptr)
        return true;
    int c = std::getc(m_file);
    if (c == EOF)
        return true;
    std::ungetc(c, m_file);
    return false;
}

void TextReader::close()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
}

TextWriter::~TextWriter() { close(); }

bool TextWriter::open(const std::string& path, WriteMode mode)
{
    close();
    m_failed = false;
    m_file = std::fopen(path.c_str(), mode == WriteMode::Create ? "wb" : "ab");
    return m_file != nullptr;
}

bool TextWriter::write(const std::string& text)
{
    if (m_file == nullptr || std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        m_failed = true;
    return !m_failed;
}

bool TextWriter::write_line(const std::string& text) { return write(text) && write(line_break); }

bool TextWriter::close()
{
    if (m_file == nullptr)
        return !m_failed;
    if (std::fclose(m_file) != 0)
        m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

AtomicFile::AtomicFile(std::string target)
    : m_target(std::move(target))
{
    // The rename must not replace a link with a file: the file it points to
    // is the one saved, and the link stays.
    std::error_code error;
    if (std::filesystem::is_symlink(m_target, error)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(m_target, error);
        if (!error)
            m_target = resolved.string();
    }
    // Nor may it replace a file the user may not write to: such a file is
    // refused, as writing into it would be.
    if (access(m_target.c_str(), F_OK) == 0 && access(m_target.c_str(), W_OK) != 0)
        return;
    // A short hidden name in the same folder, so that the rename stays within
    // one file system and a target name of the longest length still fits.
    size_t slash = m_target.rfind('/');
    m_temporary
        = (slash == std::string::npos ? std::string {} : m_target.substr(0, slash + 1)) + ".save-XXXXXX";
    int descriptor = mkstemp(m_temporary.data());
    if (descriptor < 0) {
        m_temporary.clear();
        return;
    }
    // Keep the permissions a newly created file would have, not mkstemp's 0600.
    mode_t mask = umask(0);
    umask(mask);
    struct stat existing { };
    mode_t mode = stat(m_target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0666 & ~mask;
    fchmod(descriptor, mode);
    m_file = fdopen(descriptor, "wb");
    if (m_file == nullptr) {
        ::close(descriptor);
        std::remove(m_temporary.c_str());
        m_temporary.clear();
    }
}

AtomicFile::~AtomicFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    if (!m_committed && !m_temporary.empty())
        std::remove(m_temporary.c_str());
}

bool AtomicFile::write(const std::string& text)
{
    if (m_file == nullptr || std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        m_failed = true;
    return !m_failed;
}

bool AtomicFile::write_line(const std::string& text) { return write(text) && write(line_break); }

bool AtomicFile::commit()
{
    if (m_file == nullptr || m_committed)
        return m_committed;
    bool written = !m_failed && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    if (!written || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        m_failed = true;
        return false;
    }
    m_committed = true;
    return true;
}

bool read_all_lines(const std::string& path, std::vector<std::string>& lines)
{
    TextReader reader;
    if (!reader.open(path))
        return false;
    lines.clear();
    std::string line;
    while (reader.read_line(line))
        lines.push_back(line);
    return true;
}

bool save_lines_atomically(const std::string& path, const std::vector<std::string>& lines)
{
    AtomicFile file(path);
    for (const auto& line : lines)
        file.write_line(line);
    return file.commit();
}

std::string join_path(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace common
