#include "common/design_file.h"
#include "common/testing/temporary_folder.h"

#include <gtest/gtest.h>

using namespace common;
using common::test_support::TemporaryFolder;

namespace {

const DesignKind kind { "zarvel design", 1, { "freq", "gain", "q", "cap" } };

} // namespace

TEST(DesignFile, ADesignComesBackAsItWasTyped)
{
    TemporaryFolder folder;
    const std::string path = folder.file("filter.zrv");
    // Texts as typed: part markings, the locale's comma, blanks, an "=" and empty fields.
    const DesignValues values { { "freq", "1000,5" }, { "gain", " 1 " }, { "q", "a=b" }, { "cap", "4n7" } };
    ASSERT_TRUE(save_design(path, kind, values).ok());
    EXPECT_EQ(
        folder.read("filter.zrv"), "zarvel design 1\r\nfreq=1000,5\r\ngain= 1 \r\nq=a=b\r\ncap=4n7\r\n");
    DesignOutcome loaded = load_design(path, kind);
    ASSERT_TRUE(loaded.ok()) << loaded.message;
    EXPECT_EQ(loaded.values, values);

    // Missing keys are written empty, and a line break cannot split a line.
    ASSERT_TRUE(save_design(path, kind, { { "q", "5\r\nfreq=9" } }).ok());
    EXPECT_EQ(load_design(path, kind).values,
        (DesignValues { { "freq", "" }, { "gain", "" }, { "q", "5" }, { "cap", "" } }));
}

TEST(DesignFile, AFileOfAnotherKindOrVersionIsRefusedSayingWhy)
{
    struct Case {
        const char* what;
        std::string bytes;
        DesignFailure failure;
        const char* said;
    } cases[] = {
        { "a newer version", "zarvel design 2\nfreq=1\n", DesignFailure::OtherVersion, "version 2" },
        { "an old version", "zarvel design 0\r\n", DesignFailure::OtherVersion, "version 0" },
        { "another program's design", "barvion design 1\nvref=5\n", DesignFailure::Foreign,
            "not a zarvel design" },
        { "a transformer file", "name\r\n1\r\n2\r\n", DesignFailure::Foreign, "not a zarvel design" },
        { "an empty file", "", DesignFailure::Foreign, "not a zarvel design" },
        { "a version that is no number", "zarvel design one\n", DesignFailure::Foreign,
            "not a zarvel design" },
        { "an unknown key", "zarvel design 1\nfreq=1\nvref=5\n", DesignFailure::Damaged, "Line 3" },
        { "a line without a value", "zarvel design 1\nfreq\n", DesignFailure::Damaged, "Line 2" },
        { "a key given twice", "zarvel design 1\nq=1\nq=2\n", DesignFailure::Damaged, "Line 3" },
        { "a carriage return inside a line", "zarvel design 1\r\nq=1\r2\r\n", DesignFailure::Damaged,
            "Line 2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        folder.write("d.zrv", c.bytes);
        DesignOutcome loaded = load_design(folder.file("d.zrv"), kind);
        EXPECT_EQ(loaded.failure, c.failure);
        EXPECT_NE(loaded.message.find(c.said), std::string::npos) << loaded.message;
        EXPECT_NE(loaded.message.find(folder.file("d.zrv")), std::string::npos) << loaded.message;
        EXPECT_TRUE(loaded.values.empty());
    }
    TemporaryFolder folder;
    EXPECT_EQ(load_design(folder.file("missing.zrv"), kind).failure, DesignFailure::NotOpened);
}

TEST(DesignFile, AFailedSaveLeavesTheOldFile)
{
    TemporaryFolder folder;
    folder.write("d.zrv", "zarvel design 1\nfreq=1\n");
    EXPECT_EQ(save_design(folder.file("no-folder/d.zrv"), kind, {}).failure, DesignFailure::NotSaved);
    EXPECT_EQ(save_design(folder.path(), kind, {}).failure, DesignFailure::NotSaved);
    EXPECT_EQ(folder.read("d.zrv"), "zarvel design 1\nfreq=1\n");
}
