#pragma once

#include "oldlisting.h"

#include "roster/roster.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

// Shows a QString as its text in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A fresh temporary folder that the roster points at for the length of one test.
class RosterFolder {
public:
    RosterFolder() { SetRosterFolderForTesting(dir.path()); }
    ~RosterFolder() { SetRosterFolderForTesting({}); }
    RosterFolder(const RosterFolder&) = delete;
    RosterFolder& operator=(const RosterFolder&) = delete;

    QString folder() const { return dir.path(); }
    QString file() const { return RosterPath(); }

    void write(const QByteArray& bytes) const {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    QByteArray bytes() const {
        QFile in(file());
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return in.readAll();
    }

private:
    QTemporaryDir dir;
};

// A roster fixture from tests/roster/fixtures.
inline QByteArray Fixture(const QString& name) {
    QFile in(QStringLiteral(ROSTER_FIXTURES "/") + name);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << name.toStdString();
    return in.readAll();
}

// Lines joined, each ended by CR LF.
inline QByteArray Lines(std::initializer_list<const char*> lines) {
    QByteArray bytes;
    for (const char* line : lines)
        bytes.append(line).append("\r\n");
    return bytes;
}

// A whole record with the given name and the rest filled in.
inline QByteArray RecordNamed(const char* name) {
    return Lines({name, "ABBR", "320", "6'1", "4", "1", "Finisher", "2", "0", ""});
}
