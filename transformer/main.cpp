#include "common/command_line.h"
#include "common/program_identity.h"
#include "transformer/main_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (auto status = common::handle_command_line(argc, argv, "transformer",
            "How a mains transformer behaves under load, and the DC supply a bridge rectifier and reservoir capacitor give."))
        return *status;
    QApplication application(argc, argv);
    common::identify_program("transformer");
    transformer::MainWindow window;
    window.show();
    return application.exec();
}
