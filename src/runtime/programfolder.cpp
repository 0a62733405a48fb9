/*
 * Works out the folder on the first call and returns that same result afterwards.
 */
#include "runtime/programfolder.h"

#include "runtime/platformfile.h"

#include <QDir>

const QByteArray& ProgramFolder() {
    static const QByteArray folder =
        platform::ExecutableFolder().value_or(platform::EncodePath(QDir::currentPath()));
    return folder;
}
