// A scratch folder holding copies of bogus's shipped word files, so that
// benchmark runs never touch the sources; removed with all it holds.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <stdlib.h>
#include <string>

class BogusScratch {
public:
    // Copies each named shipped file into the folder below the scratch
    // folder called words_folder ("" for the scratch folder itself).
    BogusScratch(const std::string& words_folder, std::initializer_list<const char*> files)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bogus-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
        const std::string words = words_folder.empty() ? m_path : m_path + "/" + words_folder;
        std::filesystem::create_directories(words);
        for (const char* name : files)
            std::filesystem::copy_file(std::string(BOGUS_DATA_DIR) + "/" + name, words + "/" + name);
    }
    ~BogusScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BogusScratch(const BogusScratch&) = delete;
    BogusScratch& operator=(const BogusScratch&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
