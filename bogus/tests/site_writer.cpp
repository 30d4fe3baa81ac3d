// Writes a site as File > Create Site does, with the same engine and the same
// ledger database, but without a window, so that a test can kill it while it
// works: site_writer WORDS_FOLDER SITE_FOLDER LEDGER PAGES SEED PARAGRAPHS.
#include "bogus/site_generator.h"
#include "bogus/sql_ledger.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 7) {
        std::fprintf(stderr, "usage: site_writer WORDS_FOLDER SITE_FOLDER LEDGER PAGES SEED PARAGRAPHS\n");
        return 2;
    }
    bogus::SqlLedger ledger(argv[3]);
    if (bogus::LedgerOutcome opened = ledger.open(); !opened.ok()) {
        std::fprintf(stderr, "%s\n", opened.message.c_str());
        return 1;
    }
    bogus::SiteInputs inputs;
    inputs.folder = argv[2];
    inputs.pages = argv[4];
    inputs.seed = argv[5];
    inputs.page.paragraphs = argv[6];
    common::SystemClock clock;
    bogus::SiteOutcome outcome = bogus::create_site(argv[1], inputs, ledger, clock);
    if (!outcome.ok()) {
        std::fprintf(stderr, "%s\n", outcome.message.c_str());
        return 1;
    }
    return 0;
}
