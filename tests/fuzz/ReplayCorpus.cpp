#include "FuzzEntries.h"

#include <QDirIterator>
#include <QFile>
#include <cstdio>

// Runs every fuzz entry over every file below the corpus folder (seeds and the crash
// reproducers kept beside them). A broken promise aborts inside the entry function.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    int files = 0;
    QDirIterator it(QString::fromLocal8Bit(argv[1]), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qUtf8Printable(path));
            return 1;
        }
        const QByteArray bytes = f.readAll();
        const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
        const auto size = static_cast<std::size_t>(bytes.size());
        std::fprintf(stderr, "%s\n", qUtf8Printable(path));
        fuzzentries::logbook(data, size);
        fuzzentries::settings(data, size);
        fuzzentries::import(data, size);
        fuzzentries::roundtrip(data, size);
        fuzzentries::proof(data, size);
        ++files;
    }
    std::printf("%d files replayed\n", files);
    return files > 0 ? 0 : 1;
}
