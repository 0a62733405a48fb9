// Packs PNG images into a Windows icon file, for the Windows executable's icon resource.
// Usage: makeico <out.ico> <in.png>...
#include "icofile.h"

#include <QFile>

#include <cstdio>

// Every input is read and packed before the output is opened, so an unreadable or refused image
// leaves an existing icon untouched. Wrong usage exits with 2, other failures with 1.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: makeico <out.ico> <in.png>...\n");
        return 2;
    }
    QList<QByteArray> pngs;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "makeico: cannot read %s\n", argv[i]);
            return 1;
        }
        pngs.append(file.readAll());
    }
    const auto ico = PackIco(pngs);
    if (!ico) {
        std::fprintf(stderr, "makeico: every input must be a PNG of at most 256x256 pixels\n");
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    // A short write counts as failure, and flushing here brings out an error in buffered data
    // before success is returned.
    if (!out.open(QIODevice::WriteOnly) || out.write(*ico) != ico->size() || !out.flush()) {
        std::fprintf(stderr, "makeico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
