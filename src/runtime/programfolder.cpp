#include "runtime/programfolder.h"

#include <QDir>
#include <QFileInfo>

QString ProgramFolder() {
    // /proc/self/exe needs no QCoreApplication, so the roster works in tools and tests too.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.canonicalFilePath();
    if (target.isEmpty())
        return QDir::currentPath();
    return QFileInfo(target).absolutePath();
}
