// What links the main window to the windows of the data file, the field help,
// the help text and the diagrams. Until those windows are in, their menu
// items are shown disabled and the field help does nothing.
#include "form1.h"

#include <QAction>

struct Form1::Links { };

void Form1::LinksDeleter::operator()(Links* links) const { delete links; }

void Form1::link_secondary_windows()
{
    m_links.reset(new Links);
    for (QAction* item : { m_file_load, m_file_save, m_help_circuit_equiv, m_help_circuit_test, m_help_help,
             m_help_about })
        item->setEnabled(false);
}

void Form1::install_field_help() { }

void Form1::file_load_click() { }

void Form1::file_save_click() { }

void Form1::help_circuit_equiv_click() { }

void Form1::help_circuit_test_click() { }

void Form1::help_help_click() { }

void Form1::help_about_click() { }
