// Look Up Addresses: the addresses found in pasted text and mail headers,
// what the ledger says of each, and the CSV listing.
#include "bogus/address_lookup.h"
#include "bogus/tests/memory_ledger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace bogus;
using bogus::testing::MemoryLedger;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Has folded header lines, an address inside a Received line, one address in two cases and another
// repeated in the body. Together they exercise finding addresses, dropping repeats and skipping
// host names.
const char* mail_headers = "Return-Path: <bounce+x=y@lists.mailer.example>\r\n"
                           "Received: from mx.spam.example (mx.spam.example [192.0.2.7])\r\n"
                           "\tby trap.example.net with ESMTP id 4F2A\r\n"
                           "\tfor <Apple7@river.example.com>; Thu, 17 Dec 2026 06:12:01 +0000\r\n"
                           "From: \"Cheap Pills\" <sales@pills.example>\r\n"
                           "To: apple7@river.example.com, \"Bo\" <zeta@moon.invalid>,\r\n"
                           " never-issued@moon.invalid\r\n"
                           "Subject: Hello\r\n"
                           "\r\n"
                           "Write to us at sales@pills.example.\r\n";

} // namespace

// Each case pairs a text with the addresses expected from it, in order of first appearance.
TEST(FindAddresses, TakesEachAddressOnceWithoutItsSurroundings)
{
    struct Case {
        const char* text;
        std::vector<std::string> addresses;
    };
    // Punctuation around an address is trimmed, and the first spelling of an address repeated in
    // another case is kept. A leading dot or a trailing hyphen is cut off, and text without a
    // local part or a domain yields nothing.
    const std::vector<Case> cases = {
        { "ann@site.example", { "ann@site.example" } },
        { "<ann@site.example>, 'bob@site.example'; (cy@site.example).",
            { "ann@site.example", "bob@site.example", "cy@site.example" } },
        { "mailto:ann@site.example?subject=x", { "ann@site.example" } },
        { "Ann@Site.Example ann@site.example", { "Ann@Site.Example" } },
        { "end of sentence: ann@site.example... next", { "ann@site.example" } },
        { "first.last+tag@sub-domain.example-", { "first.last+tag@sub-domain.example" } },
        { "word@word", { "word@word" } }, // an address with the blank ending
        { ".lead@site.example", { "lead@site.example" } },
        { "@site.example alone, name@ alone, a@.b, @@, x@-y", {} },
        { "", {} },
    };
    for (const Case& test : cases)
        EXPECT_EQ(find_addresses(test.text), test.addresses) << test.text;
}

TEST(FindAddresses, FindsEveryAddressOfAMailHeaderBlock)
{
    // Host names such as mx.spam.example are not listed, nor are the repeated apple7@ and the
    // body's second sales@.
    EXPECT_THAT(find_addresses(mail_headers),
        ElementsAre("bounce+x=y@lists.mailer.example", "Apple7@river.example.com", "sales@pills.example",
            "zeta@moon.invalid", "never-issued@moon.invalid"));
}

TEST(LookUpAddresses, NamesThePageOfEachIssuedAddressAndTellsTheRest)
{
    // Two committed pages each hold one of the headers' addresses.
    MemoryLedger ledger;
    PageRecord page { "/srv/trap", "page17.html", "2026-12-01 09:15:00", 3, { "apple7@river.example.com" } };
    ASSERT_TRUE(ledger.begin_page(page).ok());
    ASSERT_TRUE(ledger.commit_page().ok());
    PageRecord other { "/srv/trap", "index.html", "2026-12-01 09:14:59", 3, { "zeta@moon.invalid" } };
    ASSERT_TRUE(ledger.begin_page(other).ok());
    ASSERT_TRUE(ledger.commit_page().ok());

    LookupOutcome outcome = look_up_addresses(mail_headers, ledger);
    ASSERT_TRUE(outcome.ok());
    ASSERT_EQ(outcome.rows.size(), 5u);
    // Row 1 is found although the ledger holds it in lower case; the row keeps the spelling used
    // in the text.
    const LookupRow& apple = outcome.rows[1];
    EXPECT_EQ(apple.address, "Apple7@river.example.com");
    EXPECT_TRUE(apple.issued);
    EXPECT_EQ(apple.record.page, "page17.html");
    EXPECT_EQ(apple.record.folder, "/srv/trap");
    EXPECT_EQ(apple.record.written, "2026-12-01 09:15:00");
    EXPECT_TRUE(outcome.rows[3].issued);
    EXPECT_EQ(outcome.rows[3].record.page, "index.html");
    for (size_t row : { 0u, 2u, 4u })
        EXPECT_FALSE(outcome.rows[row].issued) << outcome.rows[row].address;

    // Rows keep the text's order. An address that was not issued gets an explanation in the page
    // field and empty folder and written fields, and every line ends in CR LF.
    EXPECT_EQ(lookup_csv(outcome.rows),
        "Address,Page,Folder,Written\r\n"
        "bounce+x=y@lists.mailer.example,not issued by bogus,,\r\n"
        "Apple7@river.example.com,page17.html,/srv/trap,2026-12-01 09:15:00\r\n"
        "sales@pills.example,not issued by bogus,,\r\n"
        "zeta@moon.invalid,index.html,/srv/trap,2026-12-01 09:14:59\r\n"
        "never-issued@moon.invalid,not issued by bogus,,\r\n");
}

TEST(LookupCsv, QuotesWhatNeedsQuotingAndDisarmsFormulas)
{
    struct Case {
        const char* field;
        const char* written;
    };
    // A field with a comma, quote or line break is quoted, with inner quotes doubled. One starting
    // with =, +, - or @ gets a leading apostrophe so a spreadsheet does not read it as a formula,
    // and the HYPERLINK case needs both.
    const Case cases[] = {
        { "plain@site.example", "plain@site.example" },
        { "my, folder", "\"my, folder\"" },
        { "say \"hi\"", "\"say \"\"hi\"\"\"" },
        { "two\nlines", "\"two\nlines\"" },
        { "=HYPERLINK(\"x\")@a.b", "\"'=HYPERLINK(\"\"x\"\")@a.b\"" },
        { "+1@a.b", "'+1@a.b" },
        { "-cmd@a.b", "'-cmd@a.b" },
        { "@x", "'@x" },
    };
    for (const Case& test : cases) {
        LookupRow row;
        row.issued = true;
        row.address = "a@b.c";
        // Only the folder varies; the record's fields are address, page, folder and written,
        // matching the header line.
        row.record = { "a@b.c", "p.html", test.field, "t" };
        EXPECT_EQ(lookup_csv({ row }),
            std::string("Address,Page,Folder,Written\r\na@b.c,p.html,") + test.written + ",t\r\n")
            << test.field;
    }
}
