#include "files/programfolder.h"

#include "files/platformfile.h"

#include <QDir>

const QByteArray& ProgramFolder() {
    static const QByteArray folder =
        platform::ExecutableFolder().value_or(platform::EncodePath(QDir::currentPath()));
    return folder;
}
