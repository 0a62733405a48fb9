#include "runtime/programfolder.h"

#include "runtime/platformfile.h"

#include <QDir>
#include <QFile>

const QByteArray& ProgramFolder() {
    static const QByteArray folder =
        platform::ExecutableFolder().value_or(QFile::encodeName(QDir::currentPath()));
    return folder;
}
