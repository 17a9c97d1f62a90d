#include "CliCommands.h"
#include "storage/FileTools.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    // Before anything else opens a file under the number of a closed output.
    FileTools::holdClosedStandardStreams();
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return cli::run(args, stdout, stderr);
}
